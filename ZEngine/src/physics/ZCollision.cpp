#include "physics/ZCollision.h"

#include "math/ZBoundingBox.h"
#include "physics/ZBody.h"
#include "physics/ZParticle.h"
#include "physics/ZPhysicsWorld.h"
#include "scene/ZPolygonInterface.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
// A convex part's points, shifted by the body's offset, gathered once per part pair. Parts of any size
// fit: parts of up to 128 points (a collider's ellipse has at most 100) stay on the stack,
// larger ones take the heap.
class PartView
{
public:
    PartView(ZBody* body, const ZConvexPart* part, const vec2& offset) : body(body), mPart(part)
    {
        const size_t n = part->mIndices.size();
        if (n > kInline)
        {
            mHeap.resize(n);
            mPoints = mHeap.data();
        }
        for (size_t k = 0; k < n; ++k)
            mPoints[k] = Particle(k)->mPosition + offset;
    }
    PartView(const PartView&) = delete;
    PartView& operator=(const PartView&) = delete;

    size_t Count() const { return mPart->mIndices.size(); }
    ZParticle* Particle(size_t k) const { return body->mParticles[static_cast<size_t>(mPart->mIndices[k])]; }
    const vec2& Point(size_t k) const { return mPoints[k]; }

    ZBody* body;

private:
    static constexpr size_t kInline = 128;
    // Left uninitialised: every point used is written first.
    union InlinePoints
    {
        InlinePoints() {}
        vec2 points[kInline];
    };
    const ZConvexPart* mPart;
    InlinePoints mInline;
    std::vector<vec2> mHeap;
    vec2* mPoints = mInline.points;
};

void Project(const PartView& view, const vec2& axis, float& low, float& high)
{
    low = FLT_MAX;
    high = -FLT_MAX;
    const size_t n = view.Count();
    for (size_t k = 0; k < n; ++k)
    {
        const float d = view.Point(k).Dot(axis);
        low = d < low ? d : low;
        high = d > high ? d : high;
    }
}

vec2 Mean(const PartView& view)
{
    vec2 sum;
    for (size_t k = 0; k < view.Count(); ++k)
        sum += view.Point(k);
    return sum / static_cast<float>(view.Count());
}

bool CollideConvexParts(const PartView& p, const PartView& q, ZContact& contact, uint64_t& axes)
{
    contact.mBodyA = p.body;
    contact.mBodyB = q.body;
    contact.mDepth = FLT_MAX;
    bool found = false;
    bool edgeOfP = false;

    const PartView* owners[2] = { &p, &q };
    for (int side = 0; side < 2; ++side)
    {
        const PartView& owner = *owners[side];
        const size_t n = owner.Count();
        for (size_t k = 0; k < n; ++k)
        {
            const size_t next = k + 1 < n ? k + 1 : 0;
            const vec2 s = owner.Point(k);
            const vec2 e = owner.Point(next);
            const vec2 edge = e - s;
            const float length = edge.Length();
            // A zero-length edge has no normal: it is no axis (testing it would read as separated).
            if (!(length > 0.0f))
                continue;
            const vec2 axis = vec2(-edge.y, edge.x) / length;
            ++axes;
            float minP, maxP, minQ, maxQ;
            Project(p, axis, minP, maxP);
            Project(q, axis, minQ, maxQ);
            const float gap = minP <= minQ ? minQ - maxP : minP - maxQ;
            if (gap >= 0.0f)
            {
                contact.mNoCollision = true;
                return false;
            }
            if (std::fabs(gap) < contact.mDepth)
            {
                contact.mDepth = std::fabs(gap);
                contact.mNormal = axis;
                contact.mEdgeParticle1 = owner.Particle(k);
                contact.mEdgeParticle2 = owner.Particle(next);
                edgeOfP = side == 0;
                found = true;
            }
        }
    }
    if (!found)
    {
        contact.mNoCollision = true;
        return false;
    }
    // Body B owns the reference edge, body A the incident vertex.
    const PartView& incident = edgeOfP ? q : p;
    const PartView& reference = edgeOfP ? p : q;
    contact.mBodyA = incident.body;
    contact.mBodyB = reference.body;
    const vec2 centreA = Mean(incident);
    const vec2 centreB = Mean(reference);
    if (contact.mNormal.Dot(centreA - centreB) < 0.0f)
        contact.mNormal = -contact.mNormal;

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
    for (const ZConvexPart& partA : a->mConvexParts)
    {
        if (partA.mIndices.empty())
            continue;
        for (const ZConvexPart& partB : b->mConvexParts)
        {
            if (partB.mIndices.empty() || !BoxesOverlap(partA.mBox, shiftA, partB.mBox, shiftB))
                continue;
            const PartView viewA(a, &partA, shiftA);
            const PartView viewB(b, &partB, shiftB);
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
