// Polygon geometry: inside tests, crossings, convex decomposition, bounds, nearest points, and the
// segment, ray, line and plane intersections they are built from.
#include "math/PolygonGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// Starting value of the nearest-distance searches below: a smaller distance replaces it, while an
// infinite or NaN one never does.
constexpr float kFloatMax = std::numeric_limits<float>::max();

// Point i of an outline given as a point list (or array), or through an index list.
struct PlainOutline
{
    // Not owned: the caller's array has to outlive the view.
    const vec2* points;
    size_t count;
    size_t Size() const { return count; }
    const vec2& operator[](size_t i) const { return points[i]; }
};

struct IndexedOutline
{
    // References to the caller's lists, so the view is usable only while both exist. The entries
    // are not checked and must be valid positions in points.
    const std::vector<vec2>& points;
    const std::vector<int>& indices;
    size_t Size() const { return indices.size(); }
    const vec2& operator[](size_t i) const { return points[static_cast<size_t>(indices[i])]; }
};

// Sends a ray from p towards +x and flips the answer at each edge it crosses. In the square (0,0),
// (4,0), (4,4), (0,4), p = (1,2) crosses only the right edge and is inside; p = (5,2) crosses
// nothing and is outside.
template <typename Outline>
bool PointInOutline(const Outline& outline, const vec2& p)
{
    const size_t n = outline.Size();
    if (n == 0)
        return false;
    bool inside = false;
    size_t j = n - 1;
    for (size_t i = 0; i < n; ++i)
    {
        const vec2& vi = outline[i];
        const vec2& vj = outline[j];
        // An end exactly at p.y counts with the lower ones, so a ray passing through a vertex from
        // one side to the other counts it once. Horizontal edges fail the first comparison and
        // never reach the division, whose divisor would be zero.
        if ((p.y < vj.y) != (p.y < vi.y) && p.x < vi.x + (p.y - vi.y) * (vj.x - vi.x) / (vj.y - vi.y))
            inside = !inside;
        j = i;
    }
    return inside;
}

template <typename Outline>
bool OutlineCrossesItself(const Outline& outline)
{
    const size_t n = outline.Size();
    if (n < 3)
        return false;
    for (size_t i = 0; i + 1 < n; ++i)
    {
        // The second edge runs from j + 1 to j + 2, so each pair is compared once; the closing
        // edge comes in when j + 2 wraps to 0.
        for (size_t j = i; j + 1 < n; ++j)
        {
            const vec2& a = outline[i];
            const vec2& b = outline[i + 1];
            const vec2& c = outline[j + 1];
            const vec2& d = outline[j + 2 == n ? 0 : j + 2];
            // Neighbouring edges always meet in their shared corner, which is no crossing. The
            // comparison is by value, so edges joined at a repeated point elsewhere are passed
            // over too.
            if (b == c || d == a)
                continue;
            if (SegmentsIntersect(a, b, c, d))
                return true;
        }
    }
    return false;
}

// at(j) of the decomposition: the point of index-list entry j, wrapping in both directions.
const vec2& At(const std::vector<vec2>& points, const std::vector<int>& indices, int j)
{
    // The list must not be empty, since a remainder by zero is undefined. Adding n repairs the
    // negative remainder of a negative j: with n = 5, j = -1 gives -1 + 5 = 4, the last entry.
    const int n = static_cast<int>(indices.size());
    const int wrapped = ((j % n) + n) % n;
    return points[static_cast<size_t>(indices[static_cast<size_t>(wrapped)])];
}

// Whether the diagonal from entry k to entry c meets no edge that ends at neither of them: a diagonal
// that leaves the outline would divide it into parts crossing themselves.
bool CanSee(const std::vector<vec2>& points, const std::vector<int>& indices, int k, int c)
{
    const int n = static_cast<int>(indices.size());
    const vec2& p = At(points, indices, k);
    const vec2& q = At(points, indices, c);
    for (int i = 0; i < n; ++i)
    {
        const int j = (i + 1) % n;
        // Edges ending at k or c touch the diagonal at its own ends and would always block it. The
        // plain comparison needs k and c already wrapped into [0, n).
        if (i == k || j == k || i == c || j == c)
            continue;
        // Touching counts as meeting, so a diagonal running through a third vertex is refused as
        // well.
        if (SegmentsIntersect(p, q, At(points, indices, i), At(points, indices, j)))
            return false;
    }
    return true;
}

