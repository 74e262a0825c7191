// ZBezierCurvePoint: one point of a Bezier curve with its two handles, relative to the point. A plain
// value; its setters mark the owning curve's polyline dirty.
#pragma once

#include "math/vec2.h"

#include <deque>

class ZBezierCurve;
class ZMetaData;

class ZBezierCurvePoint
{
public:
    ZBezierCurvePoint() = default;
    ZBezierCurvePoint(const ZBezierCurvePoint&) = default;
    ZBezierCurvePoint& operator=(const ZBezierCurvePoint&) = default;
    explicit ZBezierCurvePoint(const vec2& position, const vec2& controlA = vec2(), const vec2& controlB = vec2(),
                               bool symmetric = true);

    const vec2& GetPosition() const { return mPosition; }
    void SetPosition(const vec2& position);
    // While symmetric, setting one handle sets the other to its negation.
    const vec2& GetControlA() const { return mControlA; }
    void SetControlA(const vec2& control);
    const vec2& GetControlB() const { return mControlB; }
    void SetControlB(const vec2& control);
    bool IsSymmetric() const { return mSymmetric; }
    // Switching on makes ControlB the negation of ControlA; switching off changes nothing else.
    void SetSymmetric(bool symmetric);

    // What object JSON reads and writes: the handles exactly as stored, so that a point whose handles
    // are not negations of each other comes back unchanged whatever the order of its members.
    void SetStoredControlA(const vec2& control);
    void SetStoredControlB(const vec2& control);

    ZBezierCurve* GetOwner() const { return mOwner; }
    void SetOwner(ZBezierCurve* owner) { mOwner = owner; }

    static void Reflect(ZMetaData& meta);

private:
    void MarkOwnerDirty();

    // Borrowed; copies of the point keep it.
    ZBezierCurve* mOwner = nullptr;
    vec2 mPosition;
    vec2 mControlA;
    vec2 mControlB;
    bool mSymmetric = true;
};

using ZBezierCurvePoints = std::deque<ZBezierCurvePoint>;
