// Game controllers as named input actions: one pad, an input map with the 17 action bindings, and
// the turning of every change into a ZInputActionEvent for the dispatcher. A deflection of the left
// stick past 0.8 also sends one "up", "down", "left" or "right"; the next can only follow after the
// stick came back within 0.3 of the centre.
#pragma once

#include "platform/ZPadInputMap.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

enum ZPadAction : int32_t
{
    PAD_ACTION_UP = 0,
    PAD_ACTION_DOWN = 1,
    PAD_ACTION_LEFT = 2,
    PAD_ACTION_RIGHT = 3,
    PAD_ACTION_CONFIRM = 4,
    PAD_ACTION_BACK = 5,
    PAD_ACTION_BACK_UI = 6,
    PAD_ACTION_AXIS_X = 7,
    PAD_ACTION_AXIS_Y = 8,
    PAD_ACTION_PAD_LEFT = 9,
    PAD_ACTION_PAD_RIGHT = 10,
    PAD_ACTION_PAD_DOWN = 11,
    PAD_ACTION_PAD_JUMP = 12,
    PAD_ACTION_PAD_GRAB = 13,
    PAD_ACTION_PAD_THROW = 14,
    PAD_ACTION_PAD_AXIS_X = 15,
    PAD_ACTION_PAD_AXIS_Y = 16,
    // One past the last action: "no direction".
    PAD_ACTION_COUNT = 17,
};

// Action number -> name, filled before the program starts.
const std::map<int32_t, std::string>& GetPadActionNames();

class ZPadListener : public ZPadMapListener
{
public:
    // Makes the 17 bindings; opens no device.
    ZPadListener();
    ~ZPadListener() override;

    // The one listener, kept in gPadListener; created by the platform object at start-up.
    static ZPadListener* Create();

    bool OnUserButtonBool(int32_t action, bool oldValue, bool newValue) override;
    bool OnUserButtonFloat(int32_t action, float oldValue, float newValue) override;
    int32_t GetPriority() const override { return 0; }

    // Once per frame before the application update. Without a source yet, the platform's default
    // backend is created here, at the first update.
    void Update();
    // Borrowed; replaces the current source (tests install a scripted one).
    void SetSource(ZPadSource* source);
    bool IsPadAvailable() const;

    int32_t GetLastDirection() const { return mLastDirection; }

private:
    bool Deliver(int32_t action, bool isBool, bool value, bool previous, float floatValue, float floatPrevious);

    int32_t mLastDirection = PAD_ACTION_COUNT;
    int32_t mLastDirectionAxis = PAD_ACTION_COUNT;
    float mStickX = 0.0f;
    float mStickY = 0.0f;
    ZPadInputMap mMap;
    ZPadSource* mSource = nullptr;
    std::unique_ptr<ZPadSource> mOwnedSource;
};

extern ZPadListener* gPadListener;

// For scripts ("IsPadConnected"): false without a listener, else whether its pad is available.
bool IsPadConnected();