// indices[a..b], both ends included.
void AppendRange(std::vector<int>& out, const std::vector<int>& indices, int a, int b)
{
    for (int i = a; i <= b; ++i)
        out.push_back(indices[static_cast<size_t>(i)]);
}

// Cuts the outline at its first reflex corner into two parts and recurses into both, until a part
// has no reflex corner. Both edges at that corner are extended into the outline, and the corner is
// joined to a vertex between the two hits or to a new point. In the L (0,0), (4,0), (4,2), (2,2),
// (2,4), (0,4) the reflex corner is entry 3; both searches settle on entry 0, giving the parts
// 3,4,5,0 and 0,1,2,3.
void Decompose(std::vector<vec2>& points, std::vector<int>& indices, std::vector<std::vector<int>>& result)
{
    const int n = static_cast<int>(indices.size());
    if (n < 3)
        return;
    // The reflex and side tests below assume a counter-clockwise outline; on a clockwise one they
    // would take the convex corners for reflex ones.
    if (IsClockwise(points, indices))
        std::reverse(indices.begin(), indices.end());

    int k = -1;
    for (int i = 0; i < n; ++i)
    {
        if (IsReflexVertex(i, points, indices))
        {
            k = i;
            break;
        }
    }
    // Without a reflex corner the part is finished.
    if (k < 0)
    {
        result.push_back(indices);
        return;
    }

    // Copies: appending cut points below may move the point storage.
    const vec2 P = At(points, indices, k);
    const vec2 Pp = At(points, indices, k - 1);
    const vec2 Pn = At(points, indices, k + 1);

    float lowerDistance = kFloatMax;
    float upperDistance = kFloatMax;
    vec2 lowerPoint;
    vec2 upperPoint;
    int lowerIndex = -1;
    int upperIndex = -1;
    // Lower is the nearest hit of the edge Pp-P extended beyond P, found on the edge from j - 1 to
    // j; upper is the nearest hit of Pn-P extended beyond P, on the edge from j to j + 1. The
    // references stay valid here because nothing is appended to points inside this loop.
    for (int j = 0; j < n; ++j)
    {
        const vec2& cur = At(points, indices, j);
        const vec2& prev = At(points, indices, j - 1);
        const vec2& next = At(points, indices, j + 1);
        vec2 x;
        if (SignedArea2(Pp, P, cur) > 0.0f && SignedArea2(Pp, P, prev) <= 0.0f && LineIntersection(Pp, P, cur, prev, &x))
        {
            const float d = (P - x).LengthSq();
            // The lines are infinite, so this sign keeps only hits beyond P and drops those on the
            // side of Pp. Squared distances are enough for comparing.
            if (SignedArea2(Pn, P, x) < 0.0f && d < lowerDistance)
            {
                lowerDistance = d;
                lowerPoint = x;
                lowerIndex = j;
            }
        }
        if (SignedArea2(Pn, P, next) > 0.0f && SignedArea2(Pn, P, cur) <= 0.0f && LineIntersection(Pn, P, cur, next, &x))
        {
            const float d = (P - x).LengthSq();
            if (SignedArea2(Pp, P, x) > 0.0f && d < upperDistance)
            {
                upperDistance = d;
                upperPoint = x;
                upperIndex = j;
            }
        }
    }

    if (lowerIndex < 0 && upperIndex < 0)
        return;
    // With a hit from one extension only, it stands for both, and the vertex search below covers
    // just that entry.
    if (lowerIndex < 0)
    {
        lowerIndex = upperIndex;
        lowerPoint = upperPoint;
    }
    else if (upperIndex < 0)
    {
        upperIndex = lowerIndex;
        upperPoint = lowerPoint;
    }

    std::vector<int> lower;
    std::vector<int> upper;
    // Divides at a new point between the two hits; used when no vertex lies between them, and as the
    // fallback when no vertex between them can be seen from the reflex corner.
    auto splitAtNewPoint = [&] {
        // Taken before the append, so s is the index the new point receives.
        const int s = static_cast<int>(points.size());
        points.push_back((lowerPoint + upperPoint) * 0.5f);
        // The reflex corner k and the new point s go into both parts, because the cut between them
        // is an edge of each. The branches differ only in which part wraps past the end of the
        // list.
        if (k < upperIndex)
        {
            AppendRange(lower, indices, k, upperIndex);
            lower.push_back(s);
            upper.push_back(s);
            // When lowerIndex is 0, the range 0 to k below already starts there; appending 0 to n
            // - 1 first would repeat entries.
            if (lowerIndex != 0)
                AppendRange(upper, indices, lowerIndex, n - 1);
            AppendRange(upper, indices, 0, k);
        }
        else
        {
            if (k != 0)
                AppendRange(lower, indices, k, n - 1);
            AppendRange(lower, indices, 0, upperIndex);
            lower.push_back(s);
            upper.push_back(s);
            AppendRange(upper, indices, lowerIndex, k);
        }
    };

    // Lower directly after upper means both extensions hit the same edge, so no vertex lies
    // between them.
    if (lowerIndex == (upperIndex + 1) % n)
    {
        splitAtNewPoint();
    }
    else
    {
        // The range may run past the end of the list: with n = 6, lower 5 and upper 1, last
        // becomes 7 and j visits entries 5, 0 and 1.
        int last = upperIndex;
        if (lowerIndex > last)
            last += n;
        float best = kFloatMax;
        int c = -1;
        for (int j = lowerIndex; j <= last; ++j)
        {
            const vec2& q = At(points, indices, j);
            const float d = (P - q).LengthSq();
            // Only vertices between the two extensions qualify, as a cut to one of them leaves no
            // reflex angle at P in either part. CanSee comes last because it walks the whole
            // outline.
            if (SignedArea2(Pp, P, q) >= 0.0f && SignedArea2(Pn, P, q) <= 0.0f && d < best &&
                CanSee(points, indices, k, j % n))
            {
                best = d;
                c = j % n;
            }
        }
        if (c < 0)
        {
            splitAtNewPoint();
        }
        else if (k < c)
        {
            // Both k and c go into both parts, as the diagonal is an edge of each.
            AppendRange(lower, indices, k, c);
            AppendRange(upper, indices, c, n - 1);
            AppendRange(upper, indices, 0, k);
        }
        else
        {
            if (k != 0)
                AppendRange(lower, indices, k, n - 1);
            AppendRange(lower, indices, 0, c);
            AppendRange(upper, indices, c, k);
        }
    }

    // Degenerate outlines can produce a division that does not shrink; stop there instead of recursing
    // without end.
    if (static_cast<int>(lower.size()) >= n || static_cast<int>(upper.size()) >= n)
    {
        result.push_back(indices);
        return;
    }
    // The smaller part goes first, which fixes the order of the parts in result and of the cut
    // points in points.
    if (lower.size() < upper.size())
    {
        Decompose(points, lower, result);
        Decompose(points, upper, result);
    }
    else
    {
        Decompose(points, upper, result);
        Decompose(points, lower, result);
    }
}
} // namespace

