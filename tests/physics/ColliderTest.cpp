// Collider nodes: quad, ellipse and shape outlines and how they follow the node's size, the queries
// (inside, closest point, overlaps), the scene ray cast, ray picking and the scene-file record.
#include "support/MathPrinters.h"

#include "core/ObjectJson.h"
#include "core/ZTypeManager.h"
#include "physics/ZColliderEllipse.h"
#include "physics/ZColliderQuad.h"
#include "physics/ZColliderShape.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Checks collider nodes through their local outlines, then through queries in world space. The
// outline comes from the node's size for quads and ellipses, while a shape's own vertices set the
// size of its node, and a later resize scales them. Queries, overlaps and ray casts apply the
// parents' placement to that outline. The expected vertices are compared in order, so the starting
// corner and the winding count as well. Local outlines run from the top-left corner at (0, 0) to
// the right and into negative y.
void ExpectOutline(ZIndexedPolygonColliderBase& collider, const std::vector<vec2>& expected)
{
    const std::vector<vec2>& vertices = collider.GetIndexedPolygon()->GetVertices();
    ASSERT_EQ(vertices.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_NEAR(vertices[i].x, expected[i].x, 1e-5f) << i;
        EXPECT_NEAR(vertices[i].y, expected[i].y, 1e-5f) << i;
    }
}

// A quad whose top-left corner sits at the world point (x, y).
ptr<ZColliderQuad> Quad(ZNode2D* parent, float x, float y, float w, float h)
{
    // The position is relative to the parent: under a root at x 100, a quad made at 0 begins at
    // world x 100.
    ptr<ZColliderQuad> quad(new ZColliderQuad(vec2(w, h), vec3(x, y, 0)));
    if (parent)
        parent->AttachChild(quad.get());
    return quad;
}
} // namespace

TEST(ColliderQuad, OutlineFollowsTheSize)
{
    ptr<ZColliderQuad> quad(new ZColliderQuad(vec2(4, 2), vec3(0, 0, 0)));
    EXPECT_EQ(quad->GetName(), "newColliderQuad");
    // The constructor taking a size gives an absolute anchor, the one taking a name an anchor in
    // percent.
    EXPECT_FALSE(quad->IsAnchorPercent());
    ExpectOutline(*quad, { { 0, 0 }, { 4, 0 }, { 4, -2 }, { 0, -2 } });
    quad->SetSize(vec2(6, 2));
    ExpectOutline(*quad, { { 0, 0 }, { 6, 0 }, { 6, -2 }, { 0, -2 } });

    // The same size again does nothing: not even the change signal.
    int changes = 0;
    // The counter's address is the subscriber key. The callback refers to this local, so it is
    // unsubscribed once the counting is done.
    quad->GetIndexedPolygon()->mChangedSignal.Subscribe(&changes, [&changes](Any, const ZSignal::Arguments&) { ++changes; });
    quad->SetSize(vec2(6, 2));
    EXPECT_EQ(changes, 0);
    quad->SetSize(vec2(6, 3));
    EXPECT_EQ(changes, 1);
    quad->GetIndexedPolygon()->mChangedSignal.Unsubscribe(&changes);

    ptr<ZColliderQuad> named(new ZColliderQuad(std::string("box")));
    EXPECT_TRUE(named->IsAnchorPercent());
    // A named quad has no outline until it is given a size.
    EXPECT_EQ(named->GetIndexedPolygon()->GetVerticesCount(), 0);
}

TEST(ColliderEllipse, PointsRunCounterClockwiseFromTheRightAndTheCountIsChecked)
{
    ptr<ZColliderEllipse> ellipse(new ZColliderEllipse());
    EXPECT_EQ(ellipse->GetPointNumber(), 0);
    ellipse->SetSize(vec2(2, 2));
    // A size alone makes no outline; the ellipse needs a point count too.
    EXPECT_EQ(ellipse->GetIndexedPolygon()->GetVerticesCount(), 0);
    ellipse->SetPointNumber(4);
    // The centre is (1, -1) and the radii are 1, so angles 0, 90, 180 and 270 degrees give these
    // four points.
    ExpectOutline(*ellipse, { { 2, -1 }, { 1, 0 }, { 0, -1 }, { 1, -2 } });
    // Values out of range are refused, not clamped: the count and the outline stay at 4.
    for (int bad : { 2, 101, -5 })
    {
        ellipse->SetPointNumber(bad);
        EXPECT_EQ(ellipse->GetPointNumber(), 4);
        EXPECT_EQ(ellipse->GetIndexedPolygon()->GetVerticesCount(), 4);
    }
    ellipse->SetSize(vec2(4, 2));
    // Resizing recomputes the points: centre (2, -1), radii 2 and 1.
    ExpectOutline(*ellipse, { { 4, -1 }, { 2, 0 }, { 0, -1 }, { 2, -2 } });

    ptr<ZColliderEllipse> tool(new ZColliderEllipse(std::string("round")));
    tool->Setup(vec2(2, 4), 8, vec3(1, 2, 0));
    EXPECT_EQ(tool->GetIndexedPolygon()->GetVerticesCount(), 8);
    EXPECT_EQ(tool->GetPosition(), vec3(1, 2, 0));
}

