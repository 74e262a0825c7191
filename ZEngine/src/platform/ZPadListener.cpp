/*
 * Connects the pad to the event dispatcher. The constructor feeds the binding table into the input
 * map and registers itself as the listener; each Update then polls the source through the map,
 * which calls back into OnUserButtonBool and OnUserButtonFloat. Both pass through Deliver, which
 * builds a named event and dispatches it. The stick callback also keeps the latest X and Y and a
 * latch that limits stick navigation to one direction per deflection. Handled events stop further
 * actions on the same input.
 */
#include "platform/ZPadListener.h"

#include "platform/ZEventDispatcher.h"
#include "platform/ZInputActionEvent.h"

#include <cmath>

ZPadListener* gPadListener = nullptr;

namespace
{
// One row ties an action number and its event name to a pad input. Several rows may share an
// input: ButtonA drives "confirm" first, then "pad_jump" if "confirm" was not handled.
struct ActionBinding
{
    int32_t mAction;
    const char* mName;
    ZPadInput mInput;
    bool mIsBool;
};

// In ascending action number: the order of the bindings, hence of the callbacks for one input.
const ActionBinding kBindings[PAD_ACTION_COUNT] = {
    {PAD_ACTION_UP, "up", ZPadInput::ButtonUp, true},
    {PAD_ACTION_DOWN, "down", ZPadInput::ButtonDown, true},
    {PAD_ACTION_LEFT, "left", ZPadInput::ButtonLeft, true},
    {PAD_ACTION_RIGHT, "right", ZPadInput::ButtonRight, true},
    {PAD_ACTION_CONFIRM, "confirm", ZPadInput::ButtonA, true},
    {PAD_ACTION_BACK, "back", ZPadInput::ButtonHome, true},
    {PAD_ACTION_BACK_UI, "back_ui", ZPadInput::ButtonB, true},
    {PAD_ACTION_AXIS_X, "axis_x", ZPadInput::LeftStickX, false},
    {PAD_ACTION_AXIS_Y, "axis_y", ZPadInput::LeftStickY, false},
    {PAD_ACTION_PAD_LEFT, "pad_left", ZPadInput::ButtonLeft, true},
    {PAD_ACTION_PAD_RIGHT, "pad_right", ZPadInput::ButtonRight, true},
    {PAD_ACTION_PAD_DOWN, "pad_down", ZPadInput::ButtonDown, true},
    {PAD_ACTION_PAD_JUMP, "pad_jump", ZPadInput::ButtonA, true},
    {PAD_ACTION_PAD_GRAB, "pad_grab", ZPadInput::ButtonX, true},
    {PAD_ACTION_PAD_THROW, "pad_throw", ZPadInput::ButtonY, true},
    {PAD_ACTION_PAD_AXIS_X, "pad_axis_x", ZPadInput::LeftStickX, false},
    {PAD_ACTION_PAD_AXIS_Y, "pad_axis_y", ZPadInput::LeftStickY, false},
};

// The gap between the two limits is hysteresis: a stick trembling around 0.8 cannot send a
// direction repeatedly, since it must first fall below 0.3.
constexpr float kDirectionThreshold = 0.8f;
constexpr float kRearmRadius = 0.3f;
} // namespace

const std::map<int32_t, std::string>& GetPadActionNames()
{
    // Built from kBindings during the first call and kept for the rest of the run, so callers may
    // hold the reference.
    static const std::map<int32_t, std::string> names = [] {
        std::map<int32_t, std::string> result;
        for (const ActionBinding& binding : kBindings)
            result[binding.mAction] = binding.mName;
        return result;
    }();
    return names;
}

ZPadListener::ZPadListener()
{
    for (const ActionBinding& binding : kBindings)
    {
        if (binding.mIsBool)
            mMap.MapBool(binding.mAction, binding.mInput);
        else
            mMap.MapFloat(binding.mAction, binding.mInput);
    }
    // The map keeps a plain pointer to this object; as the map is a member, it does not outlive
    // its listener.
    mMap.AddListener(this);
}

ZPadListener::~ZPadListener()
{
    // A listener made directly, without Create, is not the global one and must leave that pointer
    // alone.
    if (gPadListener == this)
        gPadListener = nullptr;
}

ZPadListener* ZPadListener::Create()
{
    if (!gPadListener)
        gPadListener = new ZPadListener();
    return gPadListener;
}

