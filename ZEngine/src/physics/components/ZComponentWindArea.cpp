/*
 * Sends wind to the registered listeners at a fixed pace and holds the push rule they share.
 * OnStart arms a countdown; when OnUpdate finds it expired, it calls ApplyWind on the listeners
 * with the collider and the wind, then arms it again. The component touches no particle itself: a
 * listener is expected to come back through PushParticleByWind for its own.
 */
#include "physics/components/ZComponentWindArea.h"

#include "core/RegisterType.h"
#include "core/ZClock.h"
#include "math/ZRandom.h"
#include "physics/ZCollider2D.h"
#include "physics/ZParticle.h"
#include "physics/ZWindController.h"
#include "render/ZEngineStats.h"
#include "scene/ZPolygonInterface.h"

#include <algorithm>
#include <cmath>

namespace
{
const bool sRegistered = [] {
    RegisterType<ZComponentWindArea>("ZComponentWindArea", &ZComponentWindArea::Reflect);
    return true;
}();

constexpr float kTick = 0.016666668f;
} // namespace

bool PushParticleByWind(ZNode2D* area, const vec2& wind, ZParticle& particle)
{
    auto* collider = dynamic_cast<ZCollider2D*>(area);
    ZPolygonInterface* polygon = collider ? collider->GetPolygon() : nullptr;
    if (!polygon)
        return false;
    // The polygon's points are tested in the collider's local space, so the particle's world
    // position is converted first.
    const vec3 local = collider->WorldToLocal(vec3(particle.mPosition.x, particle.mPosition.y, 0.0f));
    if (!polygon->IsPointInside(vec2(local.x, local.y)))
        return false;
    const float t = ZClock::GetGlobal().GetTime();
    const float degrees = std::sin(particle.mPosition.x + t * 10.0f) * 25.0f;
    // Clockwise-positive degrees into a counter-clockwise radian angle.
    const float r = degrees * 3.1415925f / -180.0f;
    const float c = std::cos(r);
    const float s = std::sin(r);
    // A plain rotation by r: wind (1, 0) at 25 degrees gives r of about -0.436 and turns into
    // roughly (0.91, -0.42).
    const vec2 turned(wind.x * c - wind.y * s, wind.x * s + wind.y * c);
    // Drawn anew for each particle and each call, so neighbours under the same wind drift apart a
    // little.
    const float k = RandomInRange(0.5f, 1.0f);
    particle.mPosition += turned * k;
    return true;
}

ZComponentWindArea::ZComponentWindArea() : mTick(&ZClock::GetGlobal())
{
    SetName("WindArea");
}

ZMetaData* ZComponentWindArea::GetMetaData() const
{
    return ::GetMetaData<ZComponentWindArea>();
}

void ZComponentWindArea::Reflect(ZMetaData& meta)
{
    using W = ZComponentWindArea;
    meta.AddBase<ZComponent, W>()
        .AddConstructor<W>()
        .AddField("mWindDirection", &W::mWindDirection)
        .AddField("mWindForce", &W::mWindForce);
}

void ZComponentWindArea::OnAdd()
{
    ZComponent::OnAdd();
    // An owner that is not a collider leaves mCollider as it was, null by default, and listeners
    // are then handed that null.
    if (auto* collider = dynamic_cast<ZCollider2D*>(mOwner))
        mCollider = collider;
}

void ZComponentWindArea::OnStart()
{
    ZComponent::OnStart();
    mTick.Start(kTick);
}

void ZComponentWindArea::OnStop()
{
    ZComponent::OnStop();
    mTick.Stop();
}

void ZComponentWindArea::OnUpdate(float)
{
    // The switch leaves the countdown alone: clearing it pushes at the next frame.
    if (ZEngineStats::Instance()->DisableWind)
        return;
    if (!IsStarted() || !mTick.CheckExpired())
        return;
    // Read once per round, so every listener gets the same vector even if one of them changes the
    // direction or force while being pushed.
    const vec2 wind = GetWind();
    // A copy: a listener may leave the controller while another is pushed (a listener that goes leaves
    // it), and one that has left is not pushed, even when a new one took its address.
    ZWindController* controller = ZWindController::Instance();
    const std::vector<ZWindInterface*> listeners = controller->GetListeners();
    // Has to be taken before the first ApplyWind, so that anything added during the loop counts as
    // newer than the copied list.
    const uint64_t additions = controller->GetAdditionCount();
    for (ZWindInterface* listener : listeners)
    {
        if (controller->HoldsSince(listener, additions))
            listener->ApplyWind(mCollider, wind);
    }
    // Armed once per round with a full tick, so a long frame causes one push, not several to catch
    // up.
    mTick.Start(kTick);
}
