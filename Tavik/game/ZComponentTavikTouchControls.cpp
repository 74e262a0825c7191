/*
 * Creates the two touch controls with their starting sizes, and connects them to the input
 * dispatcher and the scene's overlay while play runs. Starting hands them the creature found on
 * the owner node; stopping or destruction goes through one shared disconnect step. The flag
 * mConnected keeps the listeners from being added twice or removed when they were not added. The
 * size properties have no storage here: they read and write the controls' own fields.
 */
#include "game/ZComponentTavikTouchControls.h"

#include "core/RegisterType.h"
#include "game/ZComponentTavik.h"
#include "platform/ZEventDispatcher.h"
#include "scene/ZNode2D.h"
#include "scene/ZScene.h"

#include <algorithm>

namespace
{
const bool sRegistered = [] {
    RegisterType<ZComponentTavikTouchControls>("ZComponentTavikTouchControls", &ZComponentTavikTouchControls::Reflect);
    return true;
}();

// Sizes set through the properties or by scripts cannot go below zero: -1.5 is stored as 0.
float NotNegative(float v)
{
    return std::max(v, 0.0f);
}
} // namespace

// Both controls exist from construction on, so the getters and setters can use them before play
// starts and without a null check.
ZComponentTavikTouchControls::ZComponentTavikTouchControls()
    : mLeft(new ZTavikLeftInputControl(0)), mRight(new ZTavikRightInputControl(0))
{
    SetName("TavikTouchControls");
    mLeft->SetControlMode(ZTavikInputControlMode::Buttons);
    mLeft->mMoveRadius = 1.25f;
    mLeft->mAntiGravityOffset = 2.0f;
    mLeft->mSqueezeOffset = 2.0f;
    mLeft->mMoveAreaSize = vec2(4.0f, 4.0f);
    mLeft->mDownAreaSize = 0.75f;
    mRight->SetControlMode(ZTavikInputControlMode::Buttons);
    mRight->mThrowAreaSize = 1.5f;
    mRight->mGrabAreaSize = 1.0f;
    mRight->mJumpAreaSize = 1.0f;
}

ZComponentTavikTouchControls::~ZComponentTavikTouchControls()
{
    // Destroyed while still connected: the dispatcher must not call into the controls' creature.
    Disconnect();
    // A control can outlive this component if something else still holds a ptr to it, so it must
    // not keep pointing at the creature.
    mLeft->SetCreature(nullptr);
    mRight->SetCreature(nullptr);
}

ZMetaData* ZComponentTavikTouchControls::GetMetaData() const
{
    return ::GetMetaData<ZComponentTavikTouchControls>();
}

void ZComponentTavikTouchControls::Reflect(ZMetaData& meta)
{
    using T = ZComponentTavikTouchControls;
    meta.AddBase<ZComponent, T>()
        .AddConstructor<T>()
        .AddProperty("MoveRadius", &T::GetMoveRadius, &T::SetMoveRadius)
        .AddProperty("AntiGravityOffset", &T::GetAntiGravityOffset, &T::SetAntiGravityOffset)
        .AddProperty("SqueezeOffset", &T::GetSqueezeOffset, &T::SetSqueezeOffset)
        .AddProperty("MoveAreaSize", &T::GetMoveAreaSize, &T::SetMoveAreaSize)
        .AddProperty("DownAreaSize", &T::GetDownAreaSize, &T::SetDownAreaSize)
        .AddProperty("ThrowAreaSize", &T::GetThrowAreaSize, &T::SetThrowAreaSize)
        .AddProperty("GrabAreaSize", &T::GetGrabAreaSize, &T::SetGrabAreaSize)
        .AddProperty("JumpAreaSize", &T::GetJumpAreaSize, &T::SetJumpAreaSize);
}

