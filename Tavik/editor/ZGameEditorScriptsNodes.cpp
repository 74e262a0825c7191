// The node and widget globals: creating nodes, sprites, text, canvases and filled quads; changing the
// tree at once ("Unsafe") or at the next task-list update ("Safe"); clones through object JSON;
// ancestor look-ups, paths, anchors and rectangles; animation end callbacks; and the node members that
// only calls made after root.lua see (the "R" forms write into an out-argument, nil makes them do
// nothing). Node arguments accept nil, which makes a call do nothing or give nil.
#include "editor/ZGameEditorScripts.h"

#include "animation/ZAnimation.h"
#include "core/ObjectJson.h"
#include "core/ZTask.h"
#include "core/ZTaskManager.h"
#include "core/ptr.h"
#include "editor/ZGameEditorScene.h"
#include "math/ZRectF.h"
#include "math/vec2.h"
#include "math/vec3.h"
#include "physics/ZColliderQuad.h"
#include "physics/components/ZComponentPolygonRender.h"
#include "scene/ZComponentResizer.h"
#include "scene/ZNode2D.h"
#include "scene/ZSprite2D.h"
#include "scene/ZTTFText.h"
#include "scene/ZText.h"
#include "scene/ZUICanvas.h"
#include "script/ZLua.h"
#include "script/ZLuaBind.h"
#include "script/ZLuaClass.h"
#include "script/ZLuaReference.h"

#include <functional>
#include <memory>

namespace
{
// Text nodes made by scripts carry this tag, so stopping play removes them.
constexpr int kScriptTextTag = 1000;

// A node made for a script: the script holds one counted reference until it collects the object, and
// a tree it joins holds its own, so a node the script drops or the tree lets go is never left dangling.
template <typename T>
ZLuaDetail::Made<T> MakeForScript(ZLuaStateArg state, const std::function<void(T&)>& setUp = {})
{
    T* node = ZLuaDetail::Constructor<T>()(state);
    if (setUp)
        setUp(*node);
    return ZLuaDetail::Made<T>{ node };
}

void RefreshTree(ZGameEditorScene* scene)
{
    if (scene->IsEditorMode())
        scene->RefreshTreeView();
}

// Runs once at the next task-list update; the task holds the nodes until then.
void Defer(std::function<void()> work)
{
    ZTaskManager::Instance().Add(std::make_shared<ZTask>(
        [work = std::move(work)](ZTask* task) {
            work();
            task->Finish();
        },
        0));
}

void Detach(ZNode2D* node)
{
    if (ZNode2D* parent = node ? node->GetParent() : nullptr)
        parent->DetachChild(node);
}

void MoveToParent(ZGameEditorScene* scene, ZNode2D* newParent, ZNode2D* node)
{
    if (!newParent || !node || !node->GetParent())
        return;
    ptr<ZNode2D> hold(node);
    node->GetParent()->DetachChild(node);
    newParent->AttachChild(node);
    RefreshTree(scene);
}

ZNode2D* ClosestParent(ZNode2D* node, const std::function<bool(ZNode2D*)>& matches)
{
    for (; node; node = node->GetParent())
    {
        if (matches(node))
            return node;
    }
    return nullptr;
}

// The anchor in the form asked for, worked out from the stored anchor and size: reading it leaves the
// node as it was (no flag switched, no rounding, no transform marked).
vec2 AnchorIn(ZNode2D& node, bool inPercent)
{
    const vec2 anchor = node.GetAnchor();
    if (node.IsAnchorPercent() == inPercent)
        return anchor;
    const vec2 size = node.mSize;
    if (inPercent)
        return vec2(size.x == 0.0f ? 0.0f : anchor.x / size.x, size.y == 0.0f ? 0.0f : anchor.y / size.y);
    return vec2(anchor.x * size.x, anchor.y * size.y);
}

// The clone is the script's own (one counted reference, taken while the copy still holds it), so it is
// freed when the script lets it go unless a tree has taken it, and the script may hand it over with
// "Dereference".
ZLuaOwned<ZNode2D> DeepClone(ZNode2D* node)
{
    const Any copy = node ? DeserializeFromJson(SerializeToJson(Any(node))) : Any();
    return ZLuaOwned<ZNode2D>{ptr<ZNode2D>(copy.HasBox() ? AnyCast<ZNode2D*>(copy) : nullptr)};
}

ZComponentPolygonRender* FillWithQuad(ZNode2D& node, const vec3& color, float alpha)
{
    auto* quad = new ZColliderQuad(node.GetSize(), vec3(0.0f, 0.0f, 0.0f));
    quad->SetColor(ZColor(color.x, color.y, color.z, alpha));
    auto* render = new ZComponentPolygonRender();
    quad->AddComponent(render);
    quad->AddComponent(new ZComponentResizer());
    node.AttachChild(quad);
    return render;
}

void AttachEndCallback(ZNode2D* owner, ZAnimation* animation, const ZLuaProtectedFunction& callback)
{
    if (!animation || !callback.IsValid() || callback.GetType() != LUA_TFUNCTION)
        return;
    // An error in the callback goes to the script that ended the animation, or, when it ended in an
    // engine update, to the host's panic report.
    animation->mOnEnd.SubscribeNamed(owner, "OnEnd", [callback](Any, const ZSignal::Arguments&) {
        if (!callback.IsStateAlive())
            return;
        const ZLuaCallResult result = callback.Call();
        if (!result.mOk)
            ZLua::RaiseUnprotectedError(result.mError);
    });
}

template <typename V>
void WriteOut(V* out, const V& value)
{
    if (out)
        *out = value;
}
} // namespace

