// The default collision test of body pairs: a separating-axis test of every pair of convex parts,
// giving one contact per colliding part pair: the deepest vertex of the incident part against the
// facing reference edge of least overlap, acting at the vertex.
#pragma once

#include "physics/ZContact.h"

#include "math/ZRay2D.h"
#include "math/mat4x4.h"

#include <vector>

class ZBody;
class ZPolygonInterface;

// One overlapping pair of convex parts of two polygons: the axis of least overlap, from a's part
// toward b's, and the overlap along it.
struct ZConvexCollisionInfo
{
    bool IsNull = true;
    vec2 Normal;
    float Depth = 0.0f;
};

bool CollideBodies(ZBody* a, ZBody* b, std::vector<ZContact>& out);
// The same test with every particle of a read at position + *offsetA and of b at position + *offsetB
// (a null offset reads as zero). The bodies are not moved.
bool CollideBodiesWithOffsets(ZBody* a, const vec2* offsetA, ZBody* b, const vec2* offsetB, std::vector<ZContact>& out);

// Overlap of two polygons under their world matrices, part by part. With a list, one record per
// overlapping part pair (the list is emptied first); without one, true at the first overlap.
bool CollidePolygons(ZPolygonInterface* a, const mat4x4& ma, ZPolygonInterface* b, const mat4x4& mb,
                     std::vector<ZConvexCollisionInfo>* list);
// The nearest crossing of the ray with any convex part of the polygon in world space within
// maxDistance; a part containing the ray's origin is not hit. Without info, true at the first hit.
bool RayCastPolygon(const ZRay2D& ray, ZPolygonInterface* polygon, const mat4x4& m, ZRayCastInfo* info,
                    float maxDistance);
