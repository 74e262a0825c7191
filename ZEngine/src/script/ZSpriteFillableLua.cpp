#include "script/ZSpriteFillableLua.h"

#include "core/RegisterType.h"
#include "scene/ZSpriteFillable.h"
#include "script/ZLuaClass.h"
#include "script/ZLuaTypeOperations.h"

namespace
{
const bool sFillableForScripts = [] {
    ZMetaData* meta = GetMetaData<ZSpriteFillable>();
    ZLuaFillObjectOperations<ZSpriteFillable>(meta->GetTypeOperations());
    meta->AddStaticMethod("RegisterTypeLua", &RegisterSpriteFillableLua);
    return true;
}();
} // namespace

void RegisterSpriteFillableLua(ZLuaState* state)
{
    if (!state)
        return;
    ZLuaClass<ZSpriteFillable>(state->GetLuaState(), "ZSpriteFillable")
        .Bases<ZNode2D>()
        .Constructors<ZLuaCtor<>>()
        .Method("SetFillValue", &ZSpriteFillable::SetFillValue)
        .Method("GetFillValue", &ZSpriteFillable::GetFillValue);
}
