#include "physics/ZCollision.h"

#include "math/ZBoundingBox.h"
#include "physics/ZBody.h"
#include "physics/ZParticle.h"
#include "physics/ZPhysicsWorld.h"
#include "scene/ZPolygonInterface.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

namespace
{
bool SameBits(const vec2& a, const vec2& b)
{
    return std::memcmp(&a, &b, sizeof(vec2)) == 0;
}

// The least and greatest of point.Dot(axis) over the points (FLT_MAX and -FLT_MAX when there are none;
// a NaN never wins), one point after the other from `first`. Inlined into the axis loop, where a box's
// four points are projected for every axis.
[[gnu::always_inline]] inline void ProjectFrom(const std::vector<vec2>& points, size_t first, const vec2& axis,
                                               float& low, float& high)
{
    for (size_t k = first; k < points.size(); ++k)
    {
        const float d = points[k].Dot(axis);
        low = d < low ? d : low;
        high = d > high ? d : high;
    }
}

#if defined(__SSE2__)
// The same extents for many points, four at once: every product and sum is the one Dot computes, and
// MINPS / MAXPS pick exactly as the comparisons of ProjectFrom, so the extents come out the same (two
// equal zeros of opposite sign aside, which no use of the extents can tell apart).
void ProjectWide(const std::vector<vec2>& points, const vec2& axis, float& low, float& high)
{
    static_assert(sizeof(vec2) == 2 * sizeof(float), "points are read as packed pairs of floats");
    const size_t n = points.size();
    const __m128 ax = _mm_set1_ps(axis.x);
    const __m128 ay = _mm_set1_ps(axis.y);
    __m128 lows = _mm_set1_ps(FLT_MAX);
    __m128 highs = _mm_set1_ps(-FLT_MAX);
    size_t k = 0;
    for (; k + 4 <= n; k += 4)
    {
        const __m128 first = _mm_loadu_ps(&points[k].x);
        const __m128 second = _mm_loadu_ps(&points[k + 2].x);
        const __m128 xs = _mm_shuffle_ps(first, second, _MM_SHUFFLE(2, 0, 2, 0));
        const __m128 ys = _mm_shuffle_ps(first, second, _MM_SHUFFLE(3, 1, 3, 1));
        const __m128 d = _mm_add_ps(_mm_mul_ps(xs, ax), _mm_mul_ps(ys, ay));
        // d < low ? d : low, and d > high ? d : high, lane by lane.
        lows = _mm_min_ps(d, lows);
        highs = _mm_max_ps(d, highs);
    }
    alignas(16) float lanes[4];
    low = FLT_MAX;
    high = -FLT_MAX;
    _mm_store_ps(lanes, lows);
    for (float d : lanes)
        low = d < low ? d : low;
    _mm_store_ps(lanes, highs);
    for (float d : lanes)
        high = d > high ? d : high;
    ProjectFrom(points, k, axis, low, high);
}
#endif

[[gnu::always_inline]] inline void Project(const std::vector<vec2>& points, const vec2& axis, float& low, float& high)
{
#if defined(__SSE2__)
    // A box's four points are quicker one by one.
    if (points.size() >= 8)
    {
        ProjectWide(points, axis, low, high);
        return;
    }
#endif
    low = FLT_MAX;
    high = -FLT_MAX;
    ProjectFrom(points, 0, axis, low, high);
}

// A convex part's points, shifted by the body's offset, read once per part pair into the part's cache
// (sized to the part, so a part of any size fits). The axes, the part's own extents along them and
// the mean point are rebuilt only when a point read differs from the cached one.
class PartView
{
public:
    PartView(ZBody* body, const ZConvexPart& part, const vec2& offset, ZConvexPartCache& cache)
        : body(body), mPart(part), mCache(cache)
    {
        const size_t n = part.mIndices.size();
        bool changed = !cache.mValid || cache.mPoints.size() != n;
        cache.mPoints.resize(n);
        vec2* cached = cache.mPoints.data();
        for (size_t k = 0; k < n; ++k)
        {
            const vec2 point = Particle(k)->mPosition + offset;
            changed |= !SameBits(point, cached[k]);
            cached[k] = point;
        }
        if (changed)
            Rebuild();
    }
    PartView(const PartView&) = delete;
    PartView& operator=(const PartView&) = delete;

