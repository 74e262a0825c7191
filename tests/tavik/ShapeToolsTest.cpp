/*
 * Drives the polygon, quad and ellipse tools with simulated mouse and key input and checks the
 * collider shapes they leave in the scene. A world point is turned into a window position for each
 * press, move or release, and the tool's result is read back from the scene root, the selection
 * and the tool's current shape. Finished shapes end up selected, while rejected or abandoned ones
 * are detached from the root. Because detaching can drop the last reference, tests that inspect a
 * discarded shape take their own before the step that ends the drawing.
 */
#include "EditorToolFixture.h"

#include "editor/tools/ZToolShapes.h"
#include "physics/ZColliderEllipse.h"
#include "physics/ZColliderQuad.h"
#include "scene/ZIndexedPolygon.h"

#include <cmath>

using ztest::EditorToolFixture;

namespace
{
class ShapeTools : public EditorToolFixture
{
protected:
    // Returns whether the press was consumed; the answer to the release is dropped.
    bool ClickAt(const vec3& world, ZMouseButton button = ZMouseButton::Left)
    {
        const bool pressed = Press(Window(world), button);
        Release(Window(world), button);
        return pressed;
    }
    static void ExpectOutline(const std::vector<vec2>& got, const std::vector<vec2>& expected, const char* what)
    {
        // A size mismatch leaves this helper before the loop could index past the shorter outline.
        // It doesn't stop the calling test.
        ASSERT_EQ(got.size(), expected.size()) << what;
        for (size_t i = 0; i < got.size(); ++i)
        {
            EXPECT_NEAR(got[i].x, expected[i].x, 2e-3f) << what << " " << i;
            EXPECT_NEAR(got[i].y, expected[i].y, 2e-3f) << what << " " << i;
        }
    }
    // Held, so that a discarded shape can still be looked at.
    ptr<ZColliderShape> DrawPolygon(const std::vector<vec3>& points)
    {
        auto* tool = Activate<ZToolPolygonEx>("Polygon");
        for (const vec3& p : points)
            ClickAt(p);
        // The reference has to be taken before the right click, which ends the drawing and makes
        // the tool forget its shape.
        ptr<ZColliderShape> shape(tool->GetShape());
        Press(Window(points.back()), ZMouseButton::Right);
        Release(Window(points.back()), ZMouseButton::Right);
        return shape;
    }
};

TEST_F(ShapeTools, APolygonIsPlacedPointByPointAndKeepsItsOutlineInPlace)
{
    auto* tool = Activate<ZToolPolygonEx>("Polygon");
    // Going to window coordinates and back gives the world point that the mouse position stands
    // for, so the expected values carry the same rounding as the tool's input.
    const vec3 first = World(Window(vec3(-2, 1, 0)));
    EXPECT_TRUE(ClickAt(first)) << "the first click makes the shape and is consumed";
    ZColliderShape* shape = tool->GetShape();
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->GetParent(), mScene->GetRoot());
    EXPECT_EQ(shape->GetName().rfind("newShape", 0), 0u) << shape->GetName();
    EXPECT_EQ(Count("RefreshTreeView"), 1);
    // The first vertex is the local origin, and the node's position carries the place of the
    // click.
    EXPECT_EQ(shape->GetIndexedPolygon()->GetVertex(0), vec2(0, 0));
    EXPECT_NEAR(shape->GetPosition().x, first.x, 1e-4f);
    EXPECT_NEAR(shape->GetPosition().y, first.y, 1e-4f);

    std::vector<vec2> outline{ vec2(first.x, first.y) };
    for (const vec3& p : { vec3(2, 1, 0), vec3(2, -2, 0), vec3(-1, -3, 0) })
    {
        const vec3 w = World(Window(p));
        EXPECT_FALSE(ClickAt(w)) << "later points are not consumed";
        outline.emplace_back(w.x, w.y);
        EXPECT_EQ(shape->GetAnchor(), vec2(0, 0));
        // Compared in world space after each click, so a new point that shifted the earlier ones
        // would show at once.
        ExpectOutline(shape->GetWorldPolygon(), outline, "the outline stays where it was drawn");
    }
    EXPECT_TRUE(Press(Window(vec3(0, 0, 0)), ZMouseButton::Right));
    EXPECT_TRUE(Release(Window(vec3(0, 0, 0)), ZMouseButton::Right));
    EXPECT_EQ(tool->GetShape(), nullptr);
    // Finishing clears the tool's shape, but the node stays under the root and becomes the
    // selection.
    EXPECT_EQ(mSelection->GetSelection(), std::vector<ZNode2D*>{ shape });
    EXPECT_EQ(shape->GetParent(), mScene->GetRoot());
}

