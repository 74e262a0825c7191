// The physics and creature globals: the world's pause, time scale and gravity, the frame clock's
// zero step, reflection and angles of vectors, moving and braking bodies, particles and containers of
// bodies, particles and springs, collision groups, rigid bodies, the collision-ignoring listener and
// the creature's controls and grabbing. Object arguments accept nil, which makes a call do nothing or
// give nil or false.
#include "editor/ZGameEditorScripts.h"

#include "animation/ik/ZIKMath.h"
#include "core/ZFrameClock.h"
#include "editor/ZGameEditorScene.h"
#include "game/ZComponentCollisionTrigger.h"
#include "game/ZComponentDamageArea.h"
#include "game/ZComponentTavik.h"
#include "game/ZTavikBody.h"
#include "math/vec2.h"
#include "physics/ZBody.h"
#include "physics/ZContact.h"
#include "physics/ZContactListener.h"
#include "physics/ZParticle.h"
#include "physics/ZPhysicsManager.h"
#include "physics/ZPhysicsWorld.h"
#include "physics/ZSpring.h"
#include "physics/components/ZComponentRigidBody.h"
#include "scene/ZNode2D.h"
#include "script/ZLua.h"
#include "script/ZLuaBind.h"
#include "script/ZLuaClass.h"
#include "script/ZLuaReference.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace
{
ZPhysicsWorld* World()
{
    ZPhysicsManager* manager = ZPhysicsManager::Instance();
    return manager ? manager->GetWorld() : nullptr;
}

ZComponentTavik* CreatureOf(ZNode2D* node)
{
    return node ? dynamic_cast<ZComponentTavik*>(node->GetComponent("Tavik")) : nullptr;
}

// The listeners this API installed, by body, with the listener each one replaced. A body only borrows
// its listener, and another listener may belong to a component (the creature is its own body's
// listener): only a listener made here is ever deleted, and switching the ignoring off gives the body
// back the listener it had before, if that one still lives (a follower removed meanwhile took its
// listener with it). An entry whose listener is no longer its body's is stale (the body
// went, or another took the slot) and is replaced. Kept until exit on purpose: the listeners hold
// script functions, which must not be released after the script state closed.
struct IgnoringListener
{
    std::unique_ptr<ZContactListenerCustom> mListener;
    ZContactListenerRef mPrevious;
};
std::map<ZBody*, IgnoringListener>& IgnoringListeners()
{
    static auto* listeners = new std::map<ZBody*, IgnoringListener>();
    return *listeners;
}

// The contact is told to the script (when it gave a function) and then dropped, so the world neither
// keeps nor solves it. The call runs inside the physics step, with no script below: an error goes to
// the host's panic report, and the step goes on.
std::function<void(ZContact&)> ReportAndIgnore(const ZLuaProtectedFunction& onContact)
{
    return [onContact](ZContact& contact) {
        if (onContact.IsValid() && onContact.GetType() == LUA_TFUNCTION && onContact.IsStateAlive())
        {
            const ZLuaCallResult result = onContact.Call(contact.mBodyA, contact.mBodyB);
            if (!result.mOk)
                ZLua::ReportPanic(result.mError);
        }
        contact.Disable();
    };
}

void IgnoreCollision(ZComponentRigidBody* rigidBody, bool ignore, const ZLuaProtectedFunction& onContact)
{
    ZBody* body = rigidBody ? rigidBody->GetBody() : nullptr;
    if (!body)
        return;
    auto& listeners = IgnoringListeners();
    auto found = listeners.find(body);
    const bool installed = found != listeners.end() && body->mContactListener == found->second.mListener.get();
    const ZContactListenerRef previous = installed ? found->second.mPrevious : ZContactListenerRef(body->mContactListener);
    if (found != listeners.end())
    {
        if (installed)
            body->mContactListener = nullptr;
        listeners.erase(found);
    }
    if (!ignore)
    {
        body->mContactListener = previous.Get();
        return;
    }
    IgnoringListener entry{ std::make_unique<ZContactListenerCustom>(ReportAndIgnore(onContact)), previous };
    body->mContactListener = entry.mListener.get();
    listeners.emplace(body, std::move(entry));
}

template <typename C>
void AddComponentOnce(ZNode2D& node, const char* name)
{
    if (node.IsCanAddComponent(name))
        node.AddComponent(new C());
}
} // namespace