    size_t Count() const { return mCache.mPoints.size(); }
    ZParticle* Particle(size_t k) const { return body->mParticles[static_cast<size_t>(mPart.mIndices[k])]; }
    const vec2& Point(size_t k) const { return mCache.mPoints[k]; }
    const std::vector<vec2>& Points() const { return mCache.mPoints; }
    const std::vector<ZConvexPartCache::Axis>& Axes() const { return mCache.mAxes; }
    const vec2& Mean() const { return mCache.mMean; }

    ZBody* body;

private:
    void Rebuild()
    {
        const std::vector<vec2>& points = mCache.mPoints;
        const size_t n = points.size();
        mCache.mAxes.clear();
        for (size_t k = 0; k < n; ++k)
        {
            const vec2 edge = points[k + 1 < n ? k + 1 : 0] - points[k];
            const float length = edge.Length();
            // A zero-length edge has no normal: it is no axis (testing it would read as separated).
            if (!(length > 0.0f))
                continue;
            ZConvexPartCache::Axis axis;
            axis.mEdge = k;
            axis.mNormal = vec2(-edge.y, edge.x) / length;
            Project(points, axis.mNormal, axis.mLow, axis.mHigh);
            mCache.mAxes.push_back(axis);
        }
        vec2 sum;
        for (const vec2& point : points)
            sum += point;
        mCache.mMean = sum / static_cast<float>(n);
        mCache.mValid = true;
    }

    const ZConvexPart& mPart;
    ZConvexPartCache& mCache;
};

// Of the reference part's edges parallel to the axis of least overlap (a box has two), the one facing
// the incident part: the edge the incident part touches. Returns its first point's index.
size_t FacingEdge(const PartView& reference, const vec2& normal, const vec2& centre, size_t recorded)
{
    size_t best = recorded;
    float farthest = -FLT_MAX;
    const size_t n = reference.Count();
    for (const ZConvexPartCache::Axis& axis : reference.Axes())
    {
        if (std::fabs(axis.mNormal.Dot(normal)) < 0.9999f)
            continue;
        const vec2 middle = (reference.Point(axis.mEdge) + reference.Point(axis.mEdge + 1 < n ? axis.mEdge + 1 : 0)) * 0.5f;
        const float along = (middle - centre).Dot(normal);
        if (along > farthest)
        {
            farthest = along;
            best = axis.mEdge;
        }
    }
    return best;
}

bool CollideConvexParts(const PartView& p, const PartView& q, ZContact& contact, uint64_t& axes)
{
    contact.mBodyA = p.body;
    contact.mBodyB = q.body;
    contact.mDepth = FLT_MAX;
    // The axis of least overlap so far; its edge's particles are looked up once it is known.
    const ZConvexPartCache::Axis* best = nullptr;
    bool edgeOfP = false;

    const PartView* owners[2] = { &p, &q };
    for (int side = 0; side < 2; ++side)
    {
        const PartView& owner = *owners[side];
        const PartView& other = *owners[1 - side];
        for (const ZConvexPartCache::Axis& axis : owner.Axes())
        {
            ++axes;
            // The owner's own extent comes from its cache; only the other part is projected.
            float minP, maxP, minQ, maxQ;
            if (side == 0)
            {
                minP = axis.mLow;
                maxP = axis.mHigh;
                Project(other.Points(), axis.mNormal, minQ, maxQ);
            }
            else
            {
                Project(other.Points(), axis.mNormal, minP, maxP);
                minQ = axis.mLow;
                maxQ = axis.mHigh;
            }
            // Both sides are worked out and one is picked, without a branch.
            const float below = minQ - maxP;
            const float above = minP - maxQ;
            const float gap = minP <= minQ ? below : above;
            if (gap >= 0.0f)
            {
                contact.mNoCollision = true;
                return false;
            }
            // Equal depths keep the earlier axis.
            if (std::fabs(gap) < contact.mDepth)
            {
                contact.mDepth = std::fabs(gap);
                contact.mNormal = axis.mNormal;
                best = &axis;
                edgeOfP = side == 0;
            }
        }
    }
    if (!best)
    {
        contact.mNoCollision = true;
        return false;
    }
    // Body B owns the reference edge, body A the incident vertex.
    const PartView& incident = edgeOfP ? q : p;
    const PartView& reference = edgeOfP ? p : q;
    contact.mBodyA = incident.body;
    contact.mBodyB = reference.body;
    const vec2 centreA = incident.Mean();
    const vec2 centreB = reference.Mean();
    if (contact.mNormal.Dot(centreA - centreB) < 0.0f)
        contact.mNormal = -contact.mNormal;
    // The edge touched is the facing one of the parallel pair (the axis is the same for both).
    const size_t face = FacingEdge(reference, contact.mNormal, centreB, best->mEdge);
    const size_t faceEnd = face + 1 < reference.Count() ? face + 1 : 0;
    contact.mEdgeParticle1 = reference.Particle(face);
    contact.mEdgeParticle2 = reference.Particle(faceEnd);

    float deepest = FLT_MAX;
    for (size_t k = 0; k < incident.Count(); ++k)
    {
        const vec2& point = incident.Point(k);
        const float d = (point - centreB).Dot(contact.mNormal);
        if (d < deepest)
        {
            deepest = d;
            contact.mVertexParticle = incident.Particle(k);
            contact.mPoint = point;
        }
    }
    contact.mNoCollision = false;
    return true;
}

bool BoxesOverlap(const ZBoundingBox& a, const vec2& offsetA, const ZBoundingBox& b, const vec2& offsetB)
{
    return ZBoundingBox(a.mMin + offsetA, a.mMax + offsetA).Overlaps(ZBoundingBox(b.mMin + offsetB, b.mMax + offsetB));
}
} // namespace