const std::vector<ZScriptGlobal>& NodeScriptGlobals()
{
    static const std::vector<ZScriptGlobal> globals = {
        ZSCRIPT_GLOBAL("ZUtils_CreateNode", [](ZLuaStateArg state) { return MakeForScript<ZNode2D>(state); }),
        ZSCRIPT_GLOBAL("ZUtils_CreateSprite", [](ZLuaStateArg state) { return MakeForScript<ZSprite2D>(state); }),
        ZSCRIPT_GLOBAL("ZUtils_CreateCanvas", [](ZLuaStateArg state) { return MakeForScript<ZUICanvas>(state); }),
        ZSCRIPT_GLOBAL("ZUtils_CreateText", [](ZLuaStateArg state) { return MakeForScript<ZTTFText>(state); }),
        ZSCRIPT_GLOBAL("ZUtils_CreateTextNode",
                       [scene](ZLuaStateArg state, const std::string& text) {
                           return MakeForScript<ZText>(state, [&](ZText& node) {
                               node.SetName(scene->GetNameGenerator().GetUniqueName("newText"));
                               node.SetText(text);
                               node.SetTag(kScriptTextTag);
                           });
                       }),
        ZSCRIPT_GLOBAL("ZUtils_DeepClone", [](ZNode2D* node) { return DeepClone(node); }),
        ZSCRIPT_GLOBAL("ZUtils_GetChilds",
                       [](ZNode2D* node) { return node ? node->GetChilds() : std::vector<ZNode2D*>(); }),
        ZSCRIPT_GLOBAL("ZUtils_GetPath", [](ZNode2D* node) { return node ? node->GetPath() : std::string(); }),
        ZSCRIPT_GLOBAL("ZUtils_GetClosestParentByType",
                       [](ZNode2D* node, const std::string& type) {
                           return ClosestParent(node, [&](ZNode2D* n) { return n->GetMetaData()->GetTypeName() == type; });
                       }),
        ZSCRIPT_GLOBAL("ZUtils_GetClosestParentByUniqueName",
                       [](ZNode2D* node, const std::string& name) {
                           return ClosestParent(node, [&](ZNode2D* n) { return n->GetUniqueName() == name; });
                       }),
        ZSCRIPT_GLOBAL("ZUtils_GetAnchor", [](ZNode2D& node, bool inPercent) { return AnchorIn(node, inPercent); }),
        ZSCRIPT_GLOBAL("ZNode_SetIsPositionPercent",
                       [](ZNode2D* node, bool on) {
                           if (node)
                               node->SetIsPositionPercent(on);
                       }),
        ZSCRIPT_GLOBAL("ZUtils_IsPointInRect",
                       [](float x, float y, float w, float h, float px, float py) {
                           return ZRectF(x, y, w, h).Contains(vec2(px, py));
                       }),
        ZSCRIPT_GLOBAL("ZUtils_SetSpriteTexture",
                       [](ZNode2D* node, const std::string& path) {
                           if (auto* sprite = dynamic_cast<ZSprite2D*>(node))
                               sprite->SetTexture(path);
                       }),
        ZSCRIPT_GLOBAL("ZUtils_FillNodeWithQuad",
                       [](ZNode2D& node, const vec3& color, float alpha) { return FillWithQuad(node, color, alpha); }),
        ZSCRIPT_GLOBAL("ZUtils_UnsafeDetachNode", [](ZNode2D* node) { Detach(node); }),
        ZSCRIPT_GLOBAL("ZUtils_SafeDetachNode",
                       [scene](ZNode2D* node) {
                           if (!node)
                               return;
                           // The parent is looked up when the task runs: a node detached by then stays so.
                           Defer([scene, hold = ptr<ZNode2D>(node)] {
                               Detach(hold.get());
                               RefreshTree(scene);
                           });
                       }),
        ZSCRIPT_GLOBAL("ZUtils_SafeAttachNode",
                       [scene](ZNode2D* parent, ZNode2D* child) {
                           if (!parent || !child)
                               return;
                           Defer([scene, parent = ptr<ZNode2D>(parent), child = ptr<ZNode2D>(child)] {
                               parent->AttachChild(child.get());
                               RefreshTree(scene);
                           });
                       }),
        ZSCRIPT_GLOBAL("ZUtils_UnsafeMoveNodeFromParent",
                       [scene](ZNode2D* newParent, ZNode2D* node) { MoveToParent(scene, newParent, node); }),
        ZSCRIPT_GLOBAL("ZUtils_SafeMoveNodeFromParent",
                       [scene](ZNode2D* newParent, ZNode2D* node) {
                           if (!newParent || !node)
                               return;
                           Defer([scene, parent = ptr<ZNode2D>(newParent), hold = ptr<ZNode2D>(node)] {
                               MoveToParent(scene, parent.get(), hold.get());
                           });
                       }),
        ZSCRIPT_GLOBAL("ZUtils_UnsafeClearChilds",
                       [](ZNode2D* node) {
                           if (node)
                               node->DetachAllChilds();
                       }),
        ZSCRIPT_GLOBAL("ZUtils_SafeClearChilds",
                       [scene](ZNode2D* node) {
                           if (!node)
                               return;
                           Defer([scene, hold = ptr<ZNode2D>(node)] {
                               hold->DetachAllChilds();
                               RefreshTree(scene);
                           });
                       }),
        ZSCRIPT_GLOBAL("ZUtils_AttachAnimationEndCallback",
                       [](ZNode2D* owner, ZAnimation* animation, const ZLuaProtectedFunction& callback) {
                           AttachEndCallback(owner, animation, callback);
                       }),
        ZSCRIPT_GLOBAL("ZUtils_DetachAnimationEndCallback",
                       [](ZNode2D* owner, ZAnimation* animation) {
                           if (animation)
                               animation->mOnEnd.UnsubscribeNamed(owner, "OnEnd");
                       }),
    };
    return globals;
}

void RegisterNodeLateMembers(lua_State* L)
{
    using N = ZNode2D;
    ZLuaClass<N>::Extend(L)
        .Method("WorldToLocalR", [](N& node, const vec3& point, vec3* out) { WriteOut(out, node.WorldToLocal(point)); })
        .Method("LocalToWorldR", [](N& node, const vec3& point, vec3* out) { WriteOut(out, node.LocalToWorld(point)); })
        .Method("GetPositionR", [](N& node, vec3* out) { WriteOut(out, node.mPosition); })
        .Method("GetWorldPositionR", [](N& node, vec3* out) { WriteOut(out, node.GetWorldPosition()); })
        .Method("GetSizeR", [](N& node, vec2* out) { WriteOut(out, node.GetSize()); })
        .Method("DetachFromParent", [](N& node) { Detach(&node); })
        .Method("GetSizeInPointsR", [](N& node, vec2* out) { WriteOut(out, node.GetSizeInPoints()); });
}

void RegisterNodeColorMember(lua_State* L)
{
    ZLuaClass<ZNode2D>::Extend(L).Method("SetColor", [](ZNode2D& node, const ZColor& color) { node.SetColor(color); });
}