float SignedArea2(const vec2& a, const vec2& b, const vec2& c)
{
    // Example: (0,0), (4,0), (0,3) gives 4 * 3 - 0 * 0 = 12, twice the area of 6; swapping two
    // corners flips the sign.
    return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
}

bool IsPointInPolygon(const std::vector<vec2>& points, const vec2& p)
{
    return PointInOutline(PlainOutline{ points.data(), points.size() }, p);
}

bool IsPointInPolygon(const vec2* points, size_t count, const vec2& p)
{
    return PointInOutline(PlainOutline{ points, count }, p);
}

bool IsSelfIntersecting(const std::vector<vec2>& points)
{
    return OutlineCrossesItself(PlainOutline{ points.data(), points.size() });
}

bool PolygonsIntersect(const std::vector<vec2>& a, const std::vector<vec2>& b)
{
    if (a.empty() || b.empty())
        return false;
    // pi and pj trail one step behind and start at the last point, so the closing edges are
    // included. Outlines that merely touch count as intersecting.
    for (size_t i = 0, pi = a.size() - 1; i < a.size(); pi = i++)
        for (size_t j = 0, pj = b.size() - 1; j < b.size(); pj = j++)
            if (SegmentsIntersect(a[pi], a[i], b[pj], b[j]))
                return true;
    return false;
}

bool DistanceToSegment(const vec3& p, const vec3& a, const vec3& b, float* distance)
{
    const vec3 ab = b - a;
    // The first product is negative when p lies past b, the second when it lies before a.
    if (ab.Dot(b - p) < 0.0f || ab.Dot(p - a) < 0.0f)
        return false;
    if (distance)
    {
        // The cross product divided by the base length is the height over a-b: for a = (0,0), b =
        // (4,0), p = (1,3) it is 12 / 4 = 3.
        const float length = std::sqrt(ab.x * ab.x + ab.y * ab.y);
        const vec3 ap = p - a;
        *distance = length > 0.0f ? std::fabs(ab.x * ap.y - ab.y * ap.x) / length : 0.0f;
    }
    return true;
}

