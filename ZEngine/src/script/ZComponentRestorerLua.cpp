#include "script/ZComponentRestorerLua.h"

#include "core/ZWeak.h"
#include "scene/ZComponentResizer.h"
#include "scene/ZComponentRestorer.h"
#include "scene/ZNode2D.h"
#include "script/ZLuaBind.h"
#include "script/ZLuaBindType.h"
#include "script/ZLuaClass.h"
#include "script/ZLuaReference.h"
#include "script/ZLuaTypeOperations.h"
#include "script/ZLua.h"

#include <string>
#include <vector>

namespace
{
const bool sOperations = [] {
    ZLuaFillObjectOperations<ZComponentRestorer>(GetMetaData<ZComponentRestorer>()->GetTypeOperations());
    ZLuaFillObjectOperations<ZComponentResizer>(GetMetaData<ZComponentResizer>()->GetTypeOperations());
    return true;
}();
const bool sBound = ZLuaBindType<ZComponentRestorer>(&RegisterComponentRestorerLua);

// The restore function's verdict for node, by Lua's truth rules; false when there is none.
bool IsVetoed(ZNode2D* node)
{
    auto* restorer = dynamic_cast<ZComponentRestorer*>(node->GetComponent("Restorer"));
    if (!restorer || restorer->GetRestoreScript().empty())
        return false;
    ZLuaState* host = ZLua::Instance().GetState();
    lua_State* L = host ? host->GetLuaState() : nullptr;
    if (!L)
        return false;
    const ZLuaReference function = ZLuaTable::Globals(L).Get(restorer->GetRestoreScript().c_str());
    if (function.GetType() != LUA_TFUNCTION)
        return false;
    // A failing restore function ends the walk with its error, which reaches the calling script;
    // its subtree is left as it is.
    const ZLuaCallResult result = ZLuaProtectedFunction(function).Call(node);
    if (!result.mOk)
        throw ZLuaError(result.mError);
    if (result.mResults.empty())
        return false;
    const int type = result.mResults[0].GetType();
    if (type == LUA_TNIL || type == LUA_TNONE)
        return false;
    if (type == LUA_TBOOLEAN)
        return result.Get<bool>(0, false);
    return true;
}

bool IsResetByName(const std::string& name)
{
    return name == "RigidBody" || name == "PinJoint" || name == "AngleJoint" || name == "Script";
}
} // namespace

void RecursiveResetPhysicsComponents(ZNode2D* node)
{
    if (!node)
        return;
    // Checked again after every call out: a restore function or a reset hook may detach this node,
    // its components or its children, and free them. A node that left its place is walked no
    // further, and what left the node is not visited.
    const ZWeak<ZNode2D> alive(node);
    ZNode2D* const parent = node->GetParent();
    const auto inPlace = [&] { return alive && node->GetParent() == parent; };
    if (IsVetoed(node) || !inPlace())
        return;
    const std::vector<ZComponent*>& components = node->GetAllComponents();
    for (const ptr<ZComponent>& component : std::vector<ptr<ZComponent>>(components.begin(), components.end()))
    {
        if (!inPlace())
            return;
        if (component && component->GetOwner() == node && IsResetByName(component->GetName()))
            component->OnReset();
    }
    if (!inPlace())
        return;
    const std::vector<ZNode2D*>& children = node->GetChilds();
    for (const ptr<ZNode2D>& child : std::vector<ptr<ZNode2D>>(children.begin(), children.end()))
    {
        if (child->GetParent() == node)
            RecursiveResetPhysicsComponents(child.get());
    }
}

void RegisterComponentRestorerLua(ZLuaState* state)
{
    if (!state)
        return;
    lua_State* L = state->GetLuaState();
    // Plain components to scripts: no constructor of their own (a resizer comes from CreateResizer).
    ZLuaClass<ZComponentRestorer>(L, "ZComponentRestorer").Bases<ZComponent>();
    ZLuaClass<ZComponentResizer>(L, "ZComponentResizer").Bases<ZComponent>();
    ZLuaSetFunction(L, "ZUtils_RecursiveResetPhysicsComponents", [](ZNode2D* node) { RecursiveResetPhysicsComponents(node); });
    ZLuaSetFunction(L, "CreateResizer", [](ZLuaStateArg arg) {
        return ZLuaDetail::Made<ZComponentResizer>{ ZLuaDetail::Constructor<ZComponentResizer>()(arg) };
    });
}
