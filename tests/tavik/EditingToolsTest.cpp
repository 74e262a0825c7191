/*
 * Drives the editor's point, anchor, picker and cutter tools with synthetic presses, moves and
 * held keys, then checks the geometry, selection and notifications that result. A test places
 * nodes in the world, activates a tool by name and sends it window positions; expected values are
 * brought back from the window through World and WorldToLocal, so both sides go through the same
 * conversions. Point tools work on the mesh found by their last DrawOverlay, so where a test sends
 * no draw of its own it relies on the fixture's activation. Cutter builds on the same helpers and
 * adds a coloured collider under a parent, which its tests cut or miss.
 */
#include "EditorToolFixture.h"

#include "editor/tools/ZToolPointEditors.h"
#include "editor/tools/ZToolPolygonCutterEx.h"
#include "physics/ZColliderQuad.h"
#include "physics/ZColliderShape.h"
#include "physics/components/ZComponentCloth.h"
#include "physics/components/ZComponentDynamicBezier.h"
#include "physics/components/ZComponentPolygonRender.h"
#include "scene/ZBezierCurve.h"
#include "scene/ZBezierMesh.h"
#include "scene/ZSprite2DMesh.h"
#include "math/MathUtils.h"
#include "math/PolygonGeometry.h"

#include <cmath>
#include <functional>
#include <string>

using ztest::EditorToolFixture;

namespace
{
class EditingTools : public EditorToolFixture
{
protected:
    // The world points of the node's local corners: where its content is.
    static std::vector<vec3> Corners(ZNode2D* node)
    {
        const vec2 s = node->GetSize();
        std::vector<vec3> corners;
        // The content hangs below the node's origin, so y is negated: a 4 x 2 node gives (0, 0),
        // (4, 0), (4, -2) and (0, -2). The order is fixed because ExpectSame compares by index.
        for (const vec3& c : { vec3(0, 0, 0), vec3(s.x, 0, 0), vec3(s.x, -s.y, 0), vec3(0, -s.y, 0) })
            corners.push_back(node->LocalToWorld(c));
        return corners;
    }
    static void ExpectSame(const std::vector<vec3>& a, const std::vector<vec3>& b, const char* what)
    {
        // The sizes are compared first because the loop indexes b by a's length. A failure here
        // returns from this helper only; the calling test goes on.
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i)
        {
            EXPECT_NEAR(a[i].x, b[i].x, 1e-3f) << what << " " << i;
            EXPECT_NEAR(a[i].y, b[i].y, 1e-3f) << what << " " << i;
        }
    }
    vec2 ScreenOf(ZNode2D* node, const vec2& local)
    {
        // The flag that Project fills is not looked at, so callers must pass a point that the
        // camera can project. The result is in screen units and has to go through FromScreen
        // before it is used for a press.
        bool ok = false;
        const vec3 s = mCamera->Project(node->LocalToWorld(vec3(local.x, local.y, 0)), ok);
        return vec2(s.x, s.y);
    }
};

TEST_F(EditingTools, TheAnchorMovesAndTheContentStays)
{
    ZNode2D* node = AddNode(vec2(4, 2), vec3(1, 1, 0));
    // Rotation and uneven scale are both set so that moving the anchor must be compensated through
    // the full transform. A compensation in unrotated or unscaled units would shift the corners
    // compared below.
    node->SetRotation(30.0f);
    node->SetScale(vec2(1.5f, 0.5f));
    node->SetIsAnchorPercent(true);
    node->SetAnchor(vec2(0.5f, 0.5f));
    mSelection->Set(node);
    Activate<ZToolAnchorEx>("Anchor");
    // Taken once, before the press, and used as the reference both after the press and during the
    // drag, so a small drift cannot add up unnoticed.
    const std::vector<vec3> content = Corners(node);
    const vec3 press = World(Window(vec3(3, -1, 0)));
    // A false result does not mean that nothing happened: the anchor is expected at the pressed
    // point right after it, and the moves that follow are expected to return true.
    EXPECT_FALSE(Press(Window(press))) << "outside the node too";
    const vec3 anchor = node->GetWorldPosition();
    EXPECT_NEAR(anchor.x, press.x, 1e-3f);
    EXPECT_NEAR(anchor.y, press.y, 1e-3f);
    ExpectSame(Corners(node), content, "after the press");
    const vec3 to = World(Window(vec3(2, 0.5f, 0)));
    EXPECT_TRUE(Move(Window(to)));
    EXPECT_NEAR(node->GetWorldPosition().x, to.x, 1e-3f);
    EXPECT_NEAR(node->GetWorldPosition().y, to.y, 1e-3f);
    ExpectSame(Corners(node), content, "while dragging");
    Release(Window(to));
    // The tool is driven by world points, but the anchor must still be stored as a fraction of the
    // size afterwards.
    EXPECT_TRUE(node->IsAnchorPercent());
    // Moving the anchor is expected to send no UpdateKeyValues at all, unlike the mesh and pin
    // tools below, which send one for a click.
    EXPECT_EQ(Count("UpdateKeyValues"), 0);
}

