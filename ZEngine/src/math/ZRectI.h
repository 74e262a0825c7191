// ZRectI: an integer rectangle, position and size (viewports, texture regions, atlas cells).
#pragma once

#include "math/vec2i.h"

// Keeps an integer rectangle as a position and a separate size, with public members and setters
// that store whatever they are given. Negative sizes are therefore kept, and code that works on
// edges has to allow for them.
struct ZRectI
{
    vec2i mPosition;
    vec2i mSize;

    constexpr ZRectI() = default;
    constexpr ZRectI(int32_t x, int32_t y, int32_t width, int32_t height) : mPosition(x, y), mSize(width, height) {}

    const vec2i& GetPosition() const { return mPosition; }
    const vec2i& GetSize() const { return mSize; }
    void SetPosition(const vec2i& position) { mPosition = position; }
    void SetSize(const vec2i& size) { mSize = size; }

    int32_t GetX() const { return mPosition.x; }
    int32_t GetY() const { return mPosition.y; }
    int32_t GetWidth() const { return mSize.x; }
    int32_t GetHeight() const { return mSize.y; }
    // Shifts the whole rectangle, since the width is stored apart from the position.
    void SetX(int32_t x) { mPosition.x = x; }
    void SetY(int32_t y) { mPosition.y = y; }
    void SetWidth(int32_t width) { mSize.x = width; }
    void SetHeight(int32_t height) { mSize.y = height; }

    // Exact, unlike ZRectF, whose equality goes through NearlyEqual.
    bool operator==(const ZRectI& o) const { return mPosition == o.mPosition && mSize == o.mSize; }
    bool operator!=(const ZRectI& o) const { return !(*this == o); }
};
