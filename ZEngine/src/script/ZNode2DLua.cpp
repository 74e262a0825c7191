// The script class "ZNode2D": the node operations scripts call, in the order scripts have always seen
// them. Virtual operations are bound through member pointers, so node classes' overrides apply.
// Vectors the node owns (its components, its running actions) reach scripts as copies: a script that
// edits them cannot break the node's reference counts.
#include "script/ZNode2DLua.h"

#include "core/ZMetaData.h"
#include "scene/ZAction.h"
#include "scene/ZComponent.h"
#include "scene/ZNode2D.h"
#include "scene/ZScene.h"
#include "script/ZLuaBindType.h"
#include "script/ZLuaClass.h"
#include "script/ZLuaTypeOperations.h"

namespace
{
// Filled while the program's static objects are built, before main runs; the bool exists only to
// give the lambda a variable to initialize. Statics of one file run top to bottom, so the
// operations are in place before sBound below is initialized. The language fixes no such order
// between files, so nothing here may count on another binding file having run first.
const bool sNodeOperations = [] {
    // The operations are written into the object that ZNode2D's own metadata record returns, so
    // the record has to be obtainable this early, during static initialization.
    ZLuaFillObjectOperations<ZNode2D>(GetMetaData<ZNode2D>()->GetTypeOperations());
    return true;
}();
// Only the function's address is handed over here, at a point where no script state is involved;
// the class is built when RegisterNode2DLua is called with a state. The declaration in the header
// lets the address be taken ahead of the definition below.
const bool sBound = ZLuaBindType<ZNode2D>(&RegisterNode2DLua);
} // namespace