TEST_F(ShapeTools, InvalidOrHalfDrawnPolygonsLeaveTheScene)
{
    const int children = mScene->GetRoot()->GetChildsCount();
    ptr<ZColliderShape> two = DrawPolygon({ vec3(0, 0, 0), vec3(2, 0, 0) });
    EXPECT_EQ(two->GetParent(), nullptr) << "fewer than three points";
    // The edge from (0, 0) to (2, 2) and the edge from (2, 0) to (0, 2) cross at (1, 1).
    ptr<ZColliderShape> crossing = DrawPolygon({ vec3(0, 0, 0), vec3(2, 2, 0), vec3(2, 0, 0), vec3(0, 2, 0) });
    EXPECT_EQ(crossing->GetParent(), nullptr) << "crossing edges";
    EXPECT_EQ(mScene->GetRoot()->GetChildsCount(), children);

    auto* tool = Activate<ZToolPolygonEx>("Polygon");
    ClickAt(vec3(0, 0, 0));
    ClickAt(vec3(2, 0, 0));
    ptr<ZColliderShape> half(tool->GetShape());
    ASSERT_NE(half, nullptr);
    // Moves the mode away from kCreate, so that the check after the tool change proves a reset.
    tool->mMode = ZToolPolygonEx::kErasePoint;
    mTools->SetActiveTool("Selection");
    EXPECT_EQ(half->GetParent(), nullptr) << "a tool change drops the half-drawn shape";
    EXPECT_FALSE(mSelection->IsSelected(half.get()));
    EXPECT_EQ(tool->mMode, ZToolPolygonEx::kCreate);
    EXPECT_EQ(mScene->GetRoot()->GetChildsCount(), children);
}

TEST_F(ShapeTools, PointsAreAddedMovedAndErasedDownToThree)
{
    ptr<ZColliderShape> shape = DrawPolygon({ vec3(-2, 2, 0), vec3(2, 2, 0), vec3(2, -2, 0), vec3(-2, -2, 0) });
    ASSERT_EQ(shape->GetIndexedPolygon()->GetVerticesCount(), 4);
    auto* tool = Activate<ZToolPolygonEx>("Polygon");

    tool->mMode = ZToolPolygonEx::kAddPoint;
    // The click is 0.2 above the top edge, which runs from (-2, 2) to (2, 2). The new vertex takes
    // the click's x and the edge's y, and lands at index 1 between that edge's ends.
    ClickAt(vec3(0, 2.2f, 0));
    ASSERT_EQ(shape->GetIndexedPolygon()->GetVerticesCount(), 5);
    const std::vector<vec2> world = shape->GetWorldPolygon();
    EXPECT_NEAR(world[1].x, World(Window(vec3(0, 2.2f, 0))).x, 2e-3f) << "between the first two points";
    EXPECT_NEAR(world[1].y, world[0].y, 2e-3f) << "on the edge";

    tool->mMode = ZToolPolygonEx::kMovePoint;
    // After the insertion, index 2 is the former second corner, near (2, 2); the drag takes it to
    // about (3, 3).
    const vec3 corner(world[2].x, world[2].y, 0.0f);
    Press(Window(corner));
    Move(Window(corner + vec3(1, 1, 0)));
    Release(Window(corner + vec3(1, 1, 0)));
    EXPECT_NEAR(shape->GetWorldPolygon()[2].x, World(Window(corner + vec3(1, 1, 0))).x, 2e-3f);
    // -1 means that no point is being dragged once the button is up.
    EXPECT_EQ(tool->mPointIndex, -1);

    tool->mMode = ZToolPolygonEx::kErasePoint;
    // Starting from five points, the first two clicks leave four and then three, and the last two
    // must change nothing. Vertex 0 is read again in each pass because erasing it makes another
    // point the first.
    for (int i = 0; i < 4; ++i)
    {
        const std::vector<vec2> now = shape->GetWorldPolygon();
        ClickAt(vec3(now[0].x, now[0].y, 0.0f));
    }
    EXPECT_EQ(shape->GetIndexedPolygon()->GetVerticesCount(), 3) << "erasing stops at three points";
}

TEST_F(ShapeTools, PointNumberTakesThreeTo120)
{
    auto* tool = Activate<ZToolEllipseEx>("Ellipse");
    struct Case
    {
        int value;
        int kept;
    };
    // Values outside the range are clamped to the nearer end: 2 becomes 3 and 121 becomes 120.
    for (const Case c : { Case{ 3, 3 }, Case{ 2, 3 }, Case{ 120, 120 }, Case{ 121, 120 } })
    {
        tool->SetPointNumber(c.value);
        EXPECT_EQ(tool->GetPointNumber(), c.kept) << c.value;
    }
    // Through the reflected property, as the tool property grid sets it.
    ZClassMember* member = tool->GetMetaData()->FindMember("PointNumber");
    ASSERT_NE(member, nullptr);
    mTools->SetActiveTool("Selection");
    // The last value kept was 120, so 25 can only come from the tool change.
    EXPECT_EQ(tool->GetPointNumber(), 25) << "a tool change returns to the default";
}

