/*
 * Turns a node to follow a small simulated tip that is pulled toward a rest direction and pushed
 * by wind. OnStart saves the node's pose, starts the timer, places the particles through Rebuild
 * and joins the wind list; OnStop undoes this. In between, OnUpdate carries the root and rest tip
 * along with the node and its parent, integrates, solves the constraint and writes only the
 * rotation back. The particles live in world space, while the rotation is worked out in the
 * parent's space.
 */
#include "physics/components/ZComponentBranch.h"

#include "core/RegisterType.h"
#include "core/ZClock.h"
#include "math/MathUtils.h"
#include "physics/ZWindController.h"
#include "physics/components/ZComponentWindArea.h"
#include "render/ZRender.h"
#include "scene/ZNode2D.h"

#include <algorithm>
#include <cmath>

namespace
{
const bool sRegistered = [] {
    RegisterType<ZComponentBranch>("ZComponentBranch", &ZComponentBranch::Reflect);
    return true;
}();

constexpr float kPi = 3.1415925f;
constexpr float kTick = 0.016666668f;

// Into [0, 1]; NaN gives 0.
float Unit(float v)
{
    return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
}

vec2 XY(const vec3& v)
{
    return vec2(v.x, v.y);
}

vec2 Turn(const vec2& v, float radians)
{
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return vec2(v.x * c - v.y * s, v.x * s + v.y * c);
}
} // namespace

ZComponentBranch::ZComponentBranch()
    : mConstraint(&mRestTip, &mRoot, &mTip, 0.06f), mTick(&ZClock::GetGlobal())
{
    SetName("Branch");
    mConstraint.mLimitStiffness = 0.2f;
    mConstraint.mRestAngle = kPi;
    mConstraint.mLimit = 0.7853981f;
    mConstraint.mLengthAB = 5.0f;
    mConstraint.mLengthBC = 5.0f;
}

ZMetaData* ZComponentBranch::GetMetaData() const
{
    return ::GetMetaData<ZComponentBranch>();
}

void ZComponentBranch::Reflect(ZMetaData& meta)
{
    using B = ZComponentBranch;
    meta.AddBase<ZComponent, B>()
        .AddConstructor<B>()
        .AddProperty("DefaultAngle", &B::GetDefaultAngle, &B::SetDefaultAngle)
        .AddProperty("AngleCoeff", &B::GetAngleCoeff, &B::SetAngleCoeff)
        .AddProperty("LimitCoeff", &B::GetLimitCoeff, &B::SetLimitCoeff)
        .AddProperty("Range", &B::GetRange, &B::SetRange)
        .AddProperty("Length", &B::GetLength, &B::SetLength)
        .AddProperty("KeepAngle", &B::GetKeepAngle, &B::SetKeepAngle)
        .AddProperty("UseRange", &B::GetUseRange, &B::SetUseRange);
}

float ZComponentBranch::GetDefaultAngle() const
{
    return 180.0f - mConstraint.mRestAngle * 180.0f / kPi;
}

void ZComponentBranch::SetDefaultAngle(float degrees)
{
    // A default angle of 30 is stored as 150 degrees, about 2.618 radians, and 0 is stored as kPi,
    // the value the constructor sets.
    mConstraint.mRestAngle = (180.0f - degrees) * kPi / 180.0f;
}

void ZComponentBranch::SetAngleCoeff(float coeff)
{
    mConstraint.mStiffness = Unit(coeff);
}

void ZComponentBranch::SetLimitCoeff(float coeff)
{
    mConstraint.mLimitStiffness = Unit(coeff);
}

float ZComponentBranch::GetRange() const
{
    return mConstraint.mLimit * 180.0f / kPi;
}

void ZComponentBranch::SetRange(float degrees)
{
    mConstraint.mLimit = kPi * degrees / 180.0f;
}

void ZComponentBranch::SetLength(float length)
{
    // A negative or NaN length becomes 0. Rebuild alone derives mTipOffset from the length, so a
    // change during play leaves the rest tip's offset as it was until Rebuild runs again.
    const float l = length > 0.0f ? length : 0.0f;
    mConstraint.mLengthAB = l;
    mConstraint.mLengthBC = l;
}

void ZComponentBranch::Rebuild()
{
    if (!mOwner)
        return;
    const vec2 anchor = mOwner->GetAnchor();
    const vec2 base = XY(mOwner->LocalToWorld(vec3(anchor.x, -anchor.y, 0.0f)));
    const float length = mConstraint.mLengthAB;
    const float phi = mOwner->GetRotation() * kPi / -180.0f;
    const float s = std::sin(phi);
    const float c = std::cos(phi);
    const vec2 tipWorld = XY(mOwner->LocalToWorld(vec3(anchor.x - length * s, length * c - anchor.y, 0.0f)));
    // OnUpdate adds this to the node's position in the parent's space: rotation 90 and length 5
    // give s = -1 and c = 0, so (5, 0). It keeps the rotation found at the rebuild, so the node's
    // own sway does not drag the rest tip along.
    mTipOffset = vec2(-length * s, length * c);
    // A root under another branch is left unfixed, though OnUpdate still puts it back on the
    // node's anchor each tick.
    bool rootFixed = true;
    if (ZNode2D* parent = mOwner->GetParent())
        if (dynamic_cast<ZComponentBranch*>(parent->GetComponent("Branch")))
            rootFixed = false;
    mRoot = ZParticle(base, rootFixed);
    mTip = ZParticle(tipWorld, false);
    mRestTip = ZParticle(tipWorld, true);
}