bool CollideBodiesWithOffsets(ZBody* a, const vec2* offsetA, ZBody* b, const vec2* offsetB, std::vector<ZContact>& out)
{
    out.clear();
    const vec2 shiftA = offsetA ? *offsetA : vec2();
    const vec2 shiftB = offsetB ? *offsetB : vec2();
    uint64_t partPairs = 0;
    uint64_t axes = 0;
    // One working contact for every part pair; a colliding pair appends a copy.
    ZContact contact;
    // A body tested against itself reads its parts twice, perhaps at two offsets: its second reading
    // goes to a cache of its own.
    ZConvexPartCache selfCache;
    for (const ZConvexPart& partA : a->mConvexParts)
    {
        if (partA.mIndices.empty())
            continue;
        for (const ZConvexPart& partB : b->mConvexParts)
        {
            if (partB.mIndices.empty() || !BoxesOverlap(partA.mBox, shiftA, partB.mBox, shiftB))
                continue;
            const PartView viewA(a, partA, shiftA, partA.mCache);
            const PartView viewB(b, partB, shiftB, a == b ? selfCache : partB.mCache);
            ++partPairs;
            if (CollideConvexParts(viewA, viewB, contact, axes))
                out.push_back(contact);
        }
    }
    if (ZPhysicsWorld* world = a->GetWorld())
    {
        world->GetCounters().mPartPairs += partPairs;
        world->GetCounters().mAxes += axes;
    }
    return !out.empty();
}

bool CollideBodies(ZBody* a, ZBody* b, std::vector<ZContact>& out)
{
    return CollideBodiesWithOffsets(a, nullptr, b, nullptr, out);
}