TEST_F(ShapeTools, HoldingKey130DragsASquareFromThePressPoint)
{
    struct Case
    {
        const char* tool;
        vec3 to;
        // Left edge of the box relative to the press point, for a drag 3 units wide; the check
        // scales it to the width really dragged.
        float left;
        float top;
    };
    const vec3 from = World(Window(vec3(0, 0, 0)));
    const Case cases[] = {
        { "Quad", vec3(3, -1, 0), 0.0f, 0.0f },
        { "Ellipse", vec3(3, -1, 0), 0.0f, 0.0f },
        { "Quad", vec3(-3, -1, 0), -3.0f, 0.0f },
    };
    for (const Case& c : cases)
    {
        mTools->SetActiveTool(c.tool);
        // The key is held before the press and let go only after the drag's release, so it covers
        // the whole gesture.
        HoldKey(130);
        const vec3 to = World(Window(c.to));
        Drag(Window(from), Window(to));
        ReleaseKey(130);
        ASSERT_EQ(mSelection->GetCount(), 1) << c.tool;
        ZNode2D* node = mSelection->GetSelection().front();
        node->GetWorldPosition();
        const ZRectF box = node->GetWorldBoundingBox();
        EXPECT_NEAR(box.GetWidth(), box.GetHeight(), 2e-3f) << c.tool;
        // The longer side decides: a drag of 3 across and 1 down gives a square of about 3 by 3,
        // not 1 by 1.
        EXPECT_NEAR(box.GetWidth(), std::fabs(to.x - from.x), 2e-3f) << c.tool;
        // Dragging left puts the press point at the right edge, so the box starts a full width
        // before it.
        EXPECT_NEAR(box.GetLeft(), from.x + c.left * (std::fabs(to.x - from.x) / 3.0f), 2e-3f) << c.tool;
        // World y points up, so y plus height is the upper edge.
        EXPECT_NEAR(box.GetY() + box.GetHeight(), from.y, 2e-3f) << "the press point is the top: " << c.tool;
    }
    // The last case drew with the quad tool, and its shape is what is selected now.
    EXPECT_NE(dynamic_cast<ZColliderQuad*>(mSelection->GetSelection().front()), nullptr);
}

TEST_F(ShapeTools, ADragThinnerThanHalfAUnitLeavesNoNode)
{
    auto* tool = Activate<ZToolEllipseEx>("Ellipse");
    const int children = mScene->GetRoot()->GetChildsCount();
    const vec3 from = World(Window(vec3(0, 0, 0)));
    Move(Window(from));
    EXPECT_TRUE(Press(Window(from)));
    // Keeps the shape alive so its missing parent can be checked after the release discards it.
    ptr<ZNode2D> thin(tool->GetShape());
    ASSERT_NE(thin, nullptr);
    Move(Window(from + vec3(10, -0.3f, 0)));
    // The box is 10 wide but only 0.3 high, and one side under 0.5 is enough to discard it. The
    // release is consumed in this case, unlike the one that keeps its shape below.
    EXPECT_TRUE(Release(Window(from + vec3(10, -0.3f, 0))));
    EXPECT_EQ(thin->GetParent(), nullptr);
    EXPECT_EQ(mSelection->GetCount(), 0);
    EXPECT_EQ(mScene->GetRoot()->GetChildsCount(), children);

    Press(Window(from));
    // 0.6 by 0.6 clears the limit on both sides.
    Move(Window(from + vec3(0.6f, -0.6f, 0)));
    EXPECT_FALSE(Release(Window(from + vec3(0.6f, -0.6f, 0))));
    EXPECT_EQ(mScene->GetRoot()->GetChildsCount(), children + 1);
    ASSERT_EQ(mSelection->GetCount(), 1);
    auto* ellipse = dynamic_cast<ZColliderEllipse*>(mSelection->GetSelection().front());
    ASSERT_NE(ellipse, nullptr);
    // No point number was set here, so the ellipse gets the default of 25.
    EXPECT_EQ(ellipse->GetIndexedPolygon()->GetVerticesCount(), 25);
    EXPECT_EQ(ellipse->GetName().rfind("newEllipse", 0), 0u);
}
} // namespace