void ZComponentBranch::OnStart()
{
    ZComponent::OnStart();
    if (mOwner)
    {
        mSavedState["Position"] = Any(mOwner->GetPosition());
        mSavedState["Rotation"] = Any(mOwner->GetRotation());
    }
    mTick.Start(kTick);
    Rebuild();
    ZWindController::Instance()->Add(this);
}

void ZComponentBranch::OnStop()
{
    ZComponent::OnStop();
    if (mOwner)
    {
        // The lookups cover a stop with nothing saved, as when no start came before it.
        auto rotation = mSavedState.find("Rotation");
        if (rotation != mSavedState.end())
            mOwner->SetRotation(AnyCast<float>(rotation->second));
        auto position = mSavedState.find("Position");
        if (position != mSavedState.end())
            mOwner->SetPosition(AnyCast<vec3>(position->second));
    }
    mTick.Stop();
    ZWindController::Instance()->Remove(this);
}

void ZComponentBranch::OnUpdate(float)
{
    // At most one step runs per call, however long the frame was, since the timer is restarted at
    // the end and missed ticks are not made up.
    if (!IsStarted() || !mOwner || !mTick.IsActive() || !mTick.CheckExpired())
        return;
    const vec2 anchor = mOwner->GetAnchor();
    const vec2 base = XY(mOwner->LocalToWorld(vec3(anchor.x, -anchor.y, 0.0f)));
    const vec3 position = mOwner->GetPosition();
    ZNode2D* parent = mOwner->GetParent();
    vec2 target;
    if (parent)
        target = XY(parent->LocalToWorld(vec3(position.x + mTipOffset.x, position.y + mTipOffset.y, position.z)));
    else
        target = vec2(position.x, position.y) + mTipOffset;
    // The root and rest tip are placed first so that the constraint works from where the node and
    // parent are now. The tip is the one particle not repositioned here, so its sway carries over
    // between ticks.
    mRestTip.SetPosition(target, false);
    mRoot.SetPosition(base, true);
    mRoot.Integrate();
    mTip.Integrate();
    mRestTip.Integrate();
    mConstraint.Update(1.0f);

    // The node's rotation is relative to its parent, so both ends go into the parent's space
    // before the direction is taken; without a parent the world positions serve as they are.
    vec2 tip = mTip.mPosition;
    vec2 root = mRoot.mPosition;
    if (parent)
    {
        tip = XY(parent->WorldToLocal(vec3(tip.x, tip.y, 0.0f)));
        root = XY(parent->WorldToLocal(vec3(root.x, root.y, 0.0f)));
    }
    // A tip straight below the root points at 180 degrees, a level one at plus or minus 90.
    mOwner->SetRotation(DirectionToAngle(tip - root));
    mTick.Start(kTick);
}

void ZComponentBranch::ApplyWind(ZNode2D* area, const vec2& force)
{
    PushParticleByWind(area, force, mTip);
}

void ZComponentBranch::OnDraw(int pass)
{
    if (pass != 2 || !mOwner || !mOwner->IsSelected() || !IsStarted())
        return;
    gRender.PushState(ZRenderState::Model);
    gRender.PushState(ZRenderState::Shader);
    gRender.SetMatrix(ZMatrixType::Model, mat4x4::Identity);
    gRender.SetShader(gRender.mMaterialColored);
    const vec4 red(1.0f, 0.0f, 0.0f, 1.0f);
    const vec2 root = mRoot.mPosition;
    gRender.DrawLine(root, mTip.mPosition, red);
    gRender.DrawLine(root, mRestTip.mPosition, red);
    const vec2 toRest = mRestTip.mPosition - root;
    const float restLength = toRest.Length();
    // With the rest tip on the root there is no direction to normalise, so straight up stands in
    // and the division by zero is avoided.
    const vec2 u = restLength > 0.0f ? toRest * (1.0f / restLength) : vec2(0.0f, 1.0f);
    const float g = (mTip.mPosition - root).Length();
    if (mConstraint.mUseLimit)
    {
        const vec4 cyan(0.0f, 1.0f, 1.0f, 1.0f);
        gRender.DrawLine(root, root + Turn(u, mConstraint.mLimit) * g, cyan);
        gRender.DrawLine(root, root + Turn(u, -mConstraint.mLimit) * g, cyan);
    }
    // With a default angle of 30 the turn is 150 - 180 = -30 degrees, which takes a rest direction
    // of (0, 1) to about (0.5, 0.87).
    if (mConstraint.mKeepAngle)
        gRender.DrawLine(root, root + Turn(u, mConstraint.mRestAngle - kPi) * g, vec4(1.0f, 0.0f, 1.0f, 1.0f));
    const vec4 green(0.0f, 1.0f, 0.0f, 1.0f);
    for (const ZParticle* p : { &mRoot, &mTip, &mRestTip })
        gRender.DrawEllipse(p->mPosition, vec2(0.25f, 0.25f), green, true, 16);
    gRender.PopState(ZRenderState::Shader);
    gRender.PopState(ZRenderState::Model);
}
