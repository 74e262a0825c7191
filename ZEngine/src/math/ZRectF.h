// ZRectF: a float rectangle, position and size. Edge operations treat the position as the corner with
// the smaller coordinates; the minus-height accessors serve rectangles that hang down from their position.
#pragma once

#include "math/vec2.h"

struct ZRectI;
struct ZMargins;

struct ZRectF
{
    vec2 mPosition;
    vec2 mSize;

    constexpr ZRectF() = default;
    constexpr ZRectF(float x, float y, float width, float height) : mPosition(x, y), mSize(width, height) {}
    constexpr ZRectF(const vec2& position, const vec2& size) : mPosition(position), mSize(size) {}
    explicit ZRectF(const ZRectI& rect);

    // Position (x0, y0), size (x1 - x0, y1 - y0); negative sizes are kept.
    static ZRectF FromCorners(float x0, float y0, float x1, float y1);

    const vec2& Position() const { return mPosition; }
    const vec2& Size() const { return mSize; }
    void SetPosition(const vec2& position) { mPosition = position; }
    void SetSize(const vec2& size) { mSize = size; }
    float GetWidth() const { return mSize.x; }
    float GetHeight() const { return mSize.y; }
    void SetWidth(float width) { mSize.x = width; }
    void SetHeight(float height) { mSize.y = height; }

    float GetLeft() const { return mPosition.x; }
    float GetRight() const { return mPosition.x + mSize.x; }
    float GetY() const { return mPosition.y; }
    float GetYMinusHeight() const { return mPosition.y - mSize.y; }
    vec2 GetMin() const { return mPosition; }
    vec2 GetMaxXMinY() const { return { mPosition.x + mSize.x, mPosition.y }; }
    vec2 GetXYMinusHeight() const { return { mPosition.x, mPosition.y - mSize.y }; }

    // Edges inclusive, negative sizes accepted; a rectangle of zero width or height contains nothing.
    bool Contains(const vec2& p) const;
    // The overlap; rectangles that only touch give a zero-width (or zero-height) rectangle at the
    // shared edge, disjoint ones the zero rectangle.
    ZRectF Intersection(const ZRectF& other) const;
    ZRectF Union(const ZRectF& other) const;
    // Grown by the margins on each side.
    ZRectF Expand(const ZMargins& m) const;

    // NearlyEqual on x, y, width and height.
    bool operator==(const ZRectF& o) const;
    bool operator!=(const ZRectF& o) const { return !(*this == o); }
};
