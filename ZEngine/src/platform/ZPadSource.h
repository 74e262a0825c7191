// Where game-controller state comes from: one pad with the inputs the action map binds.
// A backend opens its device lazily in its first Update, never from a static initialiser.
#pragma once

#include <cstdint>

// Pad inputs by their input-map numbers. Sticks give -1..1 (y positive upward), buttons 0 or 1.
enum class ZPadInput : int32_t
{
    LeftStickX = 0,
    LeftStickY = 1,
    ButtonLeft = 46,
    ButtonRight = 47,
    ButtonUp = 48,
    ButtonDown = 49,
    ButtonA = 50,
    ButtonB = 51,
    ButtonX = 52,
    ButtonY = 53,
    ButtonHome = 60,
};

class ZPadSource
{
public:
    virtual ~ZPadSource() = default;

    // Reads the device's current state; called once per frame before the values are compared.
    virtual void Update() = 0;
    // A pad is attached and usable.
    virtual bool IsAvailable() const = 0;
    virtual bool GetBool(ZPadInput input) const = 0;
    virtual float GetFloat(ZPadInput input) const = 0;

    // The platform's own pad backend, made by the factory the platform shell sets from a static initialiser;
    // null while none is set.
    static ZPadSource* CreateDefault();
    static void SetDefaultFactory(ZPadSource* (*factory)());
};