namespace
{
// A part's points in world space with their box. The buffers are sized to the part, so a part of any
// size fits (no fixed scratch to overrun).
void ToWorld(const std::vector<vec2>& points, const mat4x4& m, std::vector<vec2>& out, ZBoundingBox& box)
{
    out.resize(points.size());
    for (size_t k = 0; k < points.size(); ++k)
    {
        const vec2& p = points[k];
        out[k] = vec2(m.m[12] + p.x * m.m[0] + p.y * m.m[4], m.m[13] + p.x * m.m[1] + p.y * m.m[5]);
        box = k == 0 ? ZBoundingBox(out[k], out[k]) : box;
        box.Expand(out[k]);
    }
}

void ProjectPoints(const std::vector<vec2>& points, const vec2& axis, float& low, float& high)
{
    low = FLT_MAX;
    high = -FLT_MAX;
    for (const vec2& p : points)
    {
        const float d = p.Dot(axis);
        low = std::min(low, d);
        high = std::max(high, d);
    }
}

vec2 Centroid(const std::vector<vec2>& points)
{
    vec2 sum;
    for (const vec2& p : points)
        sum += p;
    return points.empty() ? sum : sum / static_cast<float>(points.size());
}

bool SeparatingAxisTest(const std::vector<vec2>& p, const std::vector<vec2>& q, ZConvexCollisionInfo& info)
{
    info.IsNull = true;
    float depth = FLT_MAX;
    vec2 normal;
    bool ownerIsQ = false;
    bool found = false;
    const std::vector<vec2>* lists[2] = { &p, &q };
    for (int side = 0; side < 2; ++side)
    {
        const std::vector<vec2>& owner = *lists[side];
        for (size_t k = 0; k < owner.size(); ++k)
        {
            const vec2& cur = owner[k];
            const vec2& next = owner[(k + 1) % owner.size()];
            const vec2 axis = vec2(cur.y - next.y, next.x - cur.x).Normalize();
            float minP, maxP, minQ, maxQ;
            ProjectPoints(p, axis, minP, maxP);
            ProjectPoints(q, axis, minQ, maxQ);
            const float gap = minP < minQ ? minQ - maxP : minP - maxQ;
            if (gap >= 0.0f)
                return false;
            if (std::fabs(gap) < depth)
            {
                depth = std::fabs(gap);
                normal = axis;
                ownerIsQ = side == 1;
                found = true;
            }
        }
    }
    if (!found)
        return false;
    // From the edge owner's centroid toward the other list's; negated when the edge is q's, so that the
    // normal always points from p toward q.
    const vec2 ownerCentre = Centroid(ownerIsQ ? q : p);
    const vec2 otherCentre = Centroid(ownerIsQ ? p : q);
    if (normal.Dot(otherCentre - ownerCentre) < 0.0f)
        normal = -normal;
    if (ownerIsQ)
        normal = -normal;
    info.IsNull = false;
    info.Normal = normal;
    info.Depth = depth;
    return true;
}
} // namespace

bool CollidePolygons(ZPolygonInterface* a, const mat4x4& ma, ZPolygonInterface* b, const mat4x4& mb,
                     std::vector<ZConvexCollisionInfo>* list)
{
    if (list)
        list->clear();
    if (!a || !b)
        return false;
    std::vector<vec2> worldA;
    std::vector<vec2> worldB;
    const std::vector<std::vector<vec2>>& partsA = a->GetPointConvexes();
    const std::vector<std::vector<vec2>>& partsB = b->GetPointConvexes();
    for (const std::vector<vec2>& partA : partsA)
    {
        for (const std::vector<vec2>& partB : partsB)
        {
            if (partA.empty() || partB.empty())
                continue;
            ZBoundingBox boxA;
            ZBoundingBox boxB;
            ToWorld(partA, ma, worldA, boxA);
            ToWorld(partB, mb, worldB, boxB);
            ZConvexCollisionInfo info;
            if (!boxA.Overlaps(boxB) || !SeparatingAxisTest(worldA, worldB, info))
                continue;
            if (!list)
                return true;
            list->push_back(info);
        }
    }
    return list && !list->empty();
}

bool RayCastPolygon(const ZRay2D& ray, ZPolygonInterface* polygon, const mat4x4& m, ZRayCastInfo* info,
                    float maxDistance)
{
    if (info)
        *info = ZRayCastInfo();
    if (!polygon)
        return false;
    std::vector<vec2> world;
    for (const std::vector<vec2>& part : polygon->GetPointConvexes())
    {
        if (part.empty())
            continue;
        ZBoundingBox box;
        ToWorld(part, m, world, box);
        float tNear = 0.0f;
        float tFar = 0.0f;
        if (!box.IntersectRay(ray.GetOrigin(), ray.GetDirection(), &tNear, &tFar, false, maxDistance))
            continue;
        float t = FLT_MAX;
        vec2 point;
        vec2 normal;
        if (!ray.IntersectPolygon(world, &t, &point, &normal, maxDistance) || t > maxDistance)
            continue;
        if (!info)
            return true;
        if (info->IsNull || t < info->Time)
        {
            info->IsNull = false;
            info->Normal = normal;
            info->Point = point;
            info->Time = t;
        }
    }
    return info && !info->IsNull;
}
