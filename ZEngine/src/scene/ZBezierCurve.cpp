// The Bezier curve node and its point type: reflection, the cached polyline and the queries on it.
#include "scene/ZBezierCurve.h"

#include "core/DequeTypes.h"
#include "core/RegisterType.h"
#include "core/Value.h"
#include "math/vec4.h"
#include "render/ZRender.h"

#include <cmath>

namespace
{
// The lambda runs once during static initialisation, so the three types are registered before main
// code asks for their metadata; the bool only gives its result a place.
const bool sRegistered = [] {
    RegisterType<ZBezierCurvePoint>("ZBezierCurvePoint", &ZBezierCurvePoint::Reflect);
    RegisterType<ZBezierCurvePoints>("deque<ZBezierCurvePoint>", &ReflectDeque<ZBezierCurvePoint>);
    RegisterType<ZBezierCurve>("ZBezierCurve", &ZBezierCurve::Reflect);
    return true;
}();

vec4 ToVec4(const ZColor& c)
{
    return vec4(c.r, c.g, c.b, c.a);
}
} // namespace

// ---- ZBezierCurvePoint ----

ZBezierCurvePoint::ZBezierCurvePoint(const vec2& position, const vec2& controlA, const vec2& controlB, bool symmetric)
    : mPosition(position), mControlA(controlA), mControlB(controlB), mSymmetric(symmetric)
{
}

// Both handles go through the stored setters. Symmetric can use the ordinary one: a default point
// is already symmetric, so reading true returns early, and reading false changes no handle.
void ZBezierCurvePoint::Reflect(ZMetaData& meta)
{
    using P = ZBezierCurvePoint;
    meta.AddConstructor<P>()
        .AddConstructor<P, const P&>()
        .AddProperty("Position", &P::GetPosition, &P::SetPosition)
        .AddProperty("ControlA", &P::GetControlA, &P::SetStoredControlA)
        .AddProperty("ControlB", &P::GetControlB, &P::SetStoredControlB)
        .AddProperty("Symmetric", &P::IsSymmetric, &P::SetSymmetric);
}

// A point has no owner until AddPoint or AfterDeserialize gives it one, so a free-standing point
// can be edited without a curve to notify.
void ZBezierCurvePoint::MarkOwnerDirty()
{
    if (mOwner)
        mOwner->MarkDirty();
}

void ZBezierCurvePoint::SetPosition(const vec2& position)
{
    mPosition = position;
    MarkOwnerDirty();
}

// The other handle is written straight to its field rather than through SetControlB, which would
// mirror back and recurse without end. With symmetry on, (3, 1) here stores (-3, -1) in ControlB.
void ZBezierCurvePoint::SetControlA(const vec2& control)
{
    mControlA = control;
    if (mSymmetric)
        mControlB = -control;
    MarkOwnerDirty();
}

void ZBezierCurvePoint::SetControlB(const vec2& control)
{
    mControlB = control;
    if (mSymmetric)
        mControlA = -control;
    MarkOwnerDirty();
}

void ZBezierCurvePoint::SetStoredControlA(const vec2& control)
{
    mControlA = control;
    MarkOwnerDirty();
}

void ZBezierCurvePoint::SetStoredControlB(const vec2& control)
{
    mControlB = control;
    MarkOwnerDirty();
}

// ControlA wins when symmetry is switched on and the old ControlB is lost. Only that case alters
// the shape, so switching off needs no rebuild.
void ZBezierCurvePoint::SetSymmetric(bool symmetric)
{
    if (symmetric == mSymmetric)
        return;
    mSymmetric = symmetric;
    if (symmetric)
    {
        mControlB = -mControlA;
        MarkOwnerDirty();
    }
}

// ---- ZBezierCurve ----

ZBezierCurve::~ZBezierCurve()
{
    // Components subscribed to the signal leave while it still exists.
    if (mComponents)
        ZNode2D::RemoveAllComponents();
    mChangedSignal.Clear();
}

ZMetaData* ZBezierCurve::GetMetaData() const
{
    return ::GetMetaData<ZBezierCurve>();
}

