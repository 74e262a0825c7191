// The named colour constants and the clamped colour sum used by colour channels, tint actions and
// Delaunay nodes.
#pragma once

#include "math/ZColor.h"

namespace ZColors
{
inline constexpr ZColor Black(0.0f, 0.0f, 0.0f, 1.0f);
inline constexpr ZColor Blue(0.0f, 0.0f, 1.0f, 1.0f);
inline constexpr ZColor Green(0.0f, 1.0f, 0.0f, 1.0f);
inline constexpr ZColor Cyan(0.0f, 1.0f, 1.0f, 1.0f);
inline constexpr ZColor Red(1.0f, 0.0f, 0.0f, 1.0f);
inline constexpr ZColor Magenta(1.0f, 0.0f, 1.0f, 1.0f);
inline constexpr ZColor Yellow(1.0f, 1.0f, 0.0f, 1.0f);
inline constexpr ZColor Orange(1.0f, 0.647f, 0.0f, 1.0f);
inline constexpr ZColor White(1.0f, 1.0f, 1.0f, 1.0f);
inline constexpr ZColor Grey(0.5f, 0.5f, 0.5f, 1.0f);
inline constexpr ZColor Transparent(0.0f, 0.0f, 0.0f, 0.0f);
} // namespace ZColors

// The component-wise sum, each of r, g, b, a limited to [0, 1] (a sum of 0 or less gives 0).
ZColor AddClamped(const ZColor& a, const ZColor& b);