// Builds the whole class in one chained expression on the given state. Most entries are plain
// member pointers; lambdas stand in where the script needs a different signature, a copy, or a
// helper that also works on the Lua state.
void RegisterNode2DLua(ZLuaState* state)
{
    // A null state ends the call quietly: nothing is registered and no error is raised. The test
    // has to come before GetLuaState, which is called through the pointer.
    if (!state)
        return;
    using N = ZNode2D;
    // "Reference" casts its result back to N*, so scripts keep a value typed as a node.
    // "Dereference" takes the Lua state besides the node, because the reference is dropped through
    // both. "RemoveComponent" puts two C++ calls under one script name, one taking a component's
    // name and the other the component itself.
    ZLuaClass<N>(state->GetLuaState(), "ZNode2D")
        .Method("Reference", [](N& node) { return static_cast<N*>(ZLuaTakeReference(&node)); })
        .Method("Dereference", [](N& node, ZLuaStateArg state) { ZLuaDropReference(state.mState, 1, &node); })
        .Method("MetaData", [](const N& node) { return node.GetMetaData(); })
        .Method("GetOpacity", &N::GetOpacity)
        .Method("SetOpacity", &N::SetOpacity)
        .Method("IsVisible", &N::IsVisible)
        .Method("SetVisible", &N::SetVisible)
        .Method("GetRotation", &N::GetRotation)
        .Method("SetRotation", &N::SetRotation)
        .Method("SetPositionXY", &N::SetPositionXY)
        .Method("SetPosition", &N::SetPosition)
        .Method("GetPosition", &N::GetPosition)
        .Method("GetPositionInPoints", &N::GetPositionInPoints)
        .Method("GetWorldPosition", &N::GetWorldPosition)
        .Method("SetScaleXY", &N::SetScaleXY)
        .Method("SetScale", &N::SetScale)
        .Method("GetScale", &N::GetScale)
        .Method("SetSizeXY", &N::SetSizeXY)
        .Method("SetSize", &N::SetSize)
        .Method("GetSize", &N::GetSize)
        .Method("GetSizeInPoints", &N::GetSizeInPoints)
        .Method("SetIsSizePercent", &N::SetIsSizePercent)
        .Method("IsPositionPercent", &N::IsPositionPercent)
        .Method("SetIsPositionPercent", &N::SetIsPositionPercent)
        .Method("SetAnchorXY", &N::SetAnchorXY)
        .Method("SetAnchor", &N::SetAnchor)
        .Method("GetAnchor", &N::GetAnchor)
        .Method("GetAnchorInPoints", &N::GetAnchorInPoints)
        .Method("SetColor", &N::SetColor)
        .Method("GetColor", &N::GetColor)
        .Method("FindNode", &N::FindNode)
        .Method("GetChildsCount", &N::GetChildsCount)
        .Method("GetChildNode", &N::GetChildNode)
        .Method("GetTag", &N::GetTag)
        .Method("SetTag", &N::SetTag)
        .Method("GetIndexOf", &N::GetIndexOf)
        .Method("InsertChild", &N::InsertChild)
        .Method("GetChildByTag", &N::GetChildByTag)
        .Method("GetChildsByTag", &N::GetChildsByTag)
        .Method("AttachChild", &N::AttachChild)
        .Method("GetComponent", &N::GetComponent)
        .Method("GetComponents", &N::GetComponents)
        .Method("AddComponent", &N::AddComponent)
        .Method("GetAllComponents", [](N& node) { return std::vector<ZComponent*>(node.GetAllComponents()); })
        .Method("IsCanAddComponent", &N::IsCanAddComponent)
        .Method("RemoveComponent",
                ZLuaOverload([](N& node, const std::string& name) { node.RemoveComponent(name); },
                             [](N& node, ZComponent* component) { node.RemoveComponent(component); }))
        .Method("GetName", &N::GetName)
        .Method("SetName", &N::SetName)
        .Method("GetUniqueName", &N::GetUniqueName)
        .Method("SetUniqueName", &N::SetUniqueName)
        .Method("GetRoot", &N::GetRoot)
        .Method("WorldToLocal", &N::WorldToLocal)
        .Method("LocalToWorld", &N::LocalToWorld)
        .Method("PickNode", &N::PickNode)
        .Method("IsSelected", &N::IsSelected)
        .Method("SetSelected", &N::SetSelected)
        .Method("IsAnchorPercent", &N::IsAnchorPercent)
        .Method("SetIsAnchorPercent", &N::SetIsAnchorPercent)
        .Method("DetachChild", &N::DetachChild)
        .Method("ShouldUpdateMatrix", &N::ShouldUpdateMatrix)
        .Method("GetParent", &N::GetParent)
        .Method("GetParentScene", &N::GetParentScene)
        .Method("Enumerate",
                [](N& node, const ZLuaFunction& function) {
                    // The script function is captured by reference, which holds only while this
                    // call is on the stack: Enumerate must not store the callback for later.
                    // Call<void> asks for no result, so a script cannot end the walk by returning
                    // a value.
                    node.Enumerate([&function](N* descendant) { function.Call<void>(descendant); });
                })
        .Method("StartAction", &N::StartAction)
        .Method("StopActions", &N::StopActions)
        .Method("StopActionsByTag", &N::StopActionsByTag)
        .Method("GetActionByTag", &N::GetActionByTag)
        .Method("GetActionsByTag", &N::GetActionsByTag)
        .Method("GetRunningActions",
                [](N& node) {
                    // Holds raw pointers in place of the node's ptr<ZAction> elements, in the same
                    // order: three running actions give three entries, none gives an empty list.
                    std::vector<ZAction*> actions;
                    // Binding each element by const reference avoids copying the smart pointer on
                    // every step.
                    for (const ptr<ZAction>& action : node.GetRunningActions())
                        actions.push_back(action.get());
                    // Returned by value, so actions started or stopped later do not change a list
                    // already returned.
                    return actions;
                })
        .Method("GetRunningActionsCount", &N::GetRunningActionsCount)
        .Method("SetCascadeOpacityEnabled", &N::SetCascadeOpacityEnabled)
        .Method("IsCascadeOpacityEnabled", &N::IsCascadeOpacityEnabled)
        .Method("OnPause", &N::OnPause)
        .Method("OnResume", &N::OnResume)
        .Method("Update", &N::Update)
        .Method("IsPaused", &N::IsPaused)
        .Method("IsStarted", &N::IsStarted);
}
