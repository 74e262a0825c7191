/*
 * Checks hit testing on node trees: which node a 2D point or a 3D segment selects, and in what
 * order ray hits come back. The tests build small trees with Box, so a node's position is its top
 * left corner and no state passes between tests. Results are compared as raw pointers into trees
 * that the local handles keep alive.
 */
#include "scene/ZNode2D.h"
#include "support/MathPrinters.h"

#include <gtest/gtest.h>

namespace
{
ptr<ZNode2D> Box(float x, float y, float w, float h)
{
    ptr<ZNode2D> node(new ZNode2D());
    node->SetPosition(vec3(x, y, 0));
    node->SetSize(vec2(w, h));
    return node;
}
} // namespace

TEST(NodePick, LaterSiblingsAndChildrenWin)
{
    // Rectangles extend right and down from the position (y up).
    ptr<ZNode2D> root = Box(0, 0, 100, 100);
    ptr<ZNode2D> first = Box(10, -10, 50, 50);
    // The first box covers x 10 to 60 and y -60 to -10, this one x 30 to 80 and y -80 to -30, so
    // (40, -40) lies in both and (15, -15) only in the first.
    ptr<ZNode2D> second = Box(30, -30, 50, 50);
    root->AttachChild(first);
    root->AttachChild(second);

    struct Case
    {
        vec2 point;
        bool recursive;
        ZNode2D* expected;
    };
    const Case cases[] = {
        { { 40, -40 }, true, second.get() }, // overlap: the later sibling
        { { 15, -15 }, true, first.get() },
        { { 95, -95 }, true, root.get() },
        { { 40, -40 }, false, root.get() }, // non-recursive: the node itself
        { { 150, 0 }, true, nullptr },
        { { 50, 10 }, true, nullptr }, // above the top edge
    };
    for (const Case& c : cases)
        EXPECT_EQ(root->PickNode(c.point, c.recursive), c.expected) << c.point;

    ptr<ZNode2D> empty = Box(0, 0, 0, 0);
    // With no area, not even the node's own corner counts as a hit.
    EXPECT_EQ(empty->PickNode(vec2(0, 0), true), nullptr);
}

TEST(NodePick, InvisibleParentHidesItsChildren)
{
    ptr<ZNode2D> root = Box(0, 0, 100, 100);
    ptr<ZNode2D> child = Box(10, -10, 20, 20);
    root->AttachChild(child);
    root->SetVisible(false);
    // The point lies in both boxes, but the hidden root ends the search before the child, whose
    // own visible flag was never changed.
    EXPECT_EQ(root->PickNode(vec2(15, -15), true), nullptr);
    EXPECT_FALSE(child->IsVisibleInHierarchy());
}

TEST(NodePick, RotatedNodeUsesItsQuadrilateral)
{
    ptr<ZNode2D> node = Box(0, 0, 10, 2);
    node->SetRotation(90); // clockwise: local +x turns to -y, local -y turns to -x
    // The turned box covers x -2 to 0 and y -10 to 0. The first point is inside only after the
    // turn, the second only before it, so a test against the unrotated rectangle fails both
    // checks.
    EXPECT_EQ(node->PickNode(vec2(-1, -5), false), node.get());
    EXPECT_EQ(node->PickNode(vec2(5, -1), false), nullptr);
}

TEST(NodePick, RaysSortByDistanceAndSkipParallelRays)
{
    ptr<ZNode2D> root = Box(0, 0, 100, 100);
    ptr<ZNode2D> near = Box(0, 0, 100, 100);
    near->SetPosition(vec3(0, 0, 5));
    root->AttachChild(near);

    std::vector<ZNode2D::RayHit> hits;
    // The ray starts at z 10 and meets the child at z 5 and the root at z 0, hence the distances 5
    // and 10.
    EXPECT_EQ(root->PickNodesByRay(vec3(50, -50, 10), vec3(50, -50, -10), hits, true, 0), near.get());
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_FLOAT_EQ(hits[0].second, 5.0f);
    EXPECT_FLOAT_EQ(hits[1].second, 10.0f);

    hits.clear();
    // This ray runs within the root's own plane, so there is no single crossing point to report
    // although it passes over the rectangle.
    EXPECT_EQ(root->PickNodesByRay(vec3(-10, -50, 0), vec3(200, -50, 0), hits, false, 0), nullptr);
    EXPECT_TRUE(hits.empty());

    // Equal distances keep the order of collection: the child before its parent.
    ptr<ZNode2D> flat = Box(0, 0, 100, 100);
    ptr<ZNode2D> twin = Box(0, 0, 100, 100);
    flat->AttachChild(twin);
    hits.clear();
    EXPECT_EQ(flat->PickNodesByRay(vec3(50, -50, 10), vec3(50, -50, -10), hits, true, 0), twin.get());
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[1].first, flat.get());
}