bool DistanceToPolyline(const std::vector<vec2>& points, const vec2& p, float* distance)
{
    if (points.size() < 2)
        return false;
    bool found = false;
    float best = kFloatMax;
    const vec3 q(p);
    for (size_t i = 0, prev = points.size() - 1; i < points.size(); prev = i++)
    {
        float d = 0.0f;
        if (DistanceToSegment(q, vec3(points[i]), vec3(points[prev]), &d) && d < best)
        {
            best = d;
            found = true;
        }
    }
    // distance is written only on success.
    if (found && distance)
        *distance = best;
    return found;
}

bool IntersectSegmentWithPolygon(const std::vector<vec2>& points, const vec2& origin, const vec2& direction,
                                 std::vector<vec3>& hits)
{
    if (points.size() < 2)
        return false;
    // Earlier contents are replaced, though an outline of fewer than two points returns above and
    // leaves hits as it was.
    hits.clear();
    const vec3 o(origin);
    const vec3 d(direction);
    for (size_t i = 0, prev = points.size() - 1; i < points.size(); prev = i++)
    {
        vec3 hit;
        // Both edge ends count, so a ray through a corner can report that point twice, once for
        // each edge.
        if (IntersectRaySegmentXY(o, d, vec3(points[prev]), vec3(points[i]), &hit))
            hits.push_back(hit);
    }
    return !hits.empty();
}

vec2 PolygonVertexAt(int i, const std::vector<vec2>& points)
{
    const int n = static_cast<int>(points.size());
    return points[static_cast<size_t>(((i % n) + n) % n)];
}

bool IsPointInPolygon(const std::vector<vec2>& points, const std::vector<int>& indices, const vec2& p)
{
    return PointInOutline(IndexedOutline{ points, indices }, p);
}

bool IsSelfIntersecting(const std::vector<vec2>& points, const std::vector<int>& indices)
{
    return OutlineCrossesItself(IndexedOutline{ points, indices });
}

bool IsClockwise(const std::vector<vec2>& points, const std::vector<int>& indices)
{
    const int n = static_cast<int>(indices.size());
    if (n < 3)
        return false;
    // The leftmost vertex, the lowest of those on one vertical: a vertex between two others on the
    // outline's left side would have no corner to judge by.
    int extreme = 0;
    for (int i = 1; i < n; ++i)
    {
        const vec2& p = At(points, indices, i);
        const vec2& e = At(points, indices, extreme);
        if (p.x < e.x || (p.x == e.x && p.y < e.y))
            extreme = i;
    }
    // In a simple outline this extreme vertex is always convex, so its turn is the direction of
    // the whole outline.
    const float corner =
        SignedArea2(At(points, indices, extreme - 1), At(points, indices, extreme), At(points, indices, extreme + 1));
    if (corner != 0.0f)
        return corner < 0.0f;
    // No corner there (a point repeated, or a spike): the sign of the enclosed area decides; an
    // outline without area counts as clockwise.
    float area = 0.0f;
    for (int i = 0; i < n; ++i)
    {
        const vec2& a = At(points, indices, i);
        const vec2& b = At(points, indices, i + 1);
        area += a.x * b.y - b.x * a.y;
    }
    return !(area > 0.0f);
}

bool IsReflexVertex(int i, const std::vector<vec2>& points, const std::vector<int>& indices)
{
    if (indices.empty())
        return false;
    return SignedArea2(At(points, indices, i - 1), At(points, indices, i), At(points, indices, i + 1)) < 0.0f;
}

std::vector<std::vector<int>> DecomposeConvex(std::vector<vec2>& points, std::vector<int>& indices)
{
    // Points are only appended, so existing indices stay valid, but the parts may refer to entries
    // beyond the original point count.
    std::vector<std::vector<int>> result;
    Decompose(points, indices, result);
    return result;
}