const std::vector<ZScriptGlobal>& PhysicsScriptGlobals()
{
    static const std::vector<ZScriptGlobal> globals = {
        ZSCRIPT_GLOBAL("ZPhysicsWorld_Paused",
                       [](bool paused) {
                           if (ZPhysicsWorld* world = World())
                               world->SetPaused(paused, true);
                       }),
        ZSCRIPT_GLOBAL("ZPhysics_SetTimeScale",
                       [](float scale) {
                           if (ZPhysicsWorld* world = World())
                               world->SetTimeScale(scale > 1.0f ? 1.0f : (scale > 0.0f ? scale : 0.0f));
                       }),
        ZSCRIPT_GLOBAL("ZPhysics_GetTimeScale",
                       [] {
                           const ZPhysicsWorld* world = World();
                           return world ? world->GetTimeScale() : 0.0f;
                       }),
        ZSCRIPT_GLOBAL("SetGravityDirection",
                       [](const vec2& direction) {
                           if (ZPhysicsWorld* world = World())
                               world->SetGravityDirection(direction);
                       }),
        ZSCRIPT_GLOBAL("ZUtils_SetNextDeltaZero", [](bool zero) { ZFrameClock::Get().SetNextDeltaZero(zero); }),
        // A zero normal divides 0 by 0: every component is not a number, as floats define it.
        ZSCRIPT_GLOBAL("vec2_Reflect",
                       [](const vec2& v, const vec2& n) {
                           const float dot = v.x * n.x + v.y * n.y;
                           const float lengthSquared = n.x * n.x + n.y * n.y;
                           const float scale = 2.0f * dot / lengthSquared;
                           return vec2(v.x - n.x * scale, v.y - n.y * scale);
                       }),
        ZSCRIPT_GLOBAL("ZUtils_vec2_Angle2", [](const vec2& v) { return ZUtils_vec2_Angle2(v); }),
        ZSCRIPT_GLOBAL("ZUtils_MoveBody",
                       [](ZBody* body, const vec2& offset) {
                           if (body)
                               body->Move(offset);
                       }),
        // A copy of the body's list: the particles are the body's own, the list stays the body's.
        ZSCRIPT_GLOBAL("ZUtils_GetParticles", [](ZBody& body) { return body.mParticles; }),
        ZSCRIPT_GLOBAL("ZUtils_GetParticlesFromBody", [](ZBody& body) { return body.mParticles; }),
        ZSCRIPT_GLOBAL("ZUtils_CreateParticle",
                       [](ZLuaStateArg state, const vec2& position, bool fixed) {
                           return ZLuaDetail::Made<ZParticle>{ ZLuaDetail::Constructor<ZParticle, const vec2&, bool>()(
                               state, position, fixed) };
                       }),
        ZSCRIPT_GLOBAL("ZUtils_CreateBodiesVector", [] { return std::vector<ZBody*>(); }),
        ZSCRIPT_GLOBAL("ZUtils_CreateParticlesVector", [] { return std::vector<ZParticle*>(); }),
        ZSCRIPT_GLOBAL("ZUtils_CreateSpringsVector", [] { return std::vector<ZSpring*>(); }),
        ZSCRIPT_GLOBAL("ZUtils_SetShapeType",
                       [](ZBody* body, const std::string& group) {
                           if (body)
                               body->mGroup = group;
                       }),
        ZSCRIPT_GLOBAL("ZUtils_GetRigidBodyComponent",
                       [](ZNode2D* node) {
                           return node ? dynamic_cast<ZComponentRigidBody*>(node->GetComponent("RigidBody")) : nullptr;
                       }),
        ZSCRIPT_GLOBAL("ZUtils_MakeRigid", [](ZNode2D& node) { AddComponentOnce<ZComponentRigidBody>(node, "RigidBody"); }),
        ZSCRIPT_GLOBAL("ZUtils_AddCollisionTrigger",
                       [](ZNode2D& node) { AddComponentOnce<ZComponentCollisionTrigger>(node, "CollisionTrigger"); }),
        ZSCRIPT_GLOBAL("DamageArea_Set",
                       [](ZNode2D& node, float hitsPerSecond) {
                           if (auto* area = dynamic_cast<ZComponentDamageArea*>(node.GetComponent("DamageArea")))
                               area->mHitPerSecond = hitsPerSecond;
                       }),
        ZSCRIPT_GLOBAL("ZUtils_SetFreezeedOnStart",
                       [](ZComponentRigidBody* rigidBody, bool frozen) {
                           if (rigidBody)
                               rigidBody->SetFreezedOnStart(frozen);
                       }),
        ZSCRIPT_GLOBAL("ZUtils_IgnoreCollision",
                       [](ZComponentRigidBody* rigidBody, bool ignore, std::optional<ZLuaProtectedFunction> onContact) {
                           IgnoreCollision(rigidBody, ignore, onContact.value_or(ZLuaProtectedFunction()));
                       }),
        ZSCRIPT_GLOBAL("ZUtils_IsCollisionIgnored",
                       [](ZComponentRigidBody* rigidBody) {
                           const ZBody* body = rigidBody ? rigidBody->GetBody() : nullptr;
                           return body && body->mContactListener;
                       }),
        ZSCRIPT_GLOBAL("ZUtils_GetTavikBody",
                       [](ZComponentTavik* creature) -> ZTavikBody* { return creature ? creature->GetBody() : nullptr; }),
        ZSCRIPT_GLOBAL("ZUtils_Slowing",
                       [](ZComponentTavik& creature, float k) {
                           if (ZTavikBody* body = creature.GetBody())
                               body->ReduceSpeed(k);
                       }),
        ZSCRIPT_GLOBAL("ZTavik_SetControlsEnabled",
                       [](ZNode2D* node, bool enabled) {
                           if (ZComponentTavik* creature = CreatureOf(node))
                               creature->SetControlsEnabled(enabled);
                       }),
        ZSCRIPT_GLOBAL("ZTavik_IsControlsEnabled",
                       [](ZNode2D* node) {
                           const ZComponentTavik* creature = CreatureOf(node);
                           return creature && creature->IsControlsEnabled();
                       }),
        ZSCRIPT_GLOBAL("ZTavik_DropAllConnected",
                       [](ZComponentTavik* creature) {
                           if (creature)
                               creature->DropAllConnected();
                       }),
        ZSCRIPT_GLOBAL("ZTavik_DropConnected",
                       [](ZComponentTavik* creature, ZBody* body) {
                           if (creature)
                               creature->DropConnected(body);
                       }),
    };
    return globals;
}