TEST(ColliderShape, FitsTheNodeToItsOutlineWithoutMovingIt)
{
    ptr<ZColliderShape> shape(new ZColliderShape());
    shape->SetPosition(vec3(10, 20, 5));
    // The outline spans x 1 to 3 and y -5 to -2, so it starts away from the node's origin.
    for (const vec2& p : { vec2(1, -5), vec2(3, -5), vec2(3, -2), vec2(1, -2) })
        shape->GetIndexedPolygon()->AddVertex(p);
    // LocalToWorld reads the stored matrix, which must first take in the new position.
    shape->UpdateMatrixIfNeeded();
    const vec3 cornerBefore = shape->LocalToWorld(vec3(1, -5, 0));

    shape->RebuildPolygon();
    EXPECT_EQ(shape->GetSize(), vec2(2, 3));
    // Each vertex moved by (-1, 2), bringing the top-left of the bounds to (0, 0). The anchor
    // makes up for that shift, so the corner once at (1, -5) is now (0, -3) locally but keeps its
    // world place.
    ExpectOutline(*shape, { { 0, -3 }, { 2, -3 }, { 2, 0 }, { 0, 0 } });
    EXPECT_EQ(shape->GetAnchor(), vec2(-1, -2));
    // x and y are kept, while z is set to 0.
    EXPECT_EQ(shape->GetPosition(), vec3(10, 20, 0));
    shape->UpdateMatrixIfNeeded();
    const vec3 cornerAfter = shape->LocalToWorld(vec3(0, -3, 0));
    EXPECT_NEAR(cornerAfter.x, cornerBefore.x, 1e-5f);
    EXPECT_NEAR(cornerAfter.y, cornerBefore.y, 1e-5f);

    // Setting the size scales the outline.
    shape->SetSize(vec2(4, 6));
    EXPECT_EQ(shape->GetSize(), vec2(4, 6));
    // The factors are 4 / 2 and 6 / 3, so both axes double.
    ExpectOutline(*shape, { { 0, -6 }, { 4, -6 }, { 4, 0 }, { 0, 0 } });
}

TEST(ColliderShape, AnAxisOfZeroSizeIsLeftUnscaled)
{
    ptr<ZColliderShape> shape(new ZColliderShape());
    // All points lie on y 0, so the fitted height is 0.
    for (const vec2& p : { vec2(0, 0), vec2(2, 0), vec2(4, 0) })
        shape->GetIndexedPolygon()->AddVertex(p);
    shape->RebuildPolygon();
    ASSERT_EQ(shape->GetSize(), vec2(4, 0));
    // The x factor is 8 / 4 = 2. For y it would be 3 / 0, and infinity times a y of 0 is NaN, so
    // that axis must be skipped.
    shape->SetSize(vec2(8, 3));
    for (const vec2& v : shape->GetIndexedPolygon()->GetVertices())
    {
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
        EXPECT_EQ(v.y, 0.0f);
    }
    // The height asked for is not kept: the size again reports the outline's real extent.
    EXPECT_EQ(shape->GetSize(), vec2(8, 0));

    // Without vertices only the node's size changes.
    ptr<ZColliderShape> empty(new ZColliderShape());
    empty->SetSize(vec2(3, 3));
    EXPECT_EQ(empty->GetSize(), vec2(3, 3));
}