ZRectF GetPolygonBounds(const std::vector<vec2>& points, const std::vector<int>& indices)
{
    if (indices.empty())
        return ZRectF();
    vec2 lo = points[static_cast<size_t>(indices[0])];
    vec2 hi = lo;
    for (int index : indices)
    {
        const vec2& p = points[static_cast<size_t>(index)];
        lo.x = std::min(lo.x, p.x);
        lo.y = std::min(lo.y, p.y);
        hi.x = std::max(hi.x, p.x);
        hi.y = std::max(hi.y, p.y);
    }
    // With y pointing up, the top is the maximum: points spanning (1,2) to (4,6) give position
    // (1,6) and size 3 by 4.
    return ZRectF(lo.x, hi.y, hi.x - lo.x, hi.y - lo.y);
}

bool GetClosestPointOnPolygon(const std::vector<vec2>& points, const std::vector<int>& indices, const vec2& p,
                              vec2* closest, int* edgeStart, int* edgeEnd)
{
    const size_t n = indices.size();
    if (n < 2)
        return false;
    float best = kFloatMax;
    vec2 direction;
    int bestStart = -1;
    int bestEnd = -1;
    for (size_t i = 0, prev = n - 1; i < n; prev = i++)
    {
        const vec2& a = points[static_cast<size_t>(indices[prev])];
        const vec2& b = points[static_cast<size_t>(indices[i])];
        const vec2 d = b - a;
        const float s = (p - a).Dot(d);
        const float lengthSq = d.LengthSq();
        // s / lengthSq is the position along the edge, clamped to its ends. A zero-length edge has
        // s = 0 and takes a, so the division is never reached with zero.
        vec2 candidate = s <= 0.0f ? a : s >= lengthSq ? b : a + d * (s / lengthSq);
        const float dist = (candidate - p).Length();
        if (dist < best)
        {
            best = dist;
            // A point lying on the edge has no direction; the zero vector avoids dividing by zero.
            direction = dist > 0.0f ? (candidate - p) / dist : vec2();
            bestStart = indices[prev];
            bestEnd = indices[i];
        }
    }
    if (closest)
        *closest = p + direction * best;
    if (edgeStart)
        *edgeStart = bestStart;
    if (edgeEnd)
        *edgeEnd = bestEnd;
    return true;
}

bool SegmentsIntersect(const vec2& a, const vec2& b, const vec2& c, const vec2& d)
{
    // Cheap rejection by bounding boxes; boxes that only touch go on to the exact test.
    if (std::max(c.x, d.x) < std::min(a.x, b.x) || std::min(c.x, d.x) > std::max(a.x, b.x))
        return false;
    if (std::max(c.y, d.y) < std::min(a.y, b.y) || std::min(c.y, d.y) > std::max(a.y, b.y))
        return false;
    float t[2];
    if (!LineIntersectionParams(a, b, c, d, t))
        return false;
    return t[0] >= 0.0f && t[0] <= 1.0f && t[1] >= 0.0f && t[1] <= 1.0f;
}

bool LineIntersectionParams(const vec2& a, const vec2& b, const vec2& c, const vec2& d, float out[2])
{
    // The cross product of the two directions, zero when they are parallel or when either segment
    // has no length.
    const float g = (d.y - c.y) * (b.x - a.x) - (d.x - c.x) * (b.y - a.y);
    if (g == 0.0f)
        return false;
    out[0] = ((d.x - c.x) * (a.y - c.y) - (d.y - c.y) * (a.x - c.x)) / g;
    out[1] = ((b.x - a.x) * (a.y - c.y) - (a.x - c.x) * (b.y - a.y)) / g;
    return true;
}

bool LineIntersection(const vec2& p1, const vec2& p2, const vec2& q1, const vec2& q2, vec2* out)
{
    // Each line is written as a * x + b * y = c, and the pair is solved by determinants.
    const float a1 = p2.y - p1.y;
    const float b1 = p1.x - p2.x;
    const float c1 = a1 * p1.x + b1 * p1.y;
    const float a2 = q2.y - q1.y;
    const float b2 = q1.x - q2.x;
    const float c2 = a2 * q1.x + b2 * q1.y;
    const float det = a1 * b2 - a2 * b1;
    // det grows with the lengths of both spans as well as with their angle, so very short spans
    // are also treated as parallel.
    if (std::fabs(det) < 1e-6f)
        return false;
    if (out)
        *out = vec2((b2 * c1 - b1 * c2) / det, (a1 * c2 - a2 * c1) / det);
    return true;
}