void ZPadListener::SetSource(ZPadSource* source)
{
    // Ownership stays with the caller, so the source must outlive its use here. Passing null makes
    // the next Update ask for the default backend again.
    mSource = source;
}

void ZPadListener::Update()
{
    if (!mSource)
    {
        mOwnedSource.reset(ZPadSource::CreateDefault());
        mSource = mOwnedSource.get();
        // With no backend available mSource stays null, so creation is tried again on the next
        // update.
        if (!mSource)
            return;
    }
    mMap.Update(*mSource);
}

bool ZPadListener::IsPadAvailable() const
{
    return mSource && mSource->IsAvailable();
}

// Builds a button or axis event, depending on isBool, and dispatches it; the other pair of values
// is ignored. The result is true when a receiver handled the event, the opposite of what the map
// expects, hence the negation in the callbacks.
bool ZPadListener::Deliver(int32_t action, bool isBool, bool value, bool previous, float floatValue,
                           float floatPrevious)
{
    const auto& names = GetPadActionNames();
    auto found = names.find(action);
    const std::string name = found == names.end() ? std::string() : found->second;
    ZInputActionEvent event = isBool ? ZInputActionEvent::Button(name, value, previous)
                                     : ZInputActionEvent::Axis(name, floatValue, floatPrevious);
    // The event lives on the stack and its handled mark is read right after, so receivers must not
    // keep the pointer.
    ZEventDispatcher::Instance()->Dispatch(&event);
    return event.IsHandled();
}

bool ZPadListener::OnUserButtonBool(int32_t action, bool oldValue, bool newValue)
{
    return !Deliver(action, true, newValue, oldValue, 0.0f, 0.0f);
}

// Handles one stick axis at a time: it first tries to send a direction, then checks whether the
// latch can be released, then delivers the axis value itself. X going from 0 to 0.9 sends "right",
// then "axis_x" with 0.9 and previous 0, and then "pad_axis_x" from the map's next binding, as
// long as nothing is handled.
bool ZPadListener::OnUserButtonFloat(int32_t action, float oldValue, float newValue)
{
    bool directionSent = false;
    bool directionHandled = false;
    auto sendDirection = [&](int32_t axis, int32_t positive, int32_t negative) {
        // Both latch fields are set and cleared together, so one sent direction blocks both axes.
        // After "right", pushing Y to 0.9 sends no "up" until the stick has returned to the
        // centre.
        if ((mLastDirectionAxis != PAD_ACTION_COUNT && mLastDirectionAxis != axis) ||
            mLastDirection != PAD_ACTION_COUNT)
            return;
        int32_t direction = PAD_ACTION_COUNT;
        // The comparison is strict: exactly 0.8 sends nothing. Y is positive upward, so a positive
        // value picks "up" for Y and "right" for X.
        if (newValue > kDirectionThreshold)
            direction = positive;
        else if (newValue < -kDirectionThreshold)
            direction = negative;
        if (direction == PAD_ACTION_COUNT)
            return;
        // The latch is set before dispatching, so it already holds while receivers run.
        mLastDirection = direction;
        mLastDirectionAxis = axis;
        directionSent = true;
        directionHandled = Deliver(direction, true, true, false, 0.0f, 0.0f);
    };

    if (action == PAD_ACTION_AXIS_Y)
    {
        mStickY = newValue;
        sendDirection(PAD_ACTION_AXIS_Y, PAD_ACTION_UP, PAD_ACTION_DOWN);
    }
    else if (action == PAD_ACTION_AXIS_X)
    {
        mStickX = newValue;
        sendDirection(PAD_ACTION_AXIS_X, PAD_ACTION_RIGHT, PAD_ACTION_LEFT);
    }
    // Uses the distance from the centre over both axes, not the changed axis alone. X 0.2 with Y
    // 0.1 gives about 0.22 and releases the latch; X 0.2 with Y 0.9 gives about 0.92 and keeps it.
    if (std::sqrt(mStickX * mStickX + mStickY * mStickY) < kRearmRadius)
    {
        mLastDirection = PAD_ACTION_COUNT;
        mLastDirectionAxis = PAD_ACTION_COUNT;
    }
    // A handled direction swallows the axis change too: neither this axis event nor the "pad_axis"
    // action bound to the same stick input follows.
    if (directionSent && directionHandled)
        return false;
    return !Deliver(action, false, false, false, newValue, oldValue);
}

bool IsPadConnected()
{
    return gPadListener && gPadListener->IsPadAvailable();
}
