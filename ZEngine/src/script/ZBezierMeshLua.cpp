#include "script/ZBezierMeshLua.h"

#include "core/RegisterType.h"
#include "scene/ZBezierMesh.h"
#include "script/ZLuaClass.h"
#include "script/ZLuaTypeOperations.h"

namespace
{
const bool sBezierMeshForScripts = [] {
    ZMetaData* meta = GetMetaData<ZBezierMesh>();
    ZLuaFillObjectOperations<ZBezierMesh>(meta->GetTypeOperations());
    meta->AddStaticMethod("RegisterTypeLua", &RegisterBezierMeshLua);
    return true;
}();
} // namespace

void RegisterBezierMeshLua(ZLuaState* state)
{
    if (!state)
        return;
    ZLuaClass<ZBezierMesh>(state->GetLuaState(), "ZBezierMesh").Bases<ZNode2D>();
}