// mPoints is reflected as a bare field, so a loaded list bypasses AddPoint; AfterDeserialize then
// does what AddPoint would have done for each point.
void ZBezierCurve::Reflect(ZMetaData& meta)
{
    using C = ZBezierCurve;
    meta.AddBase<ZNode2D, C>()
        .AddConstructor<C>()
        .AddProperty("Quality", &C::GetQuality, &C::SetQuality)
        .AddProperty("Closed", &C::IsClosed, &C::SetClosed)
        .AddField("mPoints", &C::mPoints, { "Hidden" })
        .AddMethod("AfterDeserialize", &C::AfterDeserialize, { "AfterDeserialize" });
}

void ZBezierCurve::AddPoint(const ZBezierCurvePoint& point)
{
    mPoints.push_back(point);
    // The owner is set on the stored copy, replacing whatever owner was copied along with the
    // argument; the argument itself keeps its own.
    mPoints.back().SetOwner(this);
    mDirty = true;
}

void ZBezierCurve::SetQuality(int quality)
{
    // Quality is the number of parameter steps per segment, and the lower bound keeps 1 / mQuality
    // finite. Clamping before the comparison means that asking for 150 when 100 is already set
    // triggers no rebuild.
    const int clamped = quality > 100 ? 100 : quality < 1 ? 1 : quality;
    if (clamped == mQuality)
        return;
    mQuality = clamped;
    mDirty = true;
}

void ZBezierCurve::SetClosed(bool closed)
{
    if (closed == mClosed)
        return;
    mClosed = closed;
    mDirty = true;
}

void ZBezierCurve::AfterDeserialize()
{
    ZNode2D::AfterDeserialize();
    if (mPoints.empty())
        return;
    for (ZBezierCurvePoint& point : mPoints)
        point.SetOwner(this);
    mDirty = true;
}

// Needs at least one point, since front and back of an empty deque are undefined; callers check
// for that first.
vec2 ZBezierCurve::GetEndPoint() const
{
    return mClosed ? mPoints.front().GetPosition() : mPoints.back().GetPosition();
}

// For three points on an open curve, t = 1.25 lies a quarter of the way from point 1 to point 2,
// and any t from 2 on gives point 2. On a closed curve t from 2 to 3 runs from point 2 back to
// point 0.
vec2 ZBezierCurve::GetBezierPositionAt(float t) const
{
    const int n = static_cast<int>(mPoints.size());
    if (n == 0)
        return vec2();
    // Stays a float until it has been compared with n, because converting a value outside the
    // range of int is undefined.
    const float floored = std::floor(t);
    // Written as a negation so that NaN is turned away together with negative parameters.
    if (!(floored >= 0.0f))
        return vec2();
    // Parameters past the path all evaluate to its end point.
    const int c = floored >= static_cast<float>(n) ? n : static_cast<int>(floored);
    int d = 0;
    if (!mClosed)
    {
        if (c >= n - 1)
            return mPoints.back().GetPosition();
        d = c + 1;
    }
    else
    {
        if (c >= n)
            return mPoints.front().GetPosition();
        d = (c + 1) % n;
    }
    // From here u is within 0..1. The segment leaves its first point along ControlA and arrives at
    // the next along ControlB, both turned from offsets into positions.
    const float u = t - static_cast<float>(c);
    const ZBezierCurvePoint& from = mPoints[static_cast<size_t>(c)];
    const ZBezierCurvePoint& to = mPoints[static_cast<size_t>(d)];
    const vec2 p0 = from.GetPosition();
    const vec2 p1 = p0 + from.GetControlA();
    const vec2 p3 = to.GetPosition();
    const vec2 p2 = p3 + to.GetControlB();
    // De Casteljau's scheme: three interpolations, then two, then one. With one coordinate at 0,
    // 2, 4, 8 and u = 0.5 it gives 1, 3, 6, then 2, 4.5, and finally 3.25.
    const vec2 a = p0 + (p1 - p0) * u;
    const vec2 b = p1 + (p2 - p1) * u;
    const vec2 cc = p2 + (p3 - p2) * u;
    const vec2 dd = a + (b - a) * u;
    const vec2 e = b + (cc - b) * u;
    return dd + (e - dd) * u;
}

