/*
 * Lets scripts create Delaunay nodes and use them through the members bound for ZNode2D; static
 * initialisers attach the operations and the registration function, which does nothing without a
 * state.
 */
#include "script/ZDelaunayNodeLua.h"

#include "scene/ZDelaunayNode.h"
#include "script/ZLuaBindType.h"
#include "script/ZLuaClass.h"
#include "script/ZLuaTypeOperations.h"

namespace
{
const bool sDelaunayOperations = [] {
    ZLuaFillObjectOperations<ZDelaunayNode>(GetMetaData<ZDelaunayNode>()->GetTypeOperations());
    return true;
}();
const bool sBound = ZLuaBindType<ZDelaunayNode>(&RegisterDelaunayNodeLua);
} // namespace

void RegisterDelaunayNodeLua(ZLuaState* state)
{
    if (!state)
        return;
    ZLuaClass<ZDelaunayNode>(state->GetLuaState(), "ZDelaunayNode").Bases<ZNode2D>().Constructors<ZLuaCtor<>>();
}
