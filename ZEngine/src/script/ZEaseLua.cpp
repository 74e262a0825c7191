/*
 * Gives scripts the easing curves as static functions, with an enumeration to choose one by
 * number. Most curves are bound directly. The two that take a parameter block go through
 * ParamBlock, which turns an optional Lua table into the raw pointer that the engine functions
 * expect.
 */
#include "script/ZEaseLua.h"

#include "animation/actions/ZEase.h"
#include "script/ZLuaBindType.h"
#include "script/ZLuaClass.h"

#include <optional>
#include <vector>

namespace
{
const bool sBound = ZLuaBindType<ZEase>(&RegisterEaseLua);

// A parameter block from a script: nil is no block; a table of numbers is one, padded with zeros to the
// eight elements the Custom curve reads, so a short table never reads past its end.
struct ParamBlock
{
    // nil leaves mValues empty. A table {0.5, 1} becomes 0.5, 1 and six zeros, an empty table
    // becomes eight zeros, and a table of ten numbers keeps all ten.
    explicit ParamBlock(const std::optional<std::vector<float>>& values)
    {
        if (!values)
            return;
        mValues = *values;
        if (mValues.size() < 8)
            mValues.resize(8, 0.0f);
    }
    // Null stands for "no block" and occurs only for nil, because any table given has been padded
    // to at least eight elements. The pointer leads into mValues, so it is valid only as long as
    // this object.
    const float* Get() const { return mValues.empty() ? nullptr : mValues.data(); }

    std::vector<float> mValues;
};
} // namespace

void RegisterEaseLua(ZLuaState* state)
{
    if (!state)
        return;
    lua_State* L = state->GetLuaState();
    // After Linear the values run in threes, In, Out and InOut for each curve family: Quad is 4,
    // 5, 6 and Back is 25, 26, 27. Custom stands outside the run at -1. The numbers reach EaseTo
    // as ZEaseType, so they must stay equal to that enumeration.
    ZLuaSetEnum(L, "ZEaseType",
                {{"Custom", -1},         {"Linear", 0},          {"EaseInSine", 1},        {"EaseOutSine", 2},
                 {"EaseInOutSine", 3},   {"EaseInQuad", 4},      {"EaseOutQuad", 5},       {"EaseInOutQuad", 6},
                 {"EaseInCubic", 7},     {"EaseOutCubic", 8},    {"EaseInOutCubic", 9},    {"EaseInQuart", 10},
                 {"EaseOutQuart", 11},   {"EaseInOutQuart", 12}, {"EaseInQuint", 13},      {"EaseOutQuint", 14},
                 {"EaseInOutQuint", 15}, {"EaseInExpo", 16},     {"EaseOutExpo", 17},      {"EaseInOutExpo", 18},
                 {"EaseInCirc", 19},     {"EaseOutCirc", 20},    {"EaseInOutCirc", 21},    {"EaseInElastic", 22},
                 {"EaseOutElastic", 23}, {"EaseInOutElastic", 24}, {"EaseInBack", 25},     {"EaseOutBack", 26},
                 {"EaseInOutBack", 27},  {"EaseInBounce", 28},   {"EaseOutBounce", 29},    {"EaseInOutBounce", 30}});

    ZLuaClass<ZEase>(L, "ZEase")
        .Static("EaseIn", &ZEase::EaseIn)
        .Static("EaseOut", &ZEase::EaseOut)
        .Static("EaseInOut", &ZEase::EaseInOut)
        .Static("BezierAtFunction", &ZEase::BezierAtFunction)
        .Static("QuadraticIn", &ZEase::QuadraticIn)
        .Static("QuadraticOut", &ZEase::QuadraticOut)
        .Static("QuadraticInOut", &ZEase::QuadraticInOut)
        .Static("EaseTo",
                [](float t, ZEaseType type, std::optional<std::vector<float>> params) {
                    // The temporary ParamBlock lives until the end of the full expression, so its
                    // pointer holds for the whole call. Storing the result of Get() in a variable
                    // first would leave it dangling.
                    return ZEase::EaseTo(t, type, ParamBlock(params).Get());
                })
        .Static("Linear", &ZEase::Linear)
        .Static("EaseInSine", &ZEase::EaseInSine)
        .Static("EaseOutSine", &ZEase::EaseOutSine)
        .Static("EaseInOutSine", &ZEase::EaseInOutSine)
        .Static("EaseInQuad", &ZEase::EaseInQuad)
        .Static("EaseOutQuad", &ZEase::EaseOutQuad)
        .Static("EaseInOutQuad", &ZEase::EaseInOutQuad)
        .Static("EaseInCubic", &ZEase::EaseInCubic)
        .Static("EaseOutCubic", &ZEase::EaseOutCubic)
        .Static("EaseInOutCubic", &ZEase::EaseInOutCubic)
        .Static("EaseInQuart", &ZEase::EaseInQuart)
        .Static("EaseOutQuart", &ZEase::EaseOutQuart)
        .Static("EaseInOutQuart", &ZEase::EaseInOutQuart)
        .Static("EaseInQuint", &ZEase::EaseInQuint)
        .Static("EaseOutQuint", &ZEase::EaseOutQuint)
        .Static("EaseInOutQuint", &ZEase::EaseInOutQuint)
        .Static("EaseInExpo", &ZEase::EaseInExpo)
        .Static("EaseOutExpo", &ZEase::EaseOutExpo)
        .Static("EaseInOutExpo", &ZEase::EaseInOutExpo)
        .Static("EaseInCirc", &ZEase::EaseInCirc)
        .Static("EaseOutCirc", &ZEase::EaseOutCirc)
        .Static("EaseInOutCirc", &ZEase::EaseInOutCirc)
        .Static("EaseInElastic", &ZEase::EaseInElastic)
        .Static("EaseOutElastic", &ZEase::EaseOutElastic)
        .Static("EaseInOutElastic", &ZEase::EaseInOutElastic)
        .Static("EaseInBack", &ZEase::EaseInBack)
        .Static("EaseOutBack", &ZEase::EaseOutBack)
        .Static("EaseInOutBack", &ZEase::EaseInOutBack)
        .Static("EaseInBounce", &ZEase::EaseInBounce)
        .Static("EaseOutBounce", &ZEase::EaseOutBounce)
        .Static("EaseInOutBounce", &ZEase::EaseInOutBounce)
        .Static("CustomEase", [](float t, std::optional<std::vector<float>> params) {
            // Uses the same padding and the same temporary lifetime as EaseTo, so nil arrives as a
            // null pointer here too.
            return ZEase::CustomEase(t, ParamBlock(params).Get());
        });
}