// Rebuilds the samples, the length and both end directions together. With fewer than two points it
// leaves them all untouched and the curve dirty, so a later call tries again.
void ZBezierCurve::UpdateApproximation()
{
    if (!mDirty || mPoints.size() < 2)
        return;
    mApproximation.clear();
    mLength = 0.0f;
    mApproximation.push_back(mPoints.front().GetPosition());
    mApproximation.reserve(100);

    const float step = 1.0f / static_cast<float>(mQuality);
    // A sample is kept only when it lies at least one step from the last kept one, in local units:
    // 0.05 at quality 20. Distance is measured from the last kept sample, so slow stretches still
    // add up to a new one.
    const float stepSq = step * step;
    const int n = static_cast<int>(mPoints.size());
    // The path ends at n - 1 when open and at n when closed, and the loop runs on for about one
    // more unit. Summed steps may miss the end by rounding, but every parameter beyond it
    // evaluates to the exact end point.
    const float limit = static_cast<float>(mClosed ? n + 1 : n);
    vec2 last = mApproximation.back();
    float s = 0.0f;
    float h = 0.0f;
    bool lastKept = false;
    do
    {
        // Far along a very long curve the step no longer changes s; stop rather than loop for ever.
        const float next = s + step;
        if (next == s)
            break;
        s = next;
        const vec2 q = GetBezierPositionAt(s);
        h = (q - last).LengthSq();
        lastKept = h >= stepSq;
        if (lastKept)
        {
            mApproximation.push_back(q);
            mLength += std::sqrt(h);
            last = q;
        }
    } while (s <= limit);
    // The end point enters at the first parameter that reaches it; it is appended here only when it
    // lay too close to the sample before. A second copy would leave a zero-length last segment: no
    // end direction, no straight extension past the end and a ribbon pinched to nothing there.
    const vec2 end = GetEndPoint();
    const vec2& back = mApproximation.back();
    if (!lastKept && (back.x != end.x || back.y != end.y))
    {
        mApproximation.push_back(end);
        mLength += std::sqrt(h);
    }

    const size_t m = mApproximation.size();
    // All points at one place leave a single sample and no directions.
    mStartDirection = m > 1 ? (mApproximation[0] - mApproximation[1]).Normalize() : vec2();
    mEndDirection = m > 1 ? (mApproximation[m - 1] - mApproximation[m - 2]).Normalize() : vec2();
    // Cleared before the signal goes out, so that a handler querying this curve gets the fresh
    // samples instead of starting another rebuild.
    mDirty = false;
    mChangedSignal.Emit(MakeHolder(this));
}

vec2 ZBezierCurve::GetPositionAt(float distance)
{
    UpdateApproximation();
    if (mPoints.empty())
        return vec2();
    // The start direction points away from the path, so a distance of -2 lands two units before
    // the first point.
    if (distance <= 0.0f)
        return mPoints.front().GetPosition() + mStartDirection * -distance;
    // A closed curve does not wrap round: past its full length the position runs straight on from
    // the first point.
    if (distance >= mLength)
        return GetEndPoint() + mEndDirection * (distance - mLength);
    if (mApproximation.size() < 2)
        return vec2();
    float r = distance;
    for (size_t i = 1; i < mApproximation.size(); ++i)
    {
        const vec2& a = mApproximation[i - 1];
        const vec2& b = mApproximation[i];
        const vec2 d = b - a;
        r -= d.Length();
        // r is now zero or negative, the amount by which b overshoots the distance. With segments
        // 3 and 4 long and distance 5, r goes 2, then -2, giving the place two units before b.
        if (r <= 0.0f)
            return b + d.Normalize() * r;
    }
    return vec2();
}

