// ZMargins: four side distances, left, top, right, bottom (rectangles grow by them with Expand).
#pragma once

struct ZMargins
{
    float mLeft;
    float mTop;
    float mRight;
    float mBottom;

    constexpr ZMargins(float left, float top, float right, float bottom)
        : mLeft(left), mTop(top), mRight(right), mBottom(bottom)
    {
    }

    float GetLeft() const { return mLeft; }
    float GetTop() const { return mTop; }
    float GetRight() const { return mRight; }
    float GetBottom() const { return mBottom; }
};