TEST_F(EditingTools, AMeshCornerIsPickedAtTwoPixelsAndNotAtFour)
{
    // Large enough that the control points lie well away from the corners on the screen.
    ZBezierMesh* mesh = AddNode<ZBezierMesh>(vec2(40, 40), vec3(-20, 20, 0));
    mesh->Reset();
    mSelection->Set(mesh);
    Activate<ZToolEditBezierMeshEx>("EditBezierMesh");
    const vec2 topLeft = mesh->GetTopLeft();
    const vec2 corner = ScreenOf(mesh, topLeft);

    // The press is taken although no corner is within reach, so the return value cannot tell a hit
    // from a miss. Only the unchanged corner shows the miss.
    EXPECT_TRUE(Press(FromScreen(corner + vec2(4, 0))));
    Release(FromScreen(corner + vec2(4, 0)));
    EXPECT_EQ(mesh->GetTopLeft(), topLeft) << "four pixels away picks nothing";
    EXPECT_EQ(Count("UpdateKeyValues"), 1);

    const vec2 near = corner + vec2(2, 0);
    EXPECT_TRUE(Press(FromScreen(near)));
    // The corner is kept in the mesh's local space, so the pressed window point is converted to
    // world and then to local before comparing.
    const vec3 local = mesh->WorldToLocal(World(FromScreen(near)));
    EXPECT_NEAR(mesh->GetTopLeft().x, local.x, 1e-3f) << "the corner snaps to the press";
    EXPECT_NEAR(mesh->GetTopLeft().y, local.y, 1e-3f);
    // The drag goes on from the press position, not from the old corner: the pointer ends at 2 +
    // 10 = 12 pixels right and 10 down or up from where the corner was, and the corner must lie
    // exactly there.
    EXPECT_TRUE(Move(FromScreen(near + vec2(10, 10))));
    const vec3 moved = mesh->WorldToLocal(World(FromScreen(near + vec2(10, 10))));
    EXPECT_NEAR(mesh->GetTopLeft().x, moved.x, 1e-3f);
    EXPECT_NEAR(mesh->GetTopLeft().y, moved.y, 1e-3f);
    EXPECT_FALSE(mesh->IsDirty()) << "the mesh is rebuilt at once";
    Release(FromScreen(near + vec2(10, 10)));
    EXPECT_EQ(Count("UpdateKeyValues"), 1);
}

TEST_F(EditingTools, AClickWithKey130PinsADynamicBezierPoint)
{
    ZBezierMesh* mesh = AddNode<ZBezierMesh>(vec2(4, 4), vec3(-2, 2, 0));
    mesh->Reset();
    auto* component = new ZComponentDynamicBezier();
    mesh->AddComponent(component);
    // Entries refer to mesh points by name. The second name matches no point, so the tool has to
    // pass over it without failing; entry 0 is the one that the clicks below toggle.
    component->GetParticlesParams() = { { "TL", false, mesh->GetTopLeft() }, { "NoSuchPoint", false, vec2() } };
    mSelection->Set(mesh);
    auto* tool = Activate<ZToolEditDynamicBezierEx>("EditDynamicBezierMesh");
    // The draw is what fills mMesh and mComponent from the selection, so it has to run before they
    // are checked and before the first press.
    tool->DrawOverlay();
    ASSERT_EQ(tool->mMesh.Get(), mesh);
    ASSERT_EQ(tool->mComponent.Get(), component);
    const vec2 corner = FromScreen(ScreenOf(mesh, mesh->GetTopLeft()));

    EXPECT_TRUE(Press(corner));
    EXPECT_TRUE(Release(corner));
    EXPECT_FALSE(component->GetParticlesParams()[0].Fixed) << "without the key nothing changes";
    EXPECT_EQ(Count("UpdateKeyValues"), 1);
    // The key stays down for both clicks that follow. Each one flips Fixed: false to true on the
    // first, true back to false on the second.
    HoldKey(130);
    Press(corner);
    Release(corner);
    EXPECT_TRUE(component->GetParticlesParams()[0].Fixed);
    Press(corner);
    Release(corner);
    EXPECT_FALSE(component->GetParticlesParams()[0].Fixed) << "a second click frees it";
    // The two clicks made since the count was last read give 2. The second of them counts as well,
    // although it only undoes the first.
    EXPECT_EQ(Count("UpdateKeyValues"), 2);
    EXPECT_EQ(mesh->GetTopLeft(), component->GetParticlesParams()[0].OriginalPos) << "points do not move";
}

