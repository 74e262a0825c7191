// ZHRangeBar: a horizontal slider over [Min, Max]. The thumb, SliderWidth wide and placed by its centre,
// follows Value; dragging it sets Value to the precision's number of decimals.
#pragma once

#include "widgets/ZWidget.h"

#include <functional>

class ZHRangeBar : public ZWidget
{
public:
    ZHRangeBar();
    ZMetaData* GetMetaData() const override;
    static void Reflect(ZMetaData& meta);

    void OnResize(vec2& newSize) override;
    // Never marks an event handled.
    void OnMouseEvent(ZMouseEvent* event) override;

    void SetMin(float value);
    float GetMin() const { return mMin; }
    void SetMax(float value);
    float GetMax() const { return mMax; }
    void SetSliderWidth(float value);
    float GetSliderWidth() const { return mSliderWidth; }
    // Clamped to [Min, Max].
    void SetValue(float value);
    float GetValue() const { return mValue; }
    // Clamps Value, places the thumb for a bar of the given width and tells the callback.
    void UpdateThumb(float width);
    ZWidget* GetThumb() const { return mThumb; }
    bool IsGrabbing() const { return mGrabbing; }

    // Decimals a drag keeps; below 1 a drag gives whole numbers.
    int32_t mPrecision = 1;
    std::function<void(ZHRangeBar*)> mOnValueChanged;

private:
    float mMin = 0.0f;
    float mMax = 0.0f;
    float mSliderWidth = 0.0f;
    float mValue = 0.0f;
    bool mGrabbing = false;
    // A child: the node tree holds it.
    ZWidget* mThumb = nullptr;
};
