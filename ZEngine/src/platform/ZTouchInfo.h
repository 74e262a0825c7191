// The record of one live touch. Locations are window pixels with y pointing up: a platform
// position (x, y) is stored as (x, H - y), H being the window height in pixels.
#pragma once

#include "core/ZObject.h"
#include "math/vec2.h"

#include <cstdint>

class ZTouchInfo : public ZObject
{
public:
    ZTouchInfo() = default;

    int32_t GetID() const { return mId; }
    const vec2& GetLocation() const { return mLocation; }
    const vec2& GetPreviousLocation() const { return mPreviousLocation; }
    const vec2& GetStartLocation() const { return mStartLocation; }
    vec2 GetDelta() const { return vec2(mLocation.x - mPreviousLocation.x, mLocation.y - mPreviousLocation.y); }
    bool IsStarted() const { return mStarted; }
    float GetForce() const { return mForce; }
    float GetMaxForce() const { return mMaxForce; }

    // One platform update: (x, y) is the reported position (y down); windowHeight is H.
    void Update(int32_t slot, float x, float y, float windowHeight, float force, float maxForce);

    int32_t mId = 0;
    bool mStarted = false;
    vec2 mStartLocation{0.0f, 0.0f};
    vec2 mLocation{0.0f, 0.0f};
    vec2 mPreviousLocation{0.0f, 0.0f};
    float mForce = 0.0f;
    float mMaxForce = 0.0f;
};