// The mesh the last draw found is deleted (detached and unselected, as the scene tree's Delete does)
// before the next draw: a press in the view finds no target instead of the freed component. The
// Bezier mesh tool, mid-drag when its mesh goes, moves no point of the mesh selected in its place.
TEST_F(EditingTools, APointToolActsOnlyOnAMeshThatStillLives)
{
    // With pinned set the mesh also gets the component that the dynamic Bezier tool looks for. The
    // replacement mesh in the mid-drag case is made without it, as a plain mesh is enough there.
    auto bezierMesh = [this](bool pinned) -> ZNode2D* {
        auto* mesh = AddNode<ZBezierMesh>(vec2(4, 4), vec3(-2, 2, 0));
        mesh->Reset();
        if (pinned)
        {
            auto* component = new ZComponentDynamicBezier();
            mesh->AddComponent(component);
            component->GetParticlesParams() = { { "TL", false, mesh->GetTopLeft() } };
        }
        return mesh;
    };
    // The flag is ignored; it is taken only so that both makers fit the same std::function in
    // Case.
    auto cloth = [this](bool) -> ZNode2D* {
        auto* sprite = AddNode<ZSprite2DMesh>(vec2(4, 4), vec3(-2, 2, 0));
        sprite->AddComponent(new ZComponentCloth());
        return sprite;
    };
    struct Case
    {
        const char* tool;
        std::function<ZNode2D*(bool)> make;
        bool midDrag;
    };
    const Case cases[] = {
        { "EditDynamicBezierMesh", bezierMesh, false },
        { "EditCloth", cloth, false },
        { "EditBezierMesh", bezierMesh, true },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.tool);
        ZNode2D* node = c.make(true);
        mSelection->Set(node);
        ASSERT_TRUE(mTools->SetActiveTool(c.tool));
        // Lets the tool record its target while the node is still in the scene. Without this draw
        // there would be no remembered mesh to go stale, and the case would prove nothing.
        mTools->GetActiveTool()->DrawOverlay();
        const vec2 corner = Window(node->LocalToWorld(vec3(0, 0, 0)));
        if (c.midDrag)
        {
            // The button is left down on purpose, so the drag is still open when the mesh goes
            // away below.
            ASSERT_TRUE(Press(corner));
        }
        // The parent and the selection both let go of the node here. The raw pointer must not be
        // used after these two calls, which is why the corner was worked out beforehand.
        node->GetParent()->DetachChild(node);
        mSelection->Clear(true);
        if (!c.midDrag)
        {
            EXPECT_FALSE(Press(corner)) << "no target: the press is not taken";
            // Ends the click even though the press was refused, so that the next case does not
            // start with a button down.
            Release(corner);
            continue;
        }
        // The new mesh has the same size and place as the old one, so its corner lies exactly
        // under the open drag. A tool that looked up its mesh through the selection again would
        // move it.
        auto* other = dynamic_cast<ZBezierMesh*>(c.make(false));
        ASSERT_NE(other, nullptr);
        mSelection->Set(other);
        const vec2 topLeft = other->GetTopLeft();
        Move(corner + vec2(10, 10));
        Release(corner + vec2(10, 10));
        EXPECT_EQ(other->GetTopLeft(), topLeft) << "the other mesh keeps its corner";
        other->GetParent()->DetachChild(other);
        mSelection->Clear(true);
    }
}

