/*
 * Exposes the fillable sprite to scripts as a creatable ZNode2D whose fill value can be set and
 * read.
 */
#include "script/ZSpriteFillableLua.h"

#include "scene/ZSpriteFillable.h"
#include "script/ZLuaBindType.h"
#include "script/ZLuaClass.h"
#include "script/ZLuaTypeOperations.h"

namespace
{
// Initialized before sBound because it stands above it; keep the two in this order so that the
// operations exist when the type is bound.
const bool sOperations = [] {
    ZLuaFillObjectOperations<ZSpriteFillable>(GetMetaData<ZSpriteFillable>()->GetTypeOperations());
    return true;
}();
const bool sBound = ZLuaBindType<ZSpriteFillable>(&RegisterSpriteFillableLua);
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