void ZComponentTavikTouchControls::OnStart()
{
    ZComponent::OnStart();
    ZComponentTavik* creature = mOwner ? dynamic_cast<ZComponentTavik*>(mOwner->GetComponent("Tavik")) : nullptr;
    // A missing owner also ends here, because the lookup above then gives null. The code below can
    // therefore use mOwner unchecked.
    if (!creature)
        return;
    // The casts give both entries the common base type that the list needs.
    for (ZTavikInputControl* control : { static_cast<ZTavikInputControl*>(mLeft.get()), static_cast<ZTavikInputControl*>(mRight.get()) })
    {
        control->SetCreature(creature);
        // On a repeated start the creature and the touch are set again, while the check below
        // avoids a second listener.
        control->ClearTouch();
        if (!mConnected)
            ZEventDispatcher::Instance()->AddListener(ptr<ZEventListenerBase>(control));
    }
    // Set after the loop on purpose: setting it inside would leave the right control without its
    // listener.
    mConnected = true;
    // Over the level and its canvases, in the view's design units: each control draws only while a
    // touch is captured.
    if (ZScene* scene = mOwner->GetParentScene())
        scene->AddOverlay(mOwner, this, [this] {
            // The callback captures this component, so the overlay must be gone before the
            // component is. It is registered under the same pointer that Disconnect passes to
            // RemoveOverlay.
            mLeft->Draw();
            mRight->Draw();
        });
}

void ZComponentTavikTouchControls::OnStop()
{
    ZComponent::OnStop();
    Disconnect();
}

// Runs on stop and again on destruction; the flag makes the second call do nothing. The listeners
// are removed even if the owner or its scene is already gone, in which case just the overlay step
// is skipped.
void ZComponentTavikTouchControls::Disconnect()
{
    if (!mConnected)
        return;
    if (ZScene* scene = mOwner ? mOwner->GetParentScene() : nullptr)
        scene->RemoveOverlay(this);
    ZEventDispatcher::Instance()->RemoveListener(ptr<ZEventListenerBase>(mLeft.get()));
    ZEventDispatcher::Instance()->RemoveListener(ptr<ZEventListenerBase>(mRight.get()));
    mConnected = false;
}

// Leaves the creature and the connection as they are, so the controls go on working afterwards.
void ZComponentTavikTouchControls::ResetControls()
{
    for (ZTavikInputControl* control : { static_cast<ZTavikInputControl*>(mLeft.get()), static_cast<ZTavikInputControl*>(mRight.get()) })
    {
        control->ClearTouch();
        control->UpdateLayout();
    }
}

// The move, gravity, squeeze and down sizes belong to the left control, the throw, grab and jump
// sizes to the right one. The setters store the value without laying the control out again;
// ResetControls does that.
float ZComponentTavikTouchControls::GetMoveRadius() const { return mLeft->mMoveRadius; }
void ZComponentTavikTouchControls::SetMoveRadius(float v) { mLeft->mMoveRadius = NotNegative(v); }
float ZComponentTavikTouchControls::GetAntiGravityOffset() const { return mLeft->mAntiGravityOffset; }
void ZComponentTavikTouchControls::SetAntiGravityOffset(float v) { mLeft->mAntiGravityOffset = NotNegative(v); }
float ZComponentTavikTouchControls::GetSqueezeOffset() const { return mLeft->mSqueezeOffset; }
void ZComponentTavikTouchControls::SetSqueezeOffset(float v) { mLeft->mSqueezeOffset = NotNegative(v); }
vec2 ZComponentTavikTouchControls::GetMoveAreaSize() const { return mLeft->mMoveAreaSize; }
// The axes are limited separately: (-1, 4) becomes (0, 4).
void ZComponentTavikTouchControls::SetMoveAreaSize(const vec2& v) { mLeft->mMoveAreaSize = vec2(NotNegative(v.x), NotNegative(v.y)); }
float ZComponentTavikTouchControls::GetDownAreaSize() const { return mLeft->mDownAreaSize; }
void ZComponentTavikTouchControls::SetDownAreaSize(float v) { mLeft->mDownAreaSize = NotNegative(v); }
float ZComponentTavikTouchControls::GetThrowAreaSize() const { return mRight->mThrowAreaSize; }
void ZComponentTavikTouchControls::SetThrowAreaSize(float v) { mRight->mThrowAreaSize = NotNegative(v); }
float ZComponentTavikTouchControls::GetGrabAreaSize() const { return mRight->mGrabAreaSize; }
void ZComponentTavikTouchControls::SetGrabAreaSize(float v) { mRight->mGrabAreaSize = NotNegative(v); }
float ZComponentTavikTouchControls::GetJumpAreaSize() const { return mRight->mJumpAreaSize; }
void ZComponentTavikTouchControls::SetJumpAreaSize(float v) { mRight->mJumpAreaSize = NotNegative(v); }
