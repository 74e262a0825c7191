/*
 * Polls one SDL game controller and answers button and stick queries from it. Update drives
 * everything: its first call starts the subsystem and publishes the object through sController,
 * and later calls refresh the state and replace a lost controller. Device events reach the same
 * handle between updates, so each path checks mController before it opens or closes anything.
 */
#include "ZSDLGameController.h"

#include <algorithm>
#include <cmath>

namespace
{
ZSDLGameController* sController = nullptr;

SDL_GameControllerButton ButtonOf(ZPadInput input)
{
    switch (input)
    {
    case ZPadInput::ButtonUp: return SDL_CONTROLLER_BUTTON_DPAD_UP;
    case ZPadInput::ButtonDown: return SDL_CONTROLLER_BUTTON_DPAD_DOWN;
    case ZPadInput::ButtonLeft: return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
    case ZPadInput::ButtonRight: return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
    case ZPadInput::ButtonA: return SDL_CONTROLLER_BUTTON_A;
    case ZPadInput::ButtonB: return SDL_CONTROLLER_BUTTON_B;
    case ZPadInput::ButtonX: return SDL_CONTROLLER_BUTTON_X;
    case ZPadInput::ButtonY: return SDL_CONTROLLER_BUTTON_Y;
    case ZPadInput::ButtonHome: return SDL_CONTROLLER_BUTTON_GUIDE;
    default: return SDL_CONTROLLER_BUTTON_INVALID;
    }
}

ZPadSource* MakeDefaultPadSource()
{
    return new ZSDLGameController();
}

const bool sDefaultFactorySet = [] {
    ZPadSource::SetDefaultFactory(&MakeDefaultPadSource);
    return true;
}();
} // namespace

ZSDLGameController* GetSDLGameController()
{
    return sController;
}

ZSDLGameController::~ZSDLGameController()
{
    // The controller is closed while its subsystem still runs. The global pointer is cleared only
    // if it still names this object, as a newer one may have taken it over.
    if (mController)
        SDL_GameControllerClose(mController);
    if (mSubsystem)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (sController == this)
        sController = nullptr;
}

void ZSDLGameController::Update()
{
    if (!mStarted)
    {
        // Set before the attempt, so a failed start is not retried at every update.
        mStarted = true;
        sController = this;
        mSubsystem = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        if (mSubsystem)
            OpenFirst();
    }
    if (!mSubsystem)
        return;
    SDL_GameControllerUpdate();
    // A controller can vanish without its removal event having been handled; closing it here lets
    // OpenFirst look for another in the same update.
    if (mController && !SDL_GameControllerGetAttached(mController))
    {
        SDL_GameControllerClose(mController);
        mController = nullptr;
    }
    if (!mController)
        OpenFirst();
}

void ZSDLGameController::OpenFirst()
{
    // A controller that fails to open leaves mController null, so the search goes on to the next
    // index.
    for (int index = 0; index < SDL_NumJoysticks() && !mController; ++index)
        if (SDL_IsGameController(index))
            mController = SDL_GameControllerOpen(index);
}

void ZSDLGameController::OnDeviceAdded(int deviceIndex)
{
    // Ignoring additions while a controller is held also keeps one that OpenFirst already took
    // from being opened twice.
    if (mSubsystem && !mController && SDL_IsGameController(deviceIndex))
        mController = SDL_GameControllerOpen(deviceIndex);
}

void ZSDLGameController::OnDeviceRemoved(SDL_JoystickID instance)
{
    if (!mController)
        return;
    // Removal events carry an instance id, not the device index used for additions, so it is
    // compared with the id of the open controller.
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(mController)) != instance)
        return;
    SDL_GameControllerClose(mController);
    mController = nullptr;
    OpenFirst();
}

bool ZSDLGameController::IsAvailable() const
{
    return mController && SDL_GameControllerGetAttached(mController);
}

bool ZSDLGameController::GetBool(ZPadInput input) const
{
    const SDL_GameControllerButton button = ButtonOf(input);
    if (!mController || button == SDL_CONTROLLER_BUTTON_INVALID)
        return false;
    return SDL_GameControllerGetButton(mController, button) != 0;
}

float ZSDLGameController::AxisValue(Sint16 raw)
{
    // Dividing -32768 by 32767 falls just below -1, hence the clamp. Values past the dead zone are
    // not rescaled: raw 4915 reads as 0, 4916 as about 0.15.
    const float value = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    return std::fabs(value) <= kDeadZone ? 0.0f : value;
}

float ZSDLGameController::GetFloat(ZPadInput input) const
{
    if (!mController)
        return 0.0f;
    if (input == ZPadInput::LeftStickX)
        return AxisValue(SDL_GameControllerGetAxis(mController, SDL_CONTROLLER_AXIS_LEFTX));
    // SDL's y points down; the pad's stick y is positive upward.
    if (input == ZPadInput::LeftStickY)
        return -AxisValue(SDL_GameControllerGetAxis(mController, SDL_CONTROLLER_AXIS_LEFTY));
    return 0.0f;
}
