/*
 * Defines the shared constants and the conversion from vec2i, which the header only
 * forward-declares.
 */
#include "math/vec2.h"

#include "math/vec2i.h"

vec2::vec2(const vec2i& v) : x(static_cast<float>(v.x)), y(static_cast<float>(v.y)) {}

const vec2 vec2::Zero(0.0f, 0.0f);
const vec2 vec2::One(1.0f, 1.0f);