TEST(Collider, QueriesWorkInWorldCoordinates)
{
    ptr<ZNode2D> root(new ZNode2D());
    root->SetPosition(vec3(100, 0, 0));
    ptr<ZColliderQuad> quad = Quad(root.get(), 0, 0, 4, 2);
    // World: x 100..104, y -2..0.
    EXPECT_TRUE(quad->IsPointInside(vec2(101, -1)));
    EXPECT_FALSE(quad->IsPointInside(vec2(1, -1)));
    // A point inside is its own closest point; the one outside below drops onto the top edge at y
    // 0.
    EXPECT_EQ(quad->GetClosestPoint(vec2(101, -1)), vec2(101, -1));
    const vec2 closest = quad->GetClosestPoint(vec2(102, 3));
    EXPECT_NEAR(closest.x, 102.0f, 1e-4f);
    EXPECT_NEAR(closest.y, 0.0f, 1e-4f);
    const std::vector<vec2> world = quad->GetWorldPolygon();
    ASSERT_EQ(world.size(), 4u);
    EXPECT_EQ(world[2], vec2(104, -2));

    // A collider without a polygon contains nothing, overlaps nothing and returns the queried
    // point itself.
    ptr<ZCollider2D> plain(new ZCollider2D());
    EXPECT_EQ(plain->GetName(), "NewCollider2D");
    EXPECT_FALSE(plain->IsPointInside(vec2(0, 0)));
    EXPECT_EQ(plain->GetClosestPoint(vec2(5, 6)), vec2(5, 6));
    EXPECT_TRUE(plain->GetWorldPolygon().empty());
    EXPECT_FALSE(plain->IntersectsWith(quad.get()));
}

TEST(Collider, IntersectsWithGivesOneRecordPerOverlappingPartPair)
{
    ptr<ZNode2D> root(new ZNode2D());
    ptr<ZColliderQuad> a = Quad(root.get(), 0, 0, 2, 2);
    ptr<ZColliderQuad> b = Quad(root.get(), 1.9f, 0, 2, 2);
    ptr<ZColliderQuad> far = Quad(root.get(), 10, 0, 2, 2);
    // Starts with three entries, so a size of 1 afterwards shows that the call replaces old
    // contents.
    std::vector<ZConvexCollisionInfo> list(3);
    EXPECT_TRUE(a->IntersectsWith(b.get(), &list));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_FALSE(list[0].IsNull);
    // The first quad ends at x 2 and the second begins at 1.9. The normal points from the collider
    // asked toward the other.
    EXPECT_NEAR(list[0].Depth, 0.1f, 1e-4f);
    EXPECT_NEAR(list[0].Normal.x, 1.0f, 1e-5f);
    EXPECT_TRUE(a->IntersectsWith(b.get()));
    EXPECT_FALSE(a->IntersectsWith(far.get(), &list));
    EXPECT_TRUE(list.empty());
    // A null collider counts as no overlap.
    EXPECT_FALSE(a->IntersectsWith(nullptr, &list));
}

TEST(Collider, RayCastFindsTheNearestColliderUnderTheRoot)
{
    // The root is a collider too, with its top-left corner at (-50, 50), so a child at (5, 1)
    // begins at world x -45 and the ray at y 50 crosses its middle.
    ptr<ZColliderQuad> root(new ZColliderQuad(vec2(100, 100), vec3(-50, 50, 0)));
    ptr<ZColliderQuad> nearA = Quad(root.get(), 5, 1, 2, 2);
    ptr<ZNode2D> group(new ZNode2D());
    root->AttachChild(group.get());
    // At the same world place as the first quad, but one level deeper, to make a tie at distance
    // 5.
    ptr<ZColliderQuad> nearB = Quad(group.get(), 5, 1, 2, 2);
    ptr<ZColliderQuad> farther = Quad(root.get(), 10, 1, 2, 2);

    const ZRay2D ray(vec2(-50, 50), vec2(1, 0));
    ZNodeRayCastInfo hit = ZCollider2D::RayCast(root.get(), ray, 1000.0f, nullptr);
    ASSERT_FALSE(hit.IsNull);
    // On equal distance the collider that comes first in the tree is reported.
    EXPECT_EQ(hit.Collider.Get(), nearA.get());
    EXPECT_NEAR(hit.Time, 5.0f, 1e-4f);
    EXPECT_NEAR(hit.Point.x, -45.0f, 1e-4f);
    EXPECT_NEAR(hit.Normal.x, -1.0f, 1e-5f);

    // The filter returns false to skip a collider. Both tied quads have to go before the one at
    // distance 10 can be hit.
    hit = ZCollider2D::RayCast(root.get(), ray, 1000.0f,
                               [&](ZCollider2D* c) { return c != nearA.get() && c != nearB.get(); });
    EXPECT_EQ(hit.Collider.Get(), farther.get());
    EXPECT_NEAR(hit.Time, 10.0f, 1e-4f);

    // Too short a ray, or only the root itself: no hit.
    EXPECT_TRUE(ZCollider2D::RayCast(root.get(), ray, 2.0f, nullptr).IsNull);
    ptr<ZColliderQuad> alone(new ZColliderQuad(vec2(100, 100), vec3(-50, 50, 0)));
    EXPECT_TRUE(ZCollider2D::RayCast(alone.get(), ray, 1000.0f, nullptr).IsNull);

    // A ray starting inside a collider does not hit that one.
    const ZRay2D inside(vec2(-44, 50), vec2(1, 0));
    hit = ZCollider2D::RayCast(root.get(), inside, 1000.0f, nullptr);
    EXPECT_EQ(hit.Collider.Get(), farther.get());
}