TEST_F(EditingTools, CurvePointsAreAppendedMovedAndTheirHandlesMirrored)
{
    ZBezierCurve* curve = AddNode<ZBezierCurve>(vec2(1, 1), vec3(0, 0, 0));
    mSelection->Set(curve);
    auto* tool = Activate<ZToolBezierCurveEx>("BezierCurve");
    // While this key is held a click appends a point; once it is released, presses pick existing
    // points instead.
    HoldKey(130);
    Press(Window(vec3(-3, 0, 0)));
    EXPECT_TRUE(curve->GetPoints().empty()) << "points come on the release";
    Release(Window(vec3(-3, 0, 0)));
    for (const vec3& p : { vec3(0, 2, 0), vec3(3, 0, 0) })
    {
        Press(Window(p));
        Release(Window(p));
    }
    ReleaseKey(130);
    ASSERT_EQ(curve->GetPoints().size(), 3u);
    // The tool keeps the address of the selected point, and an appended point becomes the selected
    // one.
    EXPECT_EQ(tool->mSelectedPoint, &curve->GetPoints().back());
    const vec3 last = curve->WorldToLocal(World(Window(vec3(3, 0, 0))));
    EXPECT_NEAR(curve->GetPoints()[2].GetPosition().x, last.x, 1e-3f) << "appended at the end";

    // Dragging a point moves its position.
    ZBezierCurvePoint& middle = curve->GetPoints()[1];
    const vec2 at = FromScreen(ScreenOf(curve, middle.GetPosition()));
    Press(at);
    EXPECT_EQ(tool->mSelectedPoint, &middle);
    Move(at + vec2(0, -20));
    Release(at + vec2(0, -20));
    const vec3 moved = curve->WorldToLocal(World(at + vec2(0, -20)));
    EXPECT_NEAR(middle.GetPosition().y, moved.y, 1e-3f);

    // With key 129 a handle of the symmetric point drags and the other one mirrors it.
    middle.SetControlA(vec2(1, 0));
    HoldKey(129);
    const vec2 handle = FromScreen(ScreenOf(curve, middle.GetPosition() + middle.GetControlA()));
    Press(handle);
    EXPECT_TRUE(tool->mDraggingControl);
    Move(handle + vec2(0, -15));
    Release(handle + vec2(0, -15));
    // The expected offset is the released pointer in curve space minus the point's position. If
    // that gives (1, -0.4), control A must be (1, -0.4) and control B (-1, 0.4).
    const vec2 d = vec2(curve->WorldToLocal(World(handle + vec2(0, -15))).x,
                        curve->WorldToLocal(World(handle + vec2(0, -15))).y) -
                   middle.GetPosition();
    EXPECT_NEAR(middle.GetControlA().x, d.x, 1e-3f);
    EXPECT_NEAR(middle.GetControlA().y, d.y, 1e-3f);
    EXPECT_NEAR(middle.GetControlB().x, -d.x, 1e-3f);
    EXPECT_NEAR(middle.GetControlB().y, -d.y, 1e-3f);
    // Key-up 67 collapses both handles.
    HoldKey(67);
    // The collapse comes with this event, with the middle point still selected from the handle
    // drag and key 129 still held.
    EXPECT_TRUE(Key(ZKeyboardEventType::KeyUp, 67));
    EXPECT_EQ(middle.GetControlA(), vec2(0, 0));
    EXPECT_EQ(middle.GetControlB(), vec2(0, 0));
    ReleaseKey(129);
}

