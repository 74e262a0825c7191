#include "math/ZRandom.h"

#include <algorithm>

std::mt19937& GetRandomGenerator()
{
    // Constructed on first use, so code run by other static initialisers may draw from it.
    static std::mt19937 generator(5489u);
    return generator;
}

float RandomUnit()
{
    return static_cast<float>(GetRandomGenerator()()) * (1.0f / 4294967296.0f);
}

float RandomInRange(float a, float b)
{
    if (a == b)
        return a;
    const float lo = std::min(a, b);
    const float hi = std::max(a, b);
    return lo + (hi - lo) * RandomUnit();
}

vec2 RandomInRange(const vec2& a, const vec2& b)
{
    const float x = RandomInRange(a.x, b.x);
    const float y = RandomInRange(a.y, b.y);
    return vec2(x, y);
}
