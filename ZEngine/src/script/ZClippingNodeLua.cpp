/*
 * Makes the clipping node usable from scripts: static initialisers fill its type operations and
 * hand the registration function to ZLuaBindType.
 */
#include "script/ZClippingNodeLua.h"

#include "scene/ZClippingNode.h"
#include "script/ZLuaBindType.h"
#include "script/ZLuaClass.h"
#include "script/ZLuaTypeOperations.h"

namespace
{
const bool sClippingOperations = [] {
    ZLuaFillObjectOperations<ZClippingNode>(GetMetaData<ZClippingNode>()->GetTypeOperations());
    return true;
}();
const bool sBound = ZLuaBindType<ZClippingNode>(&RegisterClippingNodeLua);
} // namespace

void RegisterClippingNodeLua(ZLuaState* state)
{
    if (!state)
        return;
    // The empty ZLuaCtor lets scripts create a clipping node without arguments.
    ZLuaClass<ZClippingNode>(state->GetLuaState(), "ZClippingNode").Bases<ZLayoutNode>().Constructors<ZLuaCtor<>>();
}
