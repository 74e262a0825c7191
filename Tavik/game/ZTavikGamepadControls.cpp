/*
 * Turns pad input actions into calls on the creature component of the same node. OnStart looks the
 * creature up and connects the listener only when it is found. OnInputAction then resolves the
 * weak reference for each event, so nothing happens once the creature is gone. While the node is
 * paused, both updates and actions stop the creature.
 */
#include "game/ZTavikGamepadControls.h"

#include "core/RegisterType.h"
#include "game/ZComponentTavik.h"
#include "platform/ZEventDispatcher.h"
#include "platform/ZEventListeners.h"
#include "scene/ZNode2D.h"

#include <cmath>

namespace
{
const bool sRegistered = [] {
    RegisterType<ZTavikGamepadControls>("ZTavikGamepadControls", &ZTavikGamepadControls::Reflect);
    return true;
}();

// A stick this close to the centre stops the creature.
constexpr float kStickDeadZone = 0.05f;
// The stick pushed further down than this squeezes.
constexpr float kSqueezeStick = -0.5f;
} // namespace

// The callback captures this object without holding it, which is why the destructor has to cut the
// listener off.
ZTavikGamepadControls::ZTavikGamepadControls()
    : mListener(new ZEventListenerInputAction([this](ZInputActionEvent* event) { OnInputAction(event); }, 0))
{
    SetName("TavikGamepadControls");
}

ZTavikGamepadControls::~ZTavikGamepadControls()
{
    // A delivery under way still holds the listener: it may not call into these controls any more.
    mListener->Disconnect();
    // Destroyed while still connected (never stopped): the dispatcher must not keep calling into it.
    if (mConnected)
        ZEventDispatcher::Instance()->RemoveListener(ptr<ZEventListenerBase>(mListener.get()));
}

ZMetaData* ZTavikGamepadControls::GetMetaData() const
{
    return ::GetMetaData<ZTavikGamepadControls>();
}

void ZTavikGamepadControls::Reflect(ZMetaData& meta)
{
    meta.AddBase<ZComponent, ZTavikGamepadControls>().AddConstructor<ZTavikGamepadControls>();
}

void ZTavikGamepadControls::OnStart()
{
    ZComponent::OnStart();
    // A component of another type under that name casts to null, and the controls then stay
    // unconnected.
    ZComponentTavik* creature = mOwner ? dynamic_cast<ZComponentTavik*>(mOwner->GetComponent("Tavik")) : nullptr;
    if (!creature)
        return;
    mCreature = creature;
    // mConnected keeps a second start without a stop between them from adding the listener twice.
    if (!mConnected)
    {
        ZEventDispatcher::Instance()->AddListener(ptr<ZEventListenerBase>(mListener.get()));
        mConnected = true;
    }
}

void ZTavikGamepadControls::OnStop()
{
    ZComponent::OnStop();
    ZEventDispatcher::Instance()->RemoveListener(ptr<ZEventListenerBase>(mListener.get()));
    mConnected = false;
}

void ZTavikGamepadControls::OnUpdate(float /*dt*/)
{
    ZComponentTavik* const creature = mCreature.Get();
    // Done here as well as in OnInputAction, so a rolling creature stops on pause even when no pad
    // action arrives.
    if (creature && mOwner && mOwner->IsPaused())
        creature->StopMoving();
}

void ZTavikGamepadControls::OnInputAction(ZInputActionEvent* event)
{
    ZComponentTavik* const creature = mCreature.Get();
    if (!creature || !event)
        return;
    if (mOwner && mOwner->IsPaused())
    {
        creature->StopMoving();
        return;
    }
    const std::string& action = event->mAction;
    const bool pressed = event->mBool;
    if (action == "pad_left" || action == "pad_right")
    {
        if (pressed)
            creature->StartMoving(action == "pad_left" ? -1.0f : 1.0f);
        else
            creature->StopMoving();
    }
    else if (action == "pad_down")
    {
        creature->SetSqueezeEnabled(pressed);
    }
    else if (action == "pad_axis_x")
    {
        // The signed stick value is passed on, so 0.5 asks for half of what pad_right sends.
        // Values from -0.05 to 0.05 stop.
        if (std::fabs(event->mFloat) > kStickDeadZone)
            creature->StartMoving(event->mFloat);
        else
            creature->StopMoving();
    }
    else if (action == "pad_axis_y")
    {
        creature->SetSqueezeEnabled(event->mFloat < kSqueezeStick);
    }
    else if (action == "pad_jump")
    {
        if (pressed)
            creature->Jump(creature->GetJumpDirection());
    }
    else if (action == "pad_grab")
    {
        // Released, the wave lets go only when it caught nothing: a held body stays until the
        // next press.
        if (!creature->IsGrabWaveEnabled())
        {
            // With the wave off, a release is ignored and only a press switches it on.
            if (pressed)
                creature->SetGrabWaveEnabled(true);
        }
        else if (pressed || creature->GetWaveBodies().empty())
        {
            creature->SetGrabWaveEnabled(false);
        }
    }
    else if (action == "pad_throw")
    {
        // A throw needs a running wave that holds at least one body; otherwise the press does
        // nothing.
        if (pressed && creature->IsGrabWaveEnabled() && !creature->GetWaveBodies().empty())
            creature->ThrowConnectedBodies();
    }
}
