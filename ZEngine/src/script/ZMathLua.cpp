#include "script/ZMathLua.h"

#include "core/ZFrameClock.h"
#include "script/ZLuaClass.h"

#include <cstdint>

namespace
{
// Scripts have always converted with this value, one unit in the last place below the float nearest
// to pi; the product is formed before the division.
constexpr float kScriptPi = 3.1415925f;

struct ZMath
{
};

struct ZPreciseTimer
{
    int64_t mStart = 0;

    void Start() { mStart = ZFrameClock::SteadyNanoseconds(); }
    float GetElapsedSeconds() const
    {
        const int64_t microseconds = (ZFrameClock::SteadyNanoseconds() - mStart) / 1000;
        const float seconds = static_cast<float>(microseconds) / 1000000.0f;
        return seconds > 0.0f ? seconds : 0.0f;
    }
};
} // namespace

void RegisterMathUtilitiesLua(ZLuaState* state)
{
    if (!state)
        return;
    lua_State* L = state->GetLuaState();
    ZLuaClass<ZMath>(L, "ZMath")
        .Constructors<ZLuaCtor<>>()
        .Static("DegreesToRadians", [](float x) { return (x * kScriptPi) / 180.0f; })
        .Static("RadiansToDegrees", [](float x) { return (x * 180.0f) / kScriptPi; })
        .Static("CentimetersToInches", [](float x) { return x * 0.39370078f; })
        .Static("InchesToCentimeters", [](float x) { return x * 2.54f; });
    ZLuaClass<ZPreciseTimer>(L, "ZPreciseTimer")
        .Constructors<ZLuaCtor<>>()
        .Method("Start", &ZPreciseTimer::Start)
        .Method("GetElapsedSeconds", &ZPreciseTimer::GetElapsedSeconds);
}
