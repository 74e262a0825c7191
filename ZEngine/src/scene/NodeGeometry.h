// Geometry over node trees and cameras that the editor uses: the screen-to-plane conversion, the
// nodes a selection rectangle picks, and the scale a node inherits.
#pragma once

#include "math/ZRectF.h"
#include "math/vec2.h"
#include "math/vec3.h"

#include <vector>

class ZCamera;
class ZNode2D;

// A screen point (y growing downwards) on the z = 0 plane, through the camera; (0, 0, 0) when the
// ray through the point misses the plane or the camera cannot unproject it.
vec3 ScreenToWorldOnPlane(const ZCamera* camera, const vec2& screen, const vec2& viewSize);
// Children (last to first, recursively) before the node itself: every node whose world box lies
// inside rect. A box on the rectangle's lower y edge is not inside.
void CollectNodesInsideRect(ZNode2D* node, std::vector<ZNode2D*>& out, const ZRectF& rect);
// The same walk: every node whose world box overlaps rect without holding it whole.
void CollectNodesIntersectingRect(ZNode2D* node, std::vector<ZNode2D*>& out, const ZRectF& rect);
// The scales of the node and all its ancestors multiplied per axis; (1, 1) for no node.
vec2 GetAccumulatedScale(const ZNode2D* node);
