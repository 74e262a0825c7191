// The colour sum, and the registration of "ZColor" and "ZInterval" with their reflect functions.
#include "core/ZColors.h"

#include "core/RegisterType.h"
#include "core/StringConversions.h"
#include "physics/geometry/ZInterval.h"

namespace
{
float ClampUnit(float value)
{
    if (value > 1.0f)
        return 1.0f;
    if (value <= 0.0f)
        return 0.0f;
    return value;
}

std::string ColorToString(ZColor* color)
{
    return ToString<ZColor>(*color);
}

std::string IntervalToString(ZInterval* interval)
{
    return ToString<ZInterval>(*interval);
}

void ReflectColor(ZMetaData& meta)
{
    meta.AddConstructor<ZColor>()
        .AddConstructor<ZColor, const ZColor&>()
        .AddField("r", &ZColor::r)
        .AddField("g", &ZColor::g)
        .AddField("b", &ZColor::b)
        .AddField("a", &ZColor::a)
        .AddMethod("Set", &ZColor::Set)
        .AddStaticMethod("(cast)", &ColorToString);
}

void ReflectInterval(ZMetaData& meta)
{
    meta.AddConstructor<ZInterval>()
        .AddConstructor<ZInterval, const ZInterval&>()
        .AddField("mMin", &ZInterval::mMin)
        .AddField("mMax", &ZInterval::mMax)
        .AddStaticMethod("(cast)", &IntervalToString);
}

const bool gColorTypesRegistered = [] {
    RegisterType<ZColor>("ZColor", &ReflectColor);
    RegisterType<ZInterval>("ZInterval", &ReflectInterval);
    return true;
}();
} // namespace

ZColor AddClamped(const ZColor& a, const ZColor& b)
{
    return ZColor(ClampUnit(a.r + b.r), ClampUnit(a.g + b.g), ClampUnit(a.b + b.b), ClampUnit(a.a + b.a));
}
