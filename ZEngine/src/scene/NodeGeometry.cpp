/*
 * Converts screen points to the z = 0 plane, picks nodes by rectangle and multiplies inherited
 * scales. Both pickers share one recursive walk, Collect, and differ only in the box test they
 * pass to it. Results are appended to out, which is not emptied first.
 */
#include "scene/NodeGeometry.h"

#include "math/MathUtils.h"
#include "scene/ZCamera.h"
#include "scene/ZNode2D.h"

namespace
{
// inner lies inside outer: x and the far edges inclusive, the lower y edge strict.
bool RectInside(const ZRectF& inner, const ZRectF& outer)
{
    return inner.GetLeft() >= outer.GetLeft() && inner.GetY() > outer.GetY() && inner.GetRight() <= outer.GetRight() &&
           inner.GetY() + inner.GetHeight() <= outer.GetY() + outer.GetHeight();
}

// No edge of one beyond the opposite edge of the other; touching counts.
bool RectsOverlap(const ZRectF& a, const ZRectF& b)
{
    return !(a.GetRight() < b.GetLeft() || b.GetRight() < a.GetLeft() || a.GetY() + a.GetHeight() < b.GetY() ||
             b.GetY() + b.GetHeight() < a.GetY());
}

template <typename Accept>
void Collect(ZNode2D* node, std::vector<ZNode2D*>& out, const Accept& accept)
{
    if (!node)
        return;
    for (int i = node->GetChildsCount() - 1; i >= 0; --i)
        Collect(node->GetChildNode(i), out, accept);
    // Must come before the box test, which could otherwise see a box from an outdated matrix.
    node->UpdateMatrixIfNeeded();
    if (accept(node->GetWorldBoundingBox()))
        out.push_back(node);
}
} // namespace

vec3 ScreenToWorldOnPlane(const ZCamera* camera, const vec2& screen, const vec2& viewSize)
{
    if (!camera)
        return vec3();
    // Flips y to grow upwards: in a view 600 high, screen y 100 becomes 500.
    const vec2 window(screen.x, viewSize.y - screen.y);
    bool nearOk = false;
    bool farOk = false;
    const vec3 nearPoint = camera->Unproject(vec3(window.x, window.y, 0.0f), nearOk);
    const vec3 farPoint = camera->Unproject(vec3(window.x, window.y, 1.0f), farOk);
    vec3 hit;
    if (!nearOk || !farOk || IntersectSegmentPlane(nearPoint, farPoint, vec3(), vec3(0.0f, 0.0f, 1.0f), &hit) != 1)
        return vec3();
    return hit;
}

void CollectNodesInsideRect(ZNode2D* node, std::vector<ZNode2D*>& out, const ZRectF& rect)
{
    Collect(node, out, [&rect](const ZRectF& box) { return RectInside(box, rect); });
}

void CollectNodesIntersectingRect(ZNode2D* node, std::vector<ZNode2D*>& out, const ZRectF& rect)
{
    // A box holding rect is skipped, yet one that shares its lower y edge is still picked, because
    // RectInside is strict there.
    Collect(node, out, [&rect](const ZRectF& box) { return !RectInside(rect, box) && RectsOverlap(box, rect); });
}

vec2 GetAccumulatedScale(const ZNode2D* node)
{
    vec2 scale(1.0f, 1.0f);
    // A node scaled by 2 under a parent scaled by 3 gives 6.
    for (const ZNode2D* n = node; n; n = n->GetParent())
    {
        const vec2 s = n->GetScale();
        scale.x *= s.x;
        scale.y *= s.y;
    }
    return scale;
}
