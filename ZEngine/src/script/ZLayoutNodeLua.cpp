/*
 * Makes the layout node usable from scripts in two independent steps. A static initialiser fills
 * the type operations in the node's metadata and needs no script state, while
 * RegisterLayoutNodeLua adds the class and a global factory function to the state it is given.
 */
#include "script/ZLayoutNodeLua.h"

#include "scene/ZLayoutNode.h"
#include "script/ZLuaClass.h"
#include "script/ZLuaTypeOperations.h"

namespace
{
// The constant exists for the side effect of its initialiser, which runs once per program and not
// once per state.
const bool sLayoutOperations = [] {
    ZLuaFillObjectOperations<ZLayoutNode>(GetMetaData<ZLayoutNode>()->GetTypeOperations());
    return true;
}();
} // namespace

void RegisterLayoutNodeLua(ZLuaState* state)
{
    if (!state)
        return;
    lua_State* L = state->GetLuaState();
    using N = ZLayoutNode;
    ZLuaClass<N>(L, "ZLayoutNode")
        .Bases<ZNode2D>()
        .Constructors<ZLuaCtor<>>()
        .Method("SetPositionXPercent", &N::SetPositionXPercent)
        .Method("GetPositionXPercent", &N::GetPositionXPercent)
        .Method("SetPositionYPercent", &N::SetPositionYPercent)
        .Method("GetPositionYPercent", &N::GetPositionYPercent)
        .Method("SetAnchorXPercent", &N::SetAnchorXPercent)
        .Method("GetAnchorXPercent", &N::GetAnchorXPercent)
        .Method("SetAnchorYPercent", &N::SetAnchorYPercent)
        .Method("GetAnchorYPercent", &N::GetAnchorYPercent)
        .Method("SetSizeWidthPercent", &N::SetSizeWidthPercent)
        .Method("IsSizeWidthPercent", &N::IsSizeWidthPercent)
        .Method("SetSizeHeightPercent", &N::SetSizeHeightPercent)
        .Method("IsSizeHeightPercent", &N::IsSizeHeightPercent);
    // Like "new": the script holds the node until it collects it; a tree it joins holds its own.
    ZLuaSetFunction(L, "ZUtils_CreateLayoutNode", [](ZLuaStateArg arg) {
        // ZLuaStateArg takes up no Lua argument, so scripts call this with none; surplus arguments
        // are ignored, as a single callable checks no count.
        return ZLuaDetail::Made<N>{ ZLuaDetail::Constructor<N>()(arg) };
    });
}