vec2 ZBezierCurve::GetNormalAt(float distance)
{
    UpdateApproximation();
    if (mPoints.empty())
        return vec2();
    if (distance <= 0.0f)
    {
        // The start direction faces backwards, so it is negated first; otherwise the normal would
        // flip sides at distance 0. Turning (x, y) into (-y, x) makes the forward direction (1, 0)
        // yield (0, 1).
        const vec2 forward = -mStartDirection;
        return vec2(-forward.y, forward.x);
    }
    if (distance >= mLength)
        return vec2(-mEndDirection.y, mEndDirection.x);
    if (mApproximation.size() < 2)
        return vec2();
    float r = distance;
    for (size_t i = 1; i < mApproximation.size(); ++i)
    {
        const vec2 d = mApproximation[i] - mApproximation[i - 1];
        const float length = d.Length();
        r -= length;
        if (r <= 0.0f)
            return length > 0.0f ? vec2(-d.y, d.x) / length : vec2();
    }
    return vec2();
}

// Projects p onto each polyline segment and keeps the nearest result; on a tie the earlier segment
// wins. Without samples p itself comes back. Both p and the result are in the curve's local
// coordinates.
vec2 ZBezierCurve::GetClosestPoint(const vec2& p)
{
    UpdateApproximation();
    if (mApproximation.empty())
        return p;
    vec2 best = mApproximation[0];
    float bestDistance = (p - best).LengthSq();
    for (size_t i = 1; i < mApproximation.size(); ++i)
    {
        const vec2& a = mApproximation[i - 1];
        const vec2 d = mApproximation[i] - a;
        const float lengthSq = d.LengthSq();
        // A zero length would divide by zero below, and its single place is already covered as the
        // end of the previous segment or the first sample.
        if (lengthSq <= 0.0f)
            continue;
        float t = (p - a).Dot(d) / lengthSq;
        // Clamping keeps the candidate on the segment: from (0, 0) to (10, 0), p = (12, 3) gives t
        // = 1.2, cut to 1, hence (10, 0).
        t = t < 0.0f ? 0.0f : t > 1.0f ? 1.0f : t;
        const vec2 candidate = a + d * t;
        const float distance = (p - candidate).LengthSq();
        if (distance < bestDistance)
        {
            bestDistance = distance;
            best = candidate;
        }
    }
    return best;
}

void ZBezierCurve::Draw()
{
    UpdateApproximation();
    // Also protects the unsigned m - 1 below, which would wrap round for an empty polyline.
    if (mApproximation.empty())
        return;
    gRender.SetBlendMode(mBlendMode);
    gRender.PushState(ZRenderState::Model);
    gRender.SetMatrix(ZMatrixType::Model, mWorldMatrix);
    const vec4 color = ToVec4(GetColor());
    const size_t m = mApproximation.size();
    const size_t lines = mClosed ? m : m - 1;
    for (size_t i = 0; i < lines; ++i)
        gRender.DrawLine(mApproximation[i], mApproximation[(i + 1) % m], color);
    gRender.PopState(ZRenderState::Model);
}

// Draws faint straight chords between the points first, then the polyline in black over them. It
// leaves the blend mode as it finds it, unlike Draw.
void ZBezierCurve::DrawDebug()
{
    UpdateApproximation();
    if (mPoints.empty())
        return;
    gRender.PushState(ZRenderState::Model);
    gRender.SetMatrix(ZMatrixType::Model, mWorldMatrix);
    const size_t n = mPoints.size();
    const size_t chords = mClosed ? n : n - 1;
    const vec4 chordColor(0.0f, 0.0f, 0.0f, 0.3f);
    for (size_t i = 0; i < chords; ++i)
        gRender.DrawLine(mPoints[i].GetPosition(), mPoints[(i + 1) % n].GetPosition(), chordColor);
    const size_t m = mApproximation.size();
    if (m > 0 && (mClosed || m > 1))
    {
        const vec4 black(0.0f, 0.0f, 0.0f, 1.0f);
        const size_t last = mClosed ? m : m - 1;
        for (size_t i = 1; i <= last; ++i)
            gRender.DrawLine(mApproximation[i - 1], mApproximation[i % m], black);
    }
    gRender.PopState(ZRenderState::Model);
}
