// ZEase: the easing curves. Pure functions from a normalised time t (0 at the start of a motion, 1 at
// its end) to eased progress; nothing is clamped, so values outside 0..1 pass through the formulas.
// ZEaseType names the curves for EaseTo, which the ease action and scripts select them through.
#pragma once

#include <cstdint>

enum class ZEaseType : int32_t
{
    Custom = -1,
    Linear = 0,
    EaseInSine,
    EaseOutSine,
    EaseInOutSine,
    EaseInQuad,
    EaseOutQuad,
    EaseInOutQuad,
    EaseInCubic,
    EaseOutCubic,
    EaseInOutCubic,
    EaseInQuart,
    EaseOutQuart,
    EaseInOutQuart,
    EaseInQuint,
    EaseOutQuint,
    EaseInOutQuint,
    EaseInExpo,
    EaseOutExpo,
    EaseInOutExpo,
    EaseInCirc,
    EaseOutCirc,
    EaseInOutCirc,
    EaseInElastic,
    EaseOutElastic,
    EaseInOutElastic,
    EaseInBack,
    EaseOutBack,
    EaseInOutBack,
    EaseInBounce,
    EaseOutBounce,
    EaseInOutBounce,
};

class ZEase
{
public:
    // The curve `type` at t. `params` may be null: element 0 is the Elastic period (0.3 without a
    // block); for Custom, elements 1, 3, 5 and 7 are the y values of four control points. A value
    // outside the table eases as EaseInOutSine.
    static float EaseTo(float t, ZEaseType type, const float* params);
    static float CustomEase(float t, const float* params);

    static float Linear(float t);
    static float EaseIn(float t, float rate);
    static float EaseOut(float t, float rate);
    static float EaseInOut(float t, float rate);
    static float QuadraticIn(float t);
    static float QuadraticOut(float t);
    static float QuadraticInOut(float t);
    static float BezierAtFunction(float a, float b, float c, float d, float t);

    static float EaseInSine(float t);
    static float EaseOutSine(float t);
    static float EaseInOutSine(float t);
    static float EaseInQuad(float t);
    static float EaseOutQuad(float t);
    static float EaseInOutQuad(float t);
    static float EaseInCubic(float t);
    static float EaseOutCubic(float t);
    static float EaseInOutCubic(float t);
    static float EaseInQuart(float t);
    static float EaseOutQuart(float t);
    static float EaseInOutQuart(float t);
    static float EaseInQuint(float t);
    static float EaseOutQuint(float t);
    static float EaseInOutQuint(float t);
    static float EaseInExpo(float t);
    static float EaseOutExpo(float t);
    static float EaseInOutExpo(float t);
    static float EaseInCirc(float t);
    static float EaseOutCirc(float t);
    static float EaseInOutCirc(float t);
    // A period of 0 is taken as 0.45 by all three Elastic curves.
    static float EaseInElastic(float t, float period);
    static float EaseOutElastic(float t, float period);
    static float EaseInOutElastic(float t, float period);
    static float EaseInBack(float t);
    static float EaseOutBack(float t);
    static float EaseInOutBack(float t);
    static float EaseInBounce(float t);
    static float EaseOutBounce(float t);
    static float EaseInOutBounce(float t);
};
