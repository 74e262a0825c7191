// ZColor: an RGBA colour of four floats, r, g, b, a in that order; not clamped when stored.
#pragma once

struct ZColor
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    // Opaque black.
    constexpr ZColor() = default;
    constexpr ZColor(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    void Set(float r_, float g_, float b_, float a_)
    {
        r = r_;
        g = g_;
        b = b_;
        a = a_;
    }

    // Each channel scaled and clamped to [0, 1].
    ZColor operator*(float f) const;
    // Relative per-channel comparison (see RelativelyEqual).
    bool operator==(const ZColor& o) const;
    bool operator!=(const ZColor& o) const { return !(*this == o); }
};