TEST(Collider, PicksByPolygonNotByRectangle)
{
    ptr<ZNode2D> root(new ZNode2D());
    ptr<ZColliderShape> triangle(new ZColliderShape());
    root->AttachChild(triangle.get());
    // The slanted side is the line y = -x, and points below it are inside.
    for (const vec2& p : { vec2(0, -4), vec2(4, -4), vec2(0, 0) })
        triangle->GetIndexedPolygon()->AddVertex(p);
    triangle->RebuildPolygon();
    ASSERT_EQ(triangle->GetSize(), vec2(4, 4));

    // (1, -3) lies in the triangle; (3, -1) in its rectangle only.
    EXPECT_EQ(root->PickNode(vec2(1, -3), true), triangle.get());
    EXPECT_EQ(root->PickNode(vec2(3, -1), true), nullptr);

    std::vector<ZNode2D::RayHit> hits;
    EXPECT_EQ(triangle->PickNodesByRay(vec3(1, -3, 10), vec3(1, -3, -10), hits, true, 0), triangle.get());
    ASSERT_EQ(hits.size(), 1u);
    // The ray starts at z 10 and meets the node's plane at z 0, so the recorded distance is 10.
    EXPECT_NEAR(hits[0].second, 10.0f, 1e-4f);
    hits.clear();
    EXPECT_EQ(triangle->PickNodesByRay(vec3(3, -1, 10), vec3(3, -1, -10), hits, true, 0), nullptr);
    triangle->SetVisible(false);
    // The same ray hit before, so only the visibility can make the result null.
    EXPECT_EQ(triangle->PickNodesByRay(vec3(1, -3, 10), vec3(1, -3, -10), hits, true, 0), nullptr);
}

TEST(Collider, SceneFilesKeepThePolygonAndThePointNumber)
{
    // Types are registered first, since reading the text has to create nodes from their type
    // names.
    ZTypeManager::Instance().ReflectAllTypes();
    ptr<ZNode2D> root(new ZNode2D());
    ptr<ZColliderShape> shape(new ZColliderShape());
    root->AttachChild(shape.get());
    for (const vec2& p : { vec2(0, -4), vec2(4, -4), vec2(0, 0) })
        shape->GetIndexedPolygon()->AddVertex(p);
    shape->RebuildPolygon();
    ptr<ZColliderEllipse> ellipse(new ZColliderEllipse());
    root->AttachChild(ellipse.get());
    ellipse->SetSize(vec2(2, 2));
    ellipse->SetPointNumber(6);

    const std::string text = SerializeToJson(MakeObjectValue(root.get()));
    EXPECT_NE(text.find("\"Polygon\""), std::string::npos);
    EXPECT_NE(text.find("\"PointNumber\""), std::string::npos);
    ptr<ZNode2D> read(AnyCast<ZNode2D*>(DeserializeFromJson(text)));
    ASSERT_TRUE(read);
    ASSERT_EQ(read->GetChildsCount(), 2);
    auto* readShape = dynamic_cast<ZColliderShape*>(read->GetChildNode(0));
    auto* readEllipse = dynamic_cast<ZColliderEllipse*>(read->GetChildNode(1));
    ASSERT_NE(readShape, nullptr);
    ASSERT_NE(readEllipse, nullptr);
    ExpectOutline(*readShape, { { 0, -4 }, { 4, -4 }, { 0, 0 } });
    EXPECT_EQ(readEllipse->GetPointNumber(), 6);
    // Only the size and the point count need to survive for this: the outline must be there after
    // loading without another setter call.
    EXPECT_EQ(readEllipse->GetIndexedPolygon()->GetVerticesCount(), 6);
}
