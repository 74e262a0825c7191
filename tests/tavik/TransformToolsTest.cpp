/*
 * Plays pointer and key gestures against the editor's transform and selection tools and checks the
 * resulting nodes, selection, notifications and pixels. A typical test selects nodes, activates a
 * tool, updates or draws it so that the gizmo has screen geometry, and then aims at points
 * computed from that geometry. The pointer has to hover over a handle before the press, because
 * the hover sets the active handle that a drag uses. Gizmo points are in screen space and go
 * through FromScreen to become window points, while World and Window convert between window and
 * scene positions. Count returns the notifications since its previous call, so reading it also
 * resets it.
 */
#include "EditorToolFixture.h"

#include "editor/tools/ZToolTransformEx.h"
#include "editor/tools/ZToolUniversalEx.h"
#include "core/ZFileSystem.h"
#include "scene/ZText.h"
#include "support/HeadlessGL.h"
#include "widgets/ZTable.h"
#include "widgets/ZTableCell.h"

#include <cmath>

using ztest::EditorToolFixture;

namespace
{
class TransformTools : public EditorToolFixture
{
protected:
    // A node centred on its anchor, selected alone.
    ZNode2D* SelectCentred(const vec2& size, const vec3& position, float rotation = 0.0f)
    {
        // The centred anchor makes the node's position its middle: size (4, 2) reaches 2 units
        // left and right of it and 1 unit up and down.
        ZNode2D* node = AddNode(size, position);
        node->SetIsAnchorPercent(true);
        node->SetAnchor(vec2(0.5f, 0.5f));
        node->SetRotation(rotation);
        mSelection->Set(node);
        // The result is dropped on purpose: this uses up the notification from Set, so a later
        // Count starts from zero.
        Count("OnSelectionChanged");
        return node;
    }
    // The window point a fraction of the way from the gizmo's centre to an axis end.
    vec2 AlongAxis(const ZOrigin& gizmo, const vec2& end, float fraction = 0.5f)
    {
        // The interpolation is done in screen space and only the result is converted. Fraction 0
        // is the gizmo's centre and 1 the axis end; 0.8 of an 80 pixel axis lies 64 pixels out.
        return FromScreen(gizmo.mScreenOrigin + (end - gizmo.mScreenOrigin) * fraction);
    }
};

TEST_F(TransformTools, TheToolNamesHoldTheirToolClasses)
{
    const std::pair<const char*, const char*> expected[] = {
        { "Selection", "ZToolUniversalEx" },
        { "Translation", "ZToolTranslateEx" },
        { "Rotation", "ZToolRotateEx" },
        { "Scale", "ZToolScaleEx" },
        { "Anchor", "ZToolAnchorEx" },
        { "Polygon", "ZToolPolygonEx" },
        { "Quad", "ZToolQuadEx" },
        { "Ellipse", "ZToolEllipseEx" },
        { "EditBezierMesh", "ZToolEditBezierMeshEx" },
        { "EditDynamicBezierMesh", "ZToolEditDynamicBezierEx" },
        { "EditCloth", "ZToolEditClothEx" },
        { "BezierCurve", "ZToolBezierCurveEx" },
        { "PolygonCutter", "ZToolPolygonCutterEx" },
        { "NodePicker", "ZToolPickerEx" },
    };
    for (const auto& [name, type] : expected)
    {
        ZToolEx* tool = mTools->GetTool(name);
        // A fatal assertion, because the next line dereferences the tool. The name says which
        // table row failed.
        ASSERT_NE(tool, nullptr) << name;
        EXPECT_EQ(tool->GetMetaData()->GetTypeName(), type) << name;
    }
    // The options the tool property grid shows.
    EXPECT_NE(mTools->GetTool("Translation")->GetMetaData()->FindMember("mOffsetAcceleration"), nullptr);
    EXPECT_NE(mTools->GetTool("Ellipse")->GetMetaData()->FindMember("PointNumber"), nullptr);
    EXPECT_NE(mTools->GetTool("PolygonCutter")->GetMetaData()->FindMember("mCutWidth"), nullptr);
}

TEST_F(TransformTools, WithTheTwoDimensionalCameraOnlyXYAndTheirPlaneArePicked)
{
    SelectCentred(vec2(2, 2), vec3(0, 0, 0));
    auto* tool = Activate<ZToolTranslateEx>("Translation");
    EXPECT_FLOAT_EQ(tool->mGizmo.mSize, 80.0f) << "a perspective camera";
    tool->Update(0.0f);
    tool->Draw();
    ZTranslateOrigin& gizmo = tool->GetGizmo();
    // Seen straight down, the Z axis is a point and its two planes have no handle.
    EXPECT_NEAR((gizmo.mAxisEndZ - gizmo.mScreenOrigin).Length(), 0.0f, 1e-3f);
    EXPECT_TRUE(gizmo.mHandleXZ.empty());
    EXPECT_TRUE(gizmo.mHandleYZ.empty());
    EXPECT_NEAR((gizmo.mAxisEndX - gizmo.mScreenOrigin).Length(), 80.0f, 1e-3f) << "zoomed in: full length";
    ASSERT_EQ(gizmo.mHandleXY.size(), 4u);

    struct Case
    {
        const char* what;
        vec2 window;
        int handle;
        const char* plane;
    };
    // Corners 0 and 2 are opposite each other, so their mean is the middle of the handle.
    const vec2 inHandle = FromScreen((gizmo.mHandleXY[0] + gizmo.mHandleXY[2]) * 0.5f);
    const Case cases[] = {
        { "X axis", AlongAxis(gizmo, gizmo.mAxisEndX, 0.8f), kHandleAxisX, "XY" },
        { "Y axis", AlongAxis(gizmo, gizmo.mAxisEndY, 0.8f), kHandleAxisY, "XY" },
        { "XY handle", inHandle, kHandleXY, "XY" },
        { "beside the X axis, 7 pixels off", AlongAxis(gizmo, gizmo.mAxisEndX, 0.8f) + vec2(0, 7), kHandleNone, "" },
        { "far away", FromScreen(gizmo.mScreenOrigin + vec2(150, 60)), kHandleNone, "" },
    };
    for (const Case& c : cases)
    {
        Move(c.window);
        EXPECT_EQ(tool->mActiveHandle, c.handle) << c.what;
        // With no handle taken the selected plane is not compared, so the empty plane strings in
        // the table are only fillers.
        if (c.handle != kHandleNone)
        {
            EXPECT_EQ(gizmo.mPlanes.GetSelected(), c.plane) << c.what;
        }
    }
}

TEST_F(TransformTools, AnXDragUnderARotatedParentMovesAlongWorldX)
{
    ZNode2D* parent = AddNode(vec2(1, 1), vec3(0, 0, 0));
    parent->SetRotation(30.0f);
    // Rotation and unequal scale together mean that the child's local axes do not line up with the
    // world's. A tool that added the world offset straight to the local position would move the
    // child in a wrong direction and by a wrong length.
    parent->SetScale(vec2(2.0f, 0.5f));
    ZNode2D* child = AddNode(vec2(2, 2), vec3(1, 1, 0), parent);
    mSelection->Set(child);
    auto* tool = Activate<ZToolTranslateEx>("Translation");
    tool->Update(0.0f);
    tool->Draw();
    const vec3 before = child->GetWorldPosition();
    const vec2 from = AlongAxis(tool->GetGizmo(), tool->GetGizmo().mAxisEndX, 0.7f);
    // The pointer also moves 9 pixels in y. The expected distance below uses only the 20 pixels in
    // x, so any leak of y into the result shows.
    Drag(from, from + vec2(20, 9));
    EXPECT_EQ(Count("UpdateKeyValues"), 1);
    const vec3 after = child->GetWorldPosition();
    const float expected = World(from + vec2(20, 0)).x - World(from).x;
    EXPECT_NEAR(after.x - before.x, expected, 1e-3f);
    EXPECT_NEAR(after.y, before.y, 1e-4f) << "the pointer's y is ignored along the X axis";
}

TEST_F(TransformTools, ASelectedParentAndChildMoveOnce)
{
    ZNode2D* parent = AddNode(vec2(4, 4), vec3(-2, 2, 0));
    ZNode2D* child = AddNode(vec2(1, 1), vec3(1, -1, 0), parent);
    // Both nodes are selected although the child already follows its parent. Moving each of them
    // by the full offset would carry the child twice as far in the world, so its local position
    // has to stay untouched.
    mSelection->SetNodes({ parent, child });
    auto* tool = Activate<ZToolTranslateEx>("Translation");
    tool->Update(0.0f);
    tool->Draw();
    const vec3 parentBefore = parent->GetWorldPosition();
    const vec3 childBefore = child->GetWorldPosition();
    const vec3 childLocal = child->GetPosition();
    const vec2 from = FromScreen((tool->GetGizmo().mHandleXY[0] + tool->GetGizmo().mHandleXY[2]) * 0.5f);
    Drag(from, from + vec2(30, -15));
    EXPECT_EQ(tool->mActiveHandle, kHandleXY);
    const vec3 moved = parent->GetWorldPosition() - parentBefore;
    EXPECT_GT(moved.Length(), 0.1f);
    EXPECT_EQ(child->GetPosition(), childLocal) << "the child follows its parent only";
    const vec3 childMoved = child->GetWorldPosition() - childBefore;
    EXPECT_NEAR(childMoved.x, moved.x, 1e-4f);
    EXPECT_NEAR(childMoved.y, moved.y, 1e-4f);
    // The expected offset is measured by converting both pointer positions to the world and
    // subtracting, so the test does not depend on the camera's zoom.
    const vec3 expected = World(from + vec2(30, -15)) - World(from);
    EXPECT_NEAR(moved.x, expected.x, 1e-3f);
    EXPECT_NEAR(moved.y, expected.y, 1e-3f);
}

TEST_F(TransformTools, HoldingTheRightArrowAcceleratesAndReleasingStopsAtOnce)
{
    ZNode2D* node = AddNode(vec2(1, 1), vec3(0, 0, 0));
    ZNode2D* percent = AddNode(vec2(1, 1), vec3(0, 0, 0));
    percent->SetIsPositionPercent(true);
    mSelection->SetNodes({ node, percent });
    auto* tool = Activate<ZToolTranslateEx>("Translation");
    HoldKey(141);
    const int frames = 10;
    for (int i = 0; i < frames; ++i)
        mTools->Update(0.016f);
    // Each frame moves by the speed reached so far, and the speed then grows by 0.0005, so the
    // first frame moves nothing. Ten frames add 0.0005 * (0 + 1 + ... + 9) = 0.0005 * 45 = 0.0225.
    const float expected = 0.0005f * frames * (frames - 1) / 2.0f;
    EXPECT_NEAR(node->GetPosition().x, expected, 1e-6f);
    EXPECT_NEAR(percent->GetPosition().x, expected, 1e-6f) << "nudged even when positioned in percent";
    EXPECT_EQ(node->GetPosition().y, 0.0f);
    // The key values are not posted during the hold but once on release, so a long nudge counts as
    // one edit.
    EXPECT_EQ(Count("UpdateKeyValues"), 0);
    ReleaseKey(141);
    EXPECT_EQ(Count("UpdateKeyValues"), 1);
    mTools->Update(0.016f);
    mTools->Update(0.016f);
    EXPECT_NEAR(node->GetPosition().x, expected, 1e-6f) << "the nudge stops with the key";
    // Any released key posts the key values.
    HoldKey('A');
    ReleaseKey('A');
    EXPECT_EQ(Count("UpdateKeyValues"), 1);
    EXPECT_EQ(tool->mOffsetSpeed.x, 0.0f);
}

TEST_F(TransformTools, RotatingOneNodeKeepsItsAnchorAndPosition)
{
    ZNode2D* node = SelectCentred(vec2(4, 2), vec3(1, 1, 0));
    const vec3 position = node->GetPosition();
    const vec2 anchor = node->GetAnchor();
    auto* tool = Activate<ZToolRotateEx>("Rotation");
    EXPECT_FLOAT_EQ(tool->mGizmo.mSize, 0.2f);
    // For a single node the pivot is the node's anchor point, here its position (1, 1).
    EXPECT_NEAR(tool->mPivot.x, 1.0f, 1e-4f);
    EXPECT_NEAR(tool->mPivot.y, 1.0f, 1e-4f);
    tool->Update(0.0f);
    tool->GetGizmo().UpdateFromCamera(mCamera);
    const std::vector<vec2>& ring = tool->GetGizmo().mHandleXY;
    ASSERT_EQ(ring.size(), 50u);
    // From the ring's right point (angle 0) a quarter turn counter-clockwise on the screen.
    Move(FromScreen(ring[0]));
    ASSERT_EQ(tool->mActiveHandle, kHandleXY);
    Press(FromScreen(ring[0]));
    EXPECT_TRUE(tool->GetAngleText()->IsVisible());
    // The ring has 50 points, about 7.2 degrees apart, so twelve moves reach roughly 86 degrees
    // and the move to the top completes the 90. Small steps keep the direction of the turn
    // unambiguous.
    for (int i = 1; i <= 12; ++i)
        Move(FromScreen(ring[i]));
    const vec2 centre = tool->GetGizmo().mScreenOrigin;
    // The ring's radius, taken from its right point, is used as the y offset. Screen y grows
    // upwards, so adding it gives the topmost point.
    const vec2 top = centre + vec2(0.0f, ring[0].x - centre.x);
    Move(FromScreen(top));
    tool->Update(0.0f);
    // The label is refreshed by Update, not by the pointer move, so Update has to run before the
    // text is read.
    EXPECT_NEAR(std::stoi(tool->GetAngleText()->GetText()), 90, 1);
    Release(FromScreen(top));
    EXPECT_FALSE(tool->GetAngleText()->IsVisible());
    EXPECT_EQ(Count("UpdateKeyValues"), 1);
    EXPECT_NEAR(node->GetRotation(), -90.0f, 0.5f) << "node rotations turn clockwise";
    // Turning about the pivot may not leave traces in the placement: position, anchor and the
    // percent flag have to come back as they were before the drag.
    EXPECT_NEAR(node->GetPosition().x, position.x, 1e-4f);
    EXPECT_NEAR(node->GetPosition().y, position.y, 1e-4f);
    EXPECT_NEAR(node->GetAnchor().x, anchor.x, 1e-4f);
    EXPECT_NEAR(node->GetAnchor().y, anchor.y, 1e-4f);
    EXPECT_TRUE(node->IsAnchorPercent());
}

TEST_F(TransformTools, ThreeTurnsLabel1080InAtMost80Steps)
{
    SelectCentred(vec2(2, 2), vec3(0, 0, 0));
    auto* tool = Activate<ZToolRotateEx>("Rotation");
    tool->Update(0.0f);
    tool->GetGizmo().UpdateFromCamera(mCamera);
    // A copy, unlike the reference in the quarter-turn test, so the targets stay fixed even if the
    // gizmo rebuilds its ring during the drag.
    const std::vector<vec2> ring = tool->GetGizmo().mHandleXY;
    Move(FromScreen(ring[0]));
    Press(FromScreen(ring[0]));
    // Steps 1 to 149 go almost three times round the 50 points and end on point 49. The move after
    // the loop is the 150th step, and 150 * 7.2 degrees is 1080. The label has to add up whole
    // turns instead of falling back to 0 after each one.
    for (int step = 1; step < 150; ++step)
        Move(FromScreen(ring[static_cast<size_t>(step % 50)]));
    // Back at the start, a hair past it.
    Move(FromScreen(ring[0] + vec2(0.0f, 0.05f)));
    tool->Update(0.0f);
    EXPECT_EQ(tool->GetAngleText()->GetText(), "1080");
    // 80 steps have 81 end points, which is the upper limit here. The lower limit makes sure that
    // the arc is still finely divided after three turns.
    EXPECT_LE(tool->mArc.size(), 81u);
    EXPECT_GE(tool->mArc.size(), 60u);
    Release(FromScreen(ring[0]));
}

TEST_F(TransformTools, AMiddleClickMovesThePivotOnlyForSeveralNodes)
{
    ZNode2D* a = SelectCentred(vec2(2, 2), vec3(-3, 0, 0));
    auto* tool = Activate<ZToolRotateEx>("Rotation");
    const vec3 pivot = tool->mPivot;
    // The press is reported as handled in both cases; only the pivot shows whether it had an
    // effect.
    EXPECT_TRUE(Press(Window(vec3(4, 2, 0)), ZMouseButton::Middle));
    EXPECT_EQ(tool->mPivot, pivot);
    ZNode2D* b = AddNode(vec2(2, 2), vec3(3, 0, 0));
    mSelection->SetNodes({ a, b });
    EXPECT_TRUE(Press(Window(vec3(4, 2, 0)), ZMouseButton::Middle));
    EXPECT_NEAR(tool->mPivot.x, 4.0f, 1e-3f);
    EXPECT_NEAR(tool->mPivot.y, 2.0f, 1e-3f);
}

TEST_F(TransformTools, ScalingARotatedNodeAlongXChangesOnlyItsXScale)
{
    ZNode2D* node = SelectCentred(vec2(4, 2), vec3(0, 0, 0), 90.0f);
    auto* tool = Activate<ZToolScaleEx>("Scale");
    tool->Draw();
    ZScaleOrigin& gizmo = tool->GetGizmo();
    // The node's +x turned clockwise by 90 degrees points down the screen.
    const vec2 axis = gizmo.mAxisEndX - gizmo.mScreenOrigin;
    EXPECT_NEAR(axis.x, 0.0f, 1e-2f);
    // Negative y is downwards in screen space.
    EXPECT_LT(axis.y, -10.0f);
    const vec2 from = AlongAxis(gizmo, gizmo.mAxisEndX, 0.5f);
    Move(from);
    ASSERT_EQ(tool->mActiveHandle, kHandleAxisX);
    Press(from);
    const vec3 a = World(from);
    // Twice as far from the anchor as the press along the node's x: the span anchor-corner grows.
    Move(Window(vec3(a.x, a.y * 2.0f, 0.0f)));
    // The press is |a.y| from the anchor, and the node's edge is 2 units from it, half of its
    // width 4. Doubling the pointer's distance stretches that span by |a.y|. With a.y = -1 the
    // factor is (2 + 2 - 1) / 2 = 1.5.
    const float factor = (std::fabs(a.y * 2.0f) + 2.0f - std::fabs(a.y)) / 2.0f;
    EXPECT_NEAR(node->GetScale().x, factor, 1e-3f);
    EXPECT_EQ(node->GetScale().y, 1.0f);
    // Back to the press point gives the initial scale again.
    Move(from);
    EXPECT_NEAR(node->GetScale().x, 1.0f, 1e-4f);
    Release(from);
    EXPECT_EQ(Count("UpdateKeyValues"), 1);
}

TEST_F(TransformTools, TheScaleGizmoPointsFromTheAnchorIntoTheNode)
{
    struct Case
    {
        vec2 fractions;
        vec2 xAxis;
        vec2 yAxis;
    };
    // Nodes extend right and down from their position when the anchor is (0, 0), so the axes point
    // right and down. At (1, 1) the node lies left and up, so both turn round. The centre has no
    // preferred side and gets right and up.
    const Case cases[] = {
        { vec2(0, 0), vec2(1, 0), vec2(0, -1) },
        { vec2(1, 1), vec2(-1, 0), vec2(0, 1) },
        { vec2(0.5f, 0.5f), vec2(1, 0), vec2(0, 1) },
    };
    for (const Case& c : cases)
    {
        ZNode2D* node = AddNode(vec2(4, 2), vec3(0, 0, 0));
        node->SetIsAnchorPercent(true);
        node->SetAnchor(c.fractions);
        mSelection->Set(node);
        auto* tool = Activate<ZToolScaleEx>("Scale");
        tool->Draw();
        ZScaleOrigin& gizmo = tool->GetGizmo();
        const vec2 x = (gizmo.mAxisEndX - gizmo.mScreenOrigin).Normalize();
        const vec2 y = (gizmo.mAxisEndY - gizmo.mScreenOrigin).Normalize();
        EXPECT_NEAR(x.x, c.xAxis.x, 1e-3f) << c.fractions.x;
        EXPECT_NEAR(x.y, c.xAxis.y, 1e-3f) << c.fractions.x;
        EXPECT_NEAR(y.x, c.yAxis.x, 1e-3f) << c.fractions.y;
        EXPECT_NEAR(y.y, c.yAxis.y, 1e-3f) << c.fractions.y;
        // Leaving the tool makes the next pass activate it afresh, since asking for the tool that
        // is already active calls nothing.
        mTools->SetActiveTool("Selection");
    }
}

TEST_F(TransformTools, TwoSelectedNodesAreNotScaled)
{
    ZNode2D* a = SelectCentred(vec2(2, 2), vec3(0, 0, 0));
    auto* tool = Activate<ZToolScaleEx>("Scale");
    tool->Draw();
    ZNode2D* b = AddNode(vec2(2, 2), vec3(5, 0, 0));
    // The second node is added only after the gizmo was drawn, so the axis end used below is the
    // one drawn for the single node.
    mSelection->SetNodes({ a, b });
    const vec2 from = AlongAxis(tool->GetGizmo(), tool->GetGizmo().mAxisEndX, 0.5f);
    Move(from);
    EXPECT_EQ(tool->mActiveHandle, kHandleAxisX) << "hovering still takes the handle";
    Press(from);
    // The press is where scaling is refused: the handle stays taken, but no drag starts and the
    // following move has nothing to act on.
    EXPECT_FALSE(tool->mDragging);
    Move(from + vec2(30, 0));
    EXPECT_EQ(a->GetScale(), vec2(1, 1));
}

namespace
{
// What a drag may change on a node.
struct Placement
{
    vec3 position;
    float rotation;
    vec2 scale;
    vec2 anchor;
    bool anchorPercent;
};

Placement PlacementOf(const ZNode2D* node)
{
    return { node->GetPosition(), node->GetRotation(), node->GetScale(), node->GetAnchor(), node->IsAnchorPercent() };
}

// True when position, rotation or scale differs by more than 0.001. It proves that a drag had an
// effect before the test checks that the effect was undone; the anchor is not looked at.
bool Moved(const ZNode2D* node, const Placement& before)
{
    const Placement p = PlacementOf(node);
    return (p.position - before.position).Length() > 1e-3f || std::fabs(p.rotation - before.rotation) > 1e-3f ||
           (p.scale - before.scale).Length() > 1e-3f;
}

// Compares with a tolerance of 0.0001, ten times finer than Moved, and covers the anchor and its
// percent flag too. The text names the tool in a failure, because the calls sit in a loop.
void ExpectPlacement(const ZNode2D* node, const Placement& expected, const char* what)
{
    const Placement p = PlacementOf(node);
    EXPECT_NEAR(p.position.x, expected.position.x, 1e-4f) << what;
    EXPECT_NEAR(p.position.y, expected.position.y, 1e-4f) << what;
    EXPECT_NEAR(p.rotation, expected.rotation, 1e-4f) << what;
    EXPECT_NEAR(p.scale.x, expected.scale.x, 1e-4f) << what;
    EXPECT_NEAR(p.scale.y, expected.scale.y, 1e-4f) << what;
    EXPECT_NEAR(p.anchor.x, expected.anchor.x, 1e-4f) << what;
    EXPECT_NEAR(p.anchor.y, expected.anchor.y, 1e-4f) << what;
    EXPECT_EQ(p.anchorPercent, expected.anchorPercent) << what;
}
} // namespace

TEST_F(TransformTools, ASwitchAwayAndBackInTheMiddleOfADragPutsTheNodesBackAndEndsTheDrag)
{
    ZNode2D* a = SelectCentred(vec2(2, 2), vec3(-1, 0, 0));
    ZNode2D* b = AddNode(vec2(2, 2), vec3(2, 1, 0));
    b->SetIsAnchorPercent(true);
    b->SetAnchor(vec2(0.5f, 0.5f));
    struct Case
    {
        const char* tool;
        std::vector<ZNode2D*> selected;
    };
    const Case cases[] = {
        { "Translation", { a } },
        { "Rotation", { a, b } },
        { "Scale", { a } },
    };
    for (const Case& c : cases)
    {
        mSelection->SetNodes(c.selected);
        // Taken before the tool is activated, and for both nodes, so a node that is not selected
        // is checked for staying untouched as well.
        const Placement before[] = { PlacementOf(a), PlacementOf(b) };
        ASSERT_TRUE(mTools->SetActiveTool(c.tool));
        ZToolEx* tool = mTools->GetActiveTool();
        tool->Update(0.0f);
        tool->Draw();
        vec2 from;
        // Each tool keeps its gizmo in its own type, so the grab point depends on the class: a
        // spot on the X axis for translation and scale, the first ring point for rotation.
        if (auto* translate = dynamic_cast<ZToolTranslateEx*>(tool))
            from = AlongAxis(translate->GetGizmo(), translate->GetGizmo().mAxisEndX, 0.7f);
        else if (auto* rotate = dynamic_cast<ZToolRotateEx*>(tool))
            from = FromScreen(rotate->GetGizmo().mHandleXY[0]);
        else if (auto* scale = dynamic_cast<ZToolScaleEx*>(tool))
            from = AlongAxis(scale->GetGizmo(), scale->GetGizmo().mAxisEndX, 0.5f);
        Move(from);
        Press(from);
        Move(from + vec2(10, 25));
        // The two moves go different ways in x, +10 and then -5 from the press, and both go up.
        // The end still lies off the start for an X axis drag and for a turn of the ring.
        Move(from + vec2(-5, 40));
        EXPECT_TRUE(Moved(a, before[0])) << c.tool << ": the drag changed the node";

        // The switch goes through the notification instead of a direct SetActiveTool call. No
        // release is sent in between, so leaving the tool is what has to end the drag.
        NotificationManager::Instance().Notify("SetActiveTool", Any(std::string("Selection")));
        NotificationManager::Instance().Notify("SetActiveTool", Any(std::string(c.tool)));
        ASSERT_EQ(mTools->GetActiveTool(), tool);
        ExpectPlacement(a, before[0], c.tool);
        ExpectPlacement(b, before[1], c.tool);

        // The drag is over: moving without a button and the late release change nothing.
        Move(from + vec2(30, 30));
        Release(from + vec2(30, 30));
        ExpectPlacement(a, before[0], c.tool);
        ExpectPlacement(b, before[1], c.tool);
        // A cancelled drag posts no key values, unlike one that ends with a release.
        EXPECT_EQ(Count("UpdateKeyValues"), 0) << c.tool << ": no drag ended";
        mTools->SetActiveTool("Selection");
    }
}

TEST_F(TransformTools, TheOptionSwitchersAreAsHighAsTheirCellAtItsRightEdge)
{
    struct Case
    {
        const char* tool;
        int column;
        float width;
    };
    const Case cases[] = { { "Selection", 1, 75.0f }, { "Polygon", 0, 90.0f } };
    for (const Case& c : cases)
    {
        ptr<ZWidget> panel(mTools->GetTool(c.tool)->GetGUI());
        auto* table = dynamic_cast<ZTable*>(panel.get());
        ASSERT_NE(table, nullptr) << c.tool;
        table->SetDockType(ZDockType::None);
        // The only row takes the full height of 40, and that is the height the switcher has to
        // adopt.
        table->SetSize(vec2(300.0f, 40.0f));
        table->UpdateLayout();
        ZTableCell* cell = table->GetCell(0, c.column);
        auto* switcher = dynamic_cast<ZWidget*>(cell->GetChild());
        ASSERT_NE(switcher, nullptr) << c.tool;
        // Only the height follows the cell; the width stays the switcher's own, 75 or 90.
        EXPECT_EQ(switcher->GetSize(), vec2(c.width, cell->GetSize().y)) << c.tool;
        EXPECT_FLOAT_EQ(cell->GetSize().y, 40.0f) << c.tool;
        // Anchored at its right edge, placed at the cell's right edge.
        EXPECT_FLOAT_EQ(switcher->GetAnchor().x, c.width) << c.tool;
        EXPECT_FLOAT_EQ(switcher->GetPosition().x, cell->GetSize().x) << c.tool;
    }
}

class SelectionTool : public EditorToolFixture
{
protected:
    void SetUp() override
    {
        EditorToolFixture::SetUp();
        // The base SetUp can skip the test, and a skip does not stop this function by itself.
        // Returning here avoids building nodes on a fixture that was not set up.
        if (IsSkipped())
            return;
        // Clear of the scene root's own box, which spans (0, -1) to (1, 0).
        mLeft = AddNode(vec2(2, 2), vec3(-6, 3, 0));
        mRight = AddNode(vec2(2, 2), vec3(2, 3, 0));
        mTool = Activate<ZToolUniversalEx>("Selection");
    }
    // Press and release at the same spot, without a move between them, so the tool takes it as a
    // click and not as a box.
    void Click(const vec3& world)
    {
        Press(Window(world));
        Release(Window(world));
    }
    ZNode2D* mLeft = nullptr;
    ZNode2D* mRight = nullptr;
    ZToolUniversalEx* mTool = nullptr;
};

TEST_F(SelectionTool, AClickSelectsByRayAndAClickOnEmptySpaceClearsWithOneNotification)
{
    Click(vec3(-5, 2, 0));
    EXPECT_EQ(mSelection->GetSelection(), std::vector<ZNode2D*>{ mLeft });
    EXPECT_TRUE(mLeft->IsSelected());
    Count("OnSelectionChanged");
    Click(vec3(0, 5, 0));
    EXPECT_EQ(mSelection->GetCount(), 0);
    // One notification for the whole click: clearing and then applying the empty result may not
    // each send their own.
    EXPECT_EQ(Count("OnSelectionChanged"), 1);
    EXPECT_FALSE(mLeft->IsSelected());
}

TEST_F(SelectionTool, AddAndSubtractChangeOneNode)
{
    mSelection->SetNodes({ mLeft, mRight });
    Count("OnSelectionChanged");
    mTool->mSelectMode = ZToolUniversalEx::kSubtract;
    // (3, 2) is the middle of the right node, so subtracting removes it and leaves the left one.
    Click(vec3(3, 2, 0));
    EXPECT_EQ(mSelection->GetSelection(), std::vector<ZNode2D*>{ mLeft });
    EXPECT_EQ(Count("OnSelectionChanged"), 1);
    mTool->mSelectMode = ZToolUniversalEx::kAdd;
    Click(vec3(0, 5, 0));
    EXPECT_EQ(mSelection->GetSelection(), std::vector<ZNode2D*>{ mLeft }) << "an empty add keeps the selection";
    EXPECT_EQ(Count("OnSelectionChanged"), 1) << "and still notifies";
    Click(vec3(3, 2, 0));
    EXPECT_EQ(mSelection->GetCount(), 2);
    // A tool change returns the options to their defaults.
    mTools->SetActiveTool("Translation");
    mTools->SetActiveTool("Selection");
    EXPECT_EQ(mTool->mSelectMode, ZToolUniversalEx::kReplace);
}

TEST_F(SelectionTool, ABoxCatchesTouchingOrInsideNodesAndAThinDragIsNoClick)
{
    struct Case
    {
        const char* what;
        int boxMode;
        vec3 from;
        vec3 to;
        std::vector<ZNode2D*> selected;
    };
    // The first box ends at x = 3, halfway through the right node, so it touches both nodes but
    // holds only the left one when it starts at x = -7. The third lies wholly within the left
    // node, crosses none of its edges and catches nothing. The last is only 0.001 high, yet it is
    // neither a box that catches the node nor a click on it.
    const Case cases[] = {
        { "touching both", ZToolUniversalEx::kBoxTouching, vec3(-5, 2, 0), vec3(3, 0.5f, 0), { mRight, mLeft } },
        { "inside: only the whole left node", ZToolUniversalEx::kBoxInside, vec3(-7, 4, 0), vec3(3, 0.5f, 0), { mLeft } },
        { "inside the left node: the box holds it", ZToolUniversalEx::kBoxTouching, vec3(-5.8f, 2.8f, 0),
          vec3(-4.2f, 1.2f, 0), {} },
        { "a thin drag over the left node", ZToolUniversalEx::kBoxTouching, vec3(-7, 2, 0), vec3(-1, 2.001f, 0), {} },
    };
    for (const Case& c : cases)
    {
        // Each case starts with the right node selected, so an empty result also shows that the
        // old selection was replaced.
        mSelection->Set(mRight);
        mTool->mBoxMode = c.boxMode;
        Press(Window(c.from));
        Move(Window((c.from + c.to) * 0.5f));
        Move(Window(c.to));
        if (!c.selected.empty())
        {
            // The preview is read before the release: the caught nodes are already shown there
            // while the box is being dragged, and it has to be empty again afterwards.
            EXPECT_EQ(mTool->mPreview.GetCount(), static_cast<int>(c.selected.size())) << c.what;
        }
        Release(Window(c.to));
        std::vector<ZNode2D*> got = mSelection->GetSelection();
        EXPECT_EQ(got.size(), c.selected.size()) << c.what;
        // Equal sizes plus membership of each expected node compare the two as sets, whatever
        // order the box collects them in.
        for (ZNode2D* node : c.selected)
            EXPECT_TRUE(mSelection->IsSelected(node)) << c.what;
        EXPECT_EQ(mTool->mPreview.GetCount(), 0) << c.what;
    }
}

// The headless frame of the editor view with a gizmo over a selected sprite: its colours are where
// the gizmo's geometry says.
class GizmoPixels : public EditorToolFixture
{
protected:
    // Returns false when there is no context or the renderer cannot start, and the test then skips
    // itself. This is decided before the scene is changed.
    bool StartDrawing()
    {
        if (!ztest::HeadlessGL::MakeCurrent() || !ztest::HeadlessGL::InitRenderer())
            return false;
        ZFileSystem::Instance()->AddSearchPath("built", ZORVANE_DEFAULT_CONTENT_DIR, -3);
        gRender.SetViewport(0, 0, ztest::HeadlessGL::kWidth, ztest::HeadlessGL::kHeight);
        mScene->mDrawOrigin = false;
        ZSprite2D* sprite = AddNode<ZSprite2D>(vec2(3, 3), vec3(0, 0, 0));
        sprite->SetIsAnchorPercent(true);
        sprite->SetAnchor(vec2(0.5f, 0.5f));
        mSelection->Set(sprite);
        return true;
    }
    void DrawFrame()
    {
        gRender.Clear(GL_COLOR_BUFFER_BIT);
        ZUIManager::Instance()->Draw();
        gRender.Flush();
        // Waits until the drawing is complete, so the pixels read afterwards belong to this frame.
        glFinish();
    }
    // The frame's pixel at a point of the overlay's screen space.
    uint32_t At(const vec2& screen)
    {
        // Screen y counts up from the bottom and PixelFromTop counts down from the top, so y is
        // flipped: screen y 0 becomes row kHeight - 1.
        return ztest::HeadlessGL::PixelFromTop(static_cast<int>(screen.x), ztest::HeadlessGL::kHeight - 1 -
                                                                              static_cast<int>(screen.y));
    }
    // Whether the colour is within one pixel of the point.
    bool Near(const vec2& screen, uint32_t colour)
    {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (At(screen + vec2(static_cast<float>(dx), static_cast<float>(dy))) == colour)
                    return true;
        return false;
    }
    static vec2 Between(const vec2& a, const vec2& b, float t) { return a + (b - a) * t; }
};

// Red, green, blue and alpha from the highest byte to the lowest, both fully opaque.
constexpr uint32_t kRedPixel = 0xFF0000FFu;
constexpr uint32_t kGreenPixel = 0x00FF00FFu;

TEST_F(GizmoPixels, EachGizmoIsDrawnOverTheSelectedSprite)
{
    if (!StartDrawing())
        GTEST_SKIP() << "no EGL context";

    auto* translate = Activate<ZToolTranslateEx>("Translation");
    DrawFrame();
    DrawFrame();
    const ZTranslateOrigin& t = translate->GetGizmo();
    // The X and Y axes are matched exactly at one pixel, without Near, because seen from straight
    // above they run level and upright.
    EXPECT_EQ(At(Between(t.mScreenOrigin, t.mAxisEndX, 0.8f)), kRedPixel);
    EXPECT_EQ(At(Between(t.mScreenOrigin, t.mAxisEndY, 0.8f)), kGreenPixel);

    auto* scale = Activate<ZToolScaleEx>("Scale");
    DrawFrame();
    DrawFrame();
    const ZScaleOrigin& s = scale->GetGizmo();
    EXPECT_EQ(At(Between(s.mScreenOrigin, s.mAxisEndX, 0.8f)), kRedPixel);
    EXPECT_EQ(At(Between(s.mScreenOrigin, s.mAxisEndY, 0.8f)), kGreenPixel);

    auto* rotate = Activate<ZToolRotateEx>("Rotation");
    DrawFrame();
    DrawFrame();
    const std::vector<vec2>& ring = rotate->GetGizmo().mHandleXY;
    ASSERT_EQ(ring.size(), 50u);
    int green = 0;
    // Every fifth segment is sampled at its midpoint, which gives 10 samples from 50 segments. All
    // of them have to be green, so a gap in the ring at a sampled place fails the test.
    for (size_t i = 0; i < ring.size(); i += 5)
        green += Near(Between(ring[i], ring[(i + 1) % ring.size()], 0.5f), kGreenPixel) ? 1 : 0;
    EXPECT_EQ(green, 10) << "the ring is green while not taken";
}
} // namespace