TEST_F(EditingTools, ThePickerReportsTheNodeUnderAPressAndEmptyForNone)
{
    ZNode2D* target = AddNode(vec2(2, 2), vec3(3, 3, 0));
    ASSERT_TRUE(mTools->SetActiveTool("Translation"));
    std::vector<ZNode2D*> reported;
    int calls = 0;
    // Puts the active tool on the stack and makes the picker active with a fresh callback. It is
    // called once for each click, because the callback pops the picker again.
    auto pick = [&] {
        mTools->PushTool();
        ASSERT_TRUE(mTools->SetActiveTool("NodePicker"));
        // The callback refers to locals of the test, so it may only run while the test does.
        mTools->GetActiveTool()->SetPickCallback([&](Any tool, Any node) {
            ++calls;
            auto* picker = AnyCast<ZToolPickerEx*>(tool);
            reported.push_back(picker ? picker->GetPickedNode() : nullptr);
            EXPECT_EQ(node.IsNull(), picker->GetPickedNode() == nullptr);
            // Brings Translation back. Without it the second pick would push the picker itself,
            // and the tool name checked between the clicks would be wrong.
            picker->GetToolManager()->PopTool();
        });
    };
    pick();
    // The 2 x 2 node at (3, 3) covers x 3 to 5 and y 1 to 3, so (4, 2) is its middle. The second
    // click at (-4, 6) is well outside and must still call back, with an empty node.
    Press(Window(vec3(4, 2, 0)));
    Release(Window(vec3(4, 2, 0)));
    EXPECT_EQ(mTools->GetActiveToolName(), "Translation");
    pick();
    Press(Window(vec3(-4, 6, 0)));
    Release(Window(vec3(-4, 6, 0)));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(reported, (std::vector<ZNode2D*>{ target, nullptr }));
}

class Cutter : public EditingTools
{
protected:
    void SetUp() override
    {
        EditingTools::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be asked for here
        // before the scene is used.
        if (IsSkipped())
            return;
        mParent = AddNode(vec2(1, 1), vec3(5, 5, 0));
        // Under the parent at (5, 5) this puts the quad's top left corner at world (-2, 2). The
        // fixture holds its own reference, so tests can still ask the quad for its parent and
        // colour after a cut has detached it.
        mQuad = new ZColliderQuad(vec2(4, 2), vec3(-7, -3, 0));
        mParent->AttachChild(mQuad.get());
        mQuad->SetColor(ZColor(0.2f, 0.4f, 0.6f, 1.0f));
        mQuad->AddComponent(new ZComponentPolygonRender());
        mSelection->Set(mQuad.get());
        mTool = Activate<ZToolPolygonCutterEx>("PolygonCutter");
    }
    // Lists the pieces a cut has made. The uncut quad does not count as a ZColliderShape, so an
    // empty list means that no cut took place.
    std::vector<ZNode2D*> Shapes()
    {
        std::vector<ZNode2D*> shapes;
        for (ZNode2D* child : mParent->GetChilds())
        {
            if (dynamic_cast<ZColliderShape*>(child))
                shapes.push_back(child);
        }
        return shapes;
    }
    ZNode2D* mParent = nullptr;
    ptr<ZColliderQuad> mQuad;
    ZToolPolygonCutterEx* mTool = nullptr;
};

TEST_F(Cutter, AStrokeAcrossARectangleGivesTwoPiecesInTheOldColour)
{
    // The quad spans world x -2 .. 2 and y 0 .. 2 (its parent sits at (5, 5)).
    const vec2 top = Window(vec3(0.3f, 3, 0));
    const vec2 bottom = Window(vec3(-0.3f, -1, 0));
    // The stroke starts above and ends below the quad. It meets the top edge at x = 0.15 and the
    // bottom edge at x = -0.15, so each piece has an area of about 4.
    Drag(top, bottom);
    EXPECT_EQ(mQuad->GetParent(), nullptr) << "the old collider is gone";
    const std::vector<ZNode2D*> pieces = Shapes();
    ASSERT_EQ(pieces.size(), 2u);
    for (ZNode2D* piece : pieces)
    {
        EXPECT_EQ(piece->GetName(), "newCollider2D");
        EXPECT_EQ(piece->GetColor(), mQuad->GetColor());
        EXPECT_NE(piece->GetComponent("PolygonRender"), nullptr);
        EXPECT_TRUE(mSelection->IsSelected(piece));
    }
    EXPECT_EQ(mSelection->GetCount(), 2);
    // Together they cover the rectangle but for the gap of the stroke's width.
    float area = 0.0f;
    // The shoelace sum is signed and the absolute value is taken only of the total, so both pieces
    // must wind the same way; opposite windings would cancel to about 0.
    for (ZNode2D* piece : pieces)
    {
        const std::vector<vec2> p = static_cast<ZColliderShape*>(piece)->GetWorldPolygon();
        for (size_t i = 0; i < p.size(); ++i)
            area += Cross(p[i], p[(i + 1) % p.size()]) * 0.5f;
    }
    // The gap is one view pixel wide (mCutWidth) across the rectangle's height of 2.
    const float pixel = (World(vec2(1, 0)) - World(vec2(0, 0))).Length();
    // The stroke leans by 0.3 over the height of 2, which makes it about 2.02 long. The tolerance
    // covers that small difference.
    EXPECT_NEAR(std::fabs(area), 8.0f - pixel * mTool->mCutWidth * 2.0f, 0.05f);
}

