// The SDL2 game-controller backend of the pad source. The controller subsystem is started and the
// first attached controller opened at the first Update, never earlier; a controller plugged in
// later is opened then, and a removed one is closed (hot-plug). Stick values inside a small dead
// zone read as 0.
#pragma once

#include "platform/ZPadSource.h"

#include <SDL.h>

class ZSDLGameController : public ZPadSource
{
public:
    // |value| at or below this reads as 0 (out of 1).
    static constexpr float kDeadZone = 0.15f;

    ZSDLGameController() = default;
    ~ZSDLGameController() override;

    void Update() override;
    bool IsAvailable() const override;
    bool GetBool(ZPadInput input) const override;
    float GetFloat(ZPadInput input) const override;

    // SDL device events from the shell's event pump: open on add, close on removal.
    void OnDeviceAdded(int deviceIndex);
    void OnDeviceRemoved(SDL_JoystickID instance);

    // Raw SDL axis value (-32768..32767) to -1..1 with the dead zone; y is flipped by the caller.
    static float AxisValue(Sint16 raw);

private:
    void OpenFirst();

    bool mStarted = false;
    bool mSubsystem = false;
    SDL_GameController* mController = nullptr;
};

// The backend the pad listener uses, once created (null before the first update).
ZSDLGameController* GetSDLGameController();