bool IsPointOnSegment(const vec2& a, const vec2& b, const vec2& p, float tolerance)
{
    if (a.x != b.x)
    {
        // Only the segment: a point near the line's extension beyond either end is not on it.
        if (p.x < std::min(a.x, b.x) || p.x > std::max(a.x, b.x))
            return false;
        // k is the ratio in which p.x divides the segment: for x from 0 to 4 and p.x = 1, k = 1/3
        // and y = 0.75 * a.y + 0.25 * b.y. At p.x == b.x the division gives infinity, y becomes
        // NaN and both comparisons fail.
        const float k = (a.x - p.x) / (p.x - b.x);
        const float y = (a.y + k * b.y) / (k + 1.0f);
        return y - tolerance < p.y && p.y < y + tolerance;
    }
    return p.x == a.x && std::min(a.y, b.y) <= p.y && p.y <= std::max(a.y, b.y);
}

bool IntersectRaySegmentXY(const vec3& origin, const vec3& direction, const vec3& a, const vec3& b, vec3* hit)
{
    const float h = (b.y - a.y) * direction.x - (b.x - a.x) * direction.y;
    if (std::fabs(h) < 1e-6f)
        return false;
    const float u = ((origin.y - a.y) * direction.x - (origin.x - a.x) * direction.y) / h;
    const float t = ((origin.y - a.y) * (b.x - a.x) - (origin.x - a.x) * (b.y - a.y)) / h;
    // u is the position on the segment, both ends included; t is the position on the ray, measured
    // in lengths of direction and unbounded above.
    if (u < 0.0f || t < 0.0f || u > 1.0f)
        return false;
    if (hit)
        *hit = origin + direction * t;
    return true;
}

bool IntersectRays2D(const vec3& o1, const vec3& d1, const vec2& o2, const vec2& d2, vec3* hit)
{
    const float e = d2.x * d1.y - d2.y * d1.x;
    if (e == 0.0f)
        return false;
    // t1 and t2 solve o1 + d1 * t1 = o2 + d2 * t2 in x and y; the directions need not be
    // normalized.
    const float t1 = (d2.x * (o2.y - o1.y) + d2.y * (o1.x - o2.x)) / e;
    const float t2 = (d1.y * (o1.x - o2.x) + (o2.y - o1.y) * d1.x) / e;
    if (t1 < 0.0f || t2 < 0.0f)
        return false;
    if (hit)
        *hit = o1 + d1 * t1;
    return true;
}

int IntersectLinePlane(const vec3& p0, const vec3& p1, const vec3& planePoint, const vec3& normal, vec3* hit)
{
    const vec3 d = p1 - p0;
    const float h = normal.Dot(d);
    // Also taken when p0 and p1 coincide; whether the line lies in the plane or beside it is not
    // told apart.
    if (h == 0.0f)
    {
        if (hit)
            *hit = p0;
        return 2;
    }
    if (hit)
        *hit = p0 + d * (normal.Dot(planePoint - p0) / h);
    return 1;
}

vec2 TopLeftCorner(const vec2& a, const vec2& b)
{
    return { std::min(a.x, b.x), std::max(a.y, b.y) };
}

vec3 ComputeJumpVelocity(const vec2& start, const vec2& target, float g, float h)
{
    const float e = start.y - target.y;
    const float dx = target.x - start.x;
    float vy = 0.0f;
    float time = 0.0f;
    // Start is higher: the rise is h and the fall is e + h. Otherwise the rise is |e| + h and the
    // fall is h. g must be positive. With g = 10, h = 5 and level points, vy = 10 and time = 1 + 1
    // = 2.
    if (e > 0.0f)
    {
        vy = std::sqrt(2.0f * g * h);
        time = vy / g + std::sqrt(2.0f * (std::fabs(e) + h) / g);
    }
    else
    {
        vy = std::sqrt(2.0f * g * (std::fabs(e) + h));
        time = vy / g + std::sqrt(2.0f * h / g);
    }
    // A target straight above or below gives vx = 0; vy / vx is then infinite for a positive vy,
    // and atan returns a right angle.
    const float vx = std::fabs(dx) / time;
    float angle = std::atan(vy / vx);
    // vx carries no sign, so a target to the left mirrors the angle about the vertical.
    if (dx < 0.0f)
        angle = 3.1415925f - angle;
    const float speed = std::sqrt(vy * vy + vx * vx);
    return { speed * std::cos(angle), speed * std::sin(angle), 0.0f };
}