TEST_F(Cutter, TheChildrenOfACutColliderStayWhereTheyWereUnderThePieceThatHoldsThem)
{
    struct Case
    {
        vec3 world;
        float rotation;
        // Placed in fractions of the quad's 4 x 2 size.
        bool percent;
    };
    const Case cases[] = { { vec3(1.2f, 1.0f, 0.0f), 30.0f, false },
                           { vec3(-1.5f, 0.5f, 0.0f), 0.0f, false },
                           { vec3(1.2f, 1.0f, 0.0f), 0.0f, true } };
    std::vector<ZNode2D*> children;
    // WorldToLocal is used before any frame is drawn, so the quad's matrix is brought up to date
    // by hand.
    mQuad->ShouldUpdateMatrix();
    mQuad->UpdateMatrix();
    for (const Case& c : cases)
    {
        // World (1.2, 1) becomes local (3.2, -1), measured from the corner at (-2, 2). As
        // fractions of 4 x 2 that is (0.8, -0.5).
        const vec3 local = mQuad->WorldToLocal(c.world);
        ZNode2D* child = AddNode(vec2(1, 1), c.percent ? vec3(local.x / 4.0f, local.y / 2.0f, 0.0f) : local, mQuad.get());
        child->SetIsPositionPercent(c.percent);
        child->SetRotation(c.rotation);
        children.push_back(child);
    }
    Drag(Window(vec3(0.3f, 3, 0)), Window(vec3(-0.3f, -1, 0)));
    ASSERT_EQ(mQuad->GetParent(), nullptr);
    EXPECT_EQ(mQuad->GetChildsCount(), 0);
    const std::vector<ZNode2D*> pieces = Shapes();
    ASSERT_EQ(pieces.size(), 2u);
    for (size_t i = 0; i < children.size(); ++i)
    {
        ZNode2D* child = children[i];
        auto* piece = dynamic_cast<ZColliderShape*>(child->GetParent());
        ASSERT_NE(piece, nullptr) << i;
        EXPECT_EQ(piece->GetParent(), mParent);
        // Being under some piece is not enough: the child must go to the one whose outline
        // contains its point.
        EXPECT_TRUE(IsPointInPolygon(piece->GetWorldPolygon(), vec2(cases[i].world.x, cases[i].world.y))) << i;
        const vec3 world = child->GetWorldPosition();
        EXPECT_NEAR(world.x, cases[i].world.x, 1e-4f) << i;
        EXPECT_NEAR(world.y, cases[i].world.y, 1e-4f) << i;
        EXPECT_NEAR(child->GetWorldRotation(), cases[i].rotation, 1e-4f) << i;
        // A child placed in fractions stays so, which means that its fractions have to be worked
        // out anew for the piece's size to keep the same world place.
        EXPECT_EQ(child->IsPositionPercent(), cases[i].percent) << i;
    }
    EXPECT_NE(children[0]->GetParent(), children[1]->GetParent()) << "one child on each side of the cut";
}

TEST_F(Cutter, AStrokeThatMissesOrAnEmptyStrokeLeavesTheColliderWhole)
{
    // A vertical stroke at x = 3 passes to the right of the quad, whose right edge is at x = 2.
    Drag(Window(vec3(3, 3, 0)), Window(vec3(3, -1, 0)));
    EXPECT_EQ(mQuad->GetParent(), mParent);
    EXPECT_TRUE(Shapes().empty());
    EXPECT_TRUE(mSelection->IsSelected(mQuad.get()));

    // This point lies inside the quad, but pressing and releasing on the same spot gives a stroke
    // without length, so there is no line to cut along.
    Press(Window(vec3(0, 1, 0)));
    Release(Window(vec3(0, 1, 0)));
    EXPECT_EQ(mQuad->GetParent(), mParent);
    EXPECT_TRUE(Shapes().empty());
    EXPECT_NE(mQuad->GetComponent("PolygonRender"), nullptr);
}
} // namespace
