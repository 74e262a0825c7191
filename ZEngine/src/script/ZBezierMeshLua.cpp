/*
 * Readies the Bezier mesh for scripts during static initialisation: its type operations are filled
 * first, then the registration function, which names ZNode2D as base, is handed to ZLuaBindType.
 */
#include "script/ZBezierMeshLua.h"

#include "scene/ZBezierMesh.h"
#include "script/ZLuaBindType.h"
#include "script/ZLuaClass.h"
#include "script/ZLuaTypeOperations.h"

namespace
{
const bool sOperations = [] {
    ZLuaFillObjectOperations<ZBezierMesh>(GetMetaData<ZBezierMesh>()->GetTypeOperations());
    return true;
}();
const bool sBound = ZLuaBindType<ZBezierMesh>(&RegisterBezierMeshLua);
} // namespace

void RegisterBezierMeshLua(ZLuaState* state)
{
    if (!state)
        return;
    ZLuaClass<ZBezierMesh>(state->GetLuaState(), "ZBezierMesh").Bases<ZNode2D>();
}
