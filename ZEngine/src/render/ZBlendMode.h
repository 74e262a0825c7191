// How a draw combines with what is already in the frame; stored as a signed 32-bit value.
#pragma once

#include <cstdint>

enum class ZBlendMode : int32_t
{
    NoBlend = 0,
    Normal = 1,
    Premultiplied = 2,
    Additive = 3,
    Multiply = 4,
    Darken = 5,
    Lighten = 6,
    Overlay = 7,
};
