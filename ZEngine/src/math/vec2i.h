// vec2i: the integer 2D vector of texture sizes, viewports, window and screen sizes. A plain value.
#pragma once

#include <cstdint>

struct vec2i
{
    int32_t x = 0;
    int32_t y = 0;

    constexpr vec2i() = default;
    constexpr explicit vec2i(int32_t v) : x(v), y(v) {}
    constexpr vec2i(int32_t x_, int32_t y_) : x(x_), y(y_) {}

    void Set(int32_t x_, int32_t y_)
    {
        x = x_;
        y = y_;
    }

    bool operator==(const vec2i& o) const { return x == o.x && y == o.y; }
    bool operator!=(const vec2i& o) const { return !(*this == o); }
};
