// ZBezierCurve: a node holding a piecewise cubic Bezier path through its points, open or closed, in
// the node's local coordinates. It caches a polyline approximation, rebuilt lazily after a change,
// answers distance, normal and closest-point queries on it, and draws it as thin lines. Each rebuild
// emits mChangedSignal (the line render component redraws its ribbon from it).
#pragma once

#include "core/ZSignal.h"
#include "scene/ZBezierCurvePoint.h"
#include "scene/ZNode2D.h"

#include <vector>

class ZBezierCurve : public ZNode2D
{
public:
    ZBezierCurve() = default;
    ~ZBezierCurve() override;
    ZMetaData* GetMetaData() const override;

    void DrawDebug() override;
    void AfterDeserialize() override;
    void Draw() override;

    // Direct access: changing the list through it marks nothing dirty and sets no owners.
    ZBezierCurvePoints& GetPoints() { return mPoints; }
    // Appends a copy owned by this curve.
    void AddPoint(const ZBezierCurvePoint& point);

    // The current samples; never rebuilds.
    const std::vector<vec2>& GetApproximation() const { return mApproximation; }
    void UpdateApproximation();
    void MarkDirty() { mDirty = true; }
    bool IsDirty() const { return mDirty; }
    float GetLength() const { return mLength; }

    int GetQuality() const { return mQuality; }
    // Kept within 1..100.
    void SetQuality(int quality);
    bool IsClosed() const { return mClosed; }
    void SetClosed(bool closed);

    // The exact point at curve parameter t (segment floor(t), at t - floor(t)); no cache.
    vec2 GetBezierPositionAt(float t) const;
    // Along the polyline, extended straight beyond both ends.
    vec2 GetPositionAt(float distance);
    // The unit left normal of the polyline at a distance.
    vec2 GetNormalAt(float distance);
    vec2 GetClosestPoint(const vec2& p);

    static void Reflect(ZMetaData& meta);

    ZSignal mChangedSignal;

private:
    // The last point, or the first for a closed curve.
    vec2 GetEndPoint() const;

    ZBezierCurvePoints mPoints;
    std::vector<vec2> mApproximation;
    // -1 until the first rebuild.
    float mLength = -1.0f;
    int mQuality = 20;
    // Unit vector out of the path's start (from the second sample to the first), zero when they coincide.
    vec2 mStartDirection;
    // Unit vector out of the path's end (from the second-last sample to the last).
    vec2 mEndDirection;
    bool mDirty = true;
    bool mClosed = false;
};
