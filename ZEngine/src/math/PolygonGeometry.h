// Free functions over outlines. An outline is either a closed point list (the last point joins the
// first) or an indexed polygon: shared points plus an index list giving the outline order. The convex
// decomposition appends the cut points it creates to the shared points, so the indexed forms always
// read the points through the indices. Only value types are used here.
#pragma once

#include "math/ZRectF.h"
#include "math/vec2.h"
#include "math/vec3.h"

#include <vector>

// Twice the signed area of the triangle a, b, c: positive when a -> b -> c turns counter-clockwise.
float SignedArea2(const vec2& a, const vec2& b, const vec2& c);

// ---- point lists ----

// Even-odd crossing test with half-open edges: a point on a left edge is inside, on a right edge outside.
bool IsPointInPolygon(const std::vector<vec2>& points, const vec2& p);
bool IsPointInPolygon(const vec2* points, size_t count, const vec2& p);
// Whether two edges that share no corner cross; fewer than three points never do.
bool IsSelfIntersecting(const std::vector<vec2>& points);
// Whether some edge of a crosses some edge of b; containment without a crossing gives false.
bool PolygonsIntersect(const std::vector<vec2>& a, const std::vector<vec2>& b);
// The XY distance from p to the line a-b, when p projects onto the closed segment (else false).
bool DistanceToSegment(const vec3& p, const vec3& a, const vec3& b, float* distance);
// The smallest distance to the edges onto which p projects; false when it projects onto none.
bool DistanceToPolyline(const std::vector<vec2>& points, const vec2& p, float* distance);
// Every crossing of the ray origin + t * direction (t >= 0) with the closed outline, in edge order.
bool IntersectSegmentWithPolygon(const std::vector<vec2>& points, const vec2& origin, const vec2& direction,
                                 std::vector<vec3>& hits);

// ---- indexed polygons ----

// The point at i wrapped into [0, n), negative i counting from the end; the list must not be empty.
vec2 PolygonVertexAt(int i, const std::vector<vec2>& points);
bool IsPointInPolygon(const std::vector<vec2>& points, const std::vector<int>& indices, const vec2& p);
bool IsSelfIntersecting(const std::vector<vec2>& points, const std::vector<int>& indices);
// Judged at the leftmost vertex (the lowest of several on one vertical); where that corner is flat, by
// the sign of the enclosed area. An outline without area counts as clockwise.
bool IsClockwise(const std::vector<vec2>& points, const std::vector<int>& indices);
// A strict right turn at list entry i (entries wrap): a reflex corner of a counter-clockwise outline.
bool IsReflexVertex(int i, const std::vector<vec2>& points, const std::vector<int>& indices);
// Convex parts as index lists. Reverses a clockwise index list in place and may append cut points to
// points. A reflex corner is joined only to a vertex it sees without crossing an edge. Always
// terminates: a part that cannot be divided further is returned as it is.
std::vector<std::vector<int>> DecomposeConvex(std::vector<vec2>& points, std::vector<int>& indices);
// Position (min x, max y), size (width, height): a rectangle hanging down from its top-left corner.
ZRectF GetPolygonBounds(const std::vector<vec2>& points, const std::vector<int>& indices);
// The nearest point of the outline's edges; edgeStart and edgeEnd receive the vertex indices (entries
// of indices) of the nearest edge. False, writing nothing, for fewer than two indices.
bool GetClosestPointOnPolygon(const std::vector<vec2>& points, const std::vector<int>& indices, const vec2& p,
                              vec2* closest, int* edgeStart, int* edgeEnd);

// ---- segments, rays, lines and planes ----

// Closed segments a-b and c-d; collinear overlapping segments count as parallel and give false.
bool SegmentsIntersect(const vec2& a, const vec2& b, const vec2& c, const vec2& d);
// out[0]: position along a-b, out[1]: along c-d; false (out untouched) for exactly parallel lines.
bool LineIntersectionParams(const vec2& a, const vec2& b, const vec2& c, const vec2& d, float out[2]);
// The meeting point of the infinite lines p1p2 and q1q2; false (out untouched) when they are closer to
// parallel than 1e-6.
bool LineIntersection(const vec2& p1, const vec2& p2, const vec2& q1, const vec2& q2, vec2* out);
// Whether p lies within tolerance (in y) of the line a-b at p.x, with p.x within the segment's x range
// (the far end b itself excluded); a vertical segment needs p.x exact and p.y within its range.
bool IsPointOnSegment(const vec2& a, const vec2& b, const vec2& p, float tolerance);
// The ray against the segment a-b in the XY plane; hit keeps the ray's z.
bool IntersectRaySegmentXY(const vec3& origin, const vec3& direction, const vec3& a, const vec3& b, vec3* hit);
// Two rays meeting at non-negative parameters; hit keeps the first ray's z.
bool IntersectRays2D(const vec3& o1, const vec3& d1, const vec2& o2, const vec2& d2, vec3* hit);
// The infinite line through p0 and p1 against a plane: 1 hit, 2 parallel (hit = p0).
int IntersectLinePlane(const vec3& p0, const vec3& p1, const vec3& planePoint, const vec3& normal, vec3* hit);
// (min x, max y) of two corners.
vec2 TopLeftCorner(const vec2& a, const vec2& b);
// The launch velocity of a ballistic arc from start to target whose top lies h above the higher of the
// two, under gravity g.
vec3 ComputeJumpVelocity(const vec2& start, const vec2& target, float g, float h);
