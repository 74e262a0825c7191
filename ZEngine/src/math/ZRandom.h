// The engine's one random generator: a 32-bit MT19937 seeded with 5489 on first use and never
// reseeded, so every launch draws the same sequence; and the range draws made from it. Not locked:
// draw from the main thread only.
#pragma once

#include "math/vec2.h"

#include <random>

std::mt19937& GetRandomGenerator();

// The next output as a float in [0, 1] (single precision, so 1 itself can come out).
float RandomUnit();
// A value between a and b in either order, both ends reachable; a == b returns a without drawing.
float RandomInRange(float a, float b);
// The float form on x (drawn first), then on y.
vec2 RandomInRange(const vec2& a, const vec2& b);
