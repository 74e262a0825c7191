// Node-tree geometry: the rectangle collectors of the editor's box selection and the inherited scale.
#include "scene/NodeGeometry.h"
#include "scene/ZCamera.h"
#include "scene/ZNode2D.h"

#include <gtest/gtest.h>

namespace
{
// A node whose box in its parent's space is (x, y) to (x + w, y + h): its top-left corner sits at
// (x, y + h).
ptr<ZNode2D> Box(float x, float y, float w, float h)
{
    ptr<ZNode2D> node(new ZNode2D());
    node->SetPosition(vec3(x, y + h, 0));
    node->SetSize(vec2(w, h));
    return node;
}
} // namespace

TEST(NodeGeometry, InsideRectIsStrictOnTheLowerEdgeOnly)
{
    ptr<ZNode2D> root(new ZNode2D());
    ptr<ZNode2D> child = Box(1, 1, 2, 2);
    ptr<ZNode2D> grandChild = Box(0.5f, -1.5f, 1, 1); // (1.5, 1.5) to (2.5, 2.5) in the world
    root->AttachChild(child);
    child->AttachChild(grandChild);
    std::vector<ZNode2D*> picked;
    CollectNodesInsideRect(root.get(), picked, ZRectF(1, 0, 5, 5)); // shares the left edge
    EXPECT_EQ(picked, (std::vector<ZNode2D*>{ grandChild.get(), child.get() })); // deeper first
    EXPECT_EQ(child->GetWorldBoundingBox(), ZRectF(1, 1, 2, 2));
    picked.clear();
    CollectNodesInsideRect(root.get(), picked, ZRectF(0, 1, 5, 5)); // shares the lower edge
    EXPECT_EQ(picked, (std::vector<ZNode2D*>{ grandChild.get() }));
}

TEST(NodeGeometry, IntersectingRectSkipsBoxesThatHoldIt)
{
    // The root's box holds the selection rectangle, so it is not picked.
    ptr<ZNode2D> root = Box(-100, -100, 1000, 1000);
    ptr<ZNode2D> a = Box(100, -900, 2, 2); // from the root's top-left (-100, 900): (0, 0) to (2, 2)
    ptr<ZNode2D> b = Box(105, -895, 2, 2); // (5, 5) to (7, 7)
    root->AttachChild(a);
    root->AttachChild(b);
    std::vector<ZNode2D*> picked;
    CollectNodesIntersectingRect(root.get(), picked, ZRectF(1, 1, 4, 4)); // touches b's corner
    EXPECT_EQ(picked, (std::vector<ZNode2D*>{ b.get(), a.get() }));
    picked.clear();
    CollectNodesIntersectingRect(root.get(), picked, ZRectF(0.5f, 0.5f, 1, 1)); // inside a
    EXPECT_TRUE(picked.empty());
}

TEST(NodeGeometry, AccumulatedScale)
{
    EXPECT_EQ(GetAccumulatedScale(nullptr), vec2(1, 1));
    ptr<ZNode2D> parent(new ZNode2D());
    ptr<ZNode2D> child(new ZNode2D());
    parent->AttachChild(child);
    parent->SetScale(vec2(2, 3));
    child->SetScale(vec2(0.5f, 2));
    EXPECT_EQ(GetAccumulatedScale(child.get()), vec2(1, 6));
}

TEST(NodeGeometry, ScreenPointsLandOnTheGroundPlane)
{
    ZCamera camera;
    camera.SetPerspective(90.0f, 200.0f, 100.0f, 0.1f, 1000.0f);
    camera.LookAt(vec3(0, 0, 100), vec3(0, 0, 0), vec3(0, 1, 0));
    const vec2 view(200, 100);

    const vec3 centre = ScreenToWorldOnPlane(&camera, vec2(100, 50), view);
    EXPECT_NEAR(centre.x, 0.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 0.0f, 1e-3f);
    EXPECT_NEAR(centre.z, 0.0f, 1e-4f);

    // Screen y grows downwards: a point right of and above the centre lands at positive x and y, and
    // projects back to the same pixel with y counted from the bottom.
    const vec3 p = ScreenToWorldOnPlane(&camera, vec2(150, 25), view);
    EXPECT_GT(p.x, 0.0f);
    EXPECT_GT(p.y, 0.0f);
    EXPECT_NEAR(p.z, 0.0f, 1e-4f);
    bool ok = false;
    const vec3 back = camera.Project(p, ok);
    ASSERT_TRUE(ok);
    EXPECT_NEAR(back.x, 150.0f, 1e-2f);
    EXPECT_NEAR(back.y, 75.0f, 1e-2f);

    EXPECT_EQ(ScreenToWorldOnPlane(nullptr, vec2(1, 1), view), vec3(0, 0, 0));
}
