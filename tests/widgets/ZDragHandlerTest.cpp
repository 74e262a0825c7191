/*
 * Drags a resizable top-level widget with simulated mouse events and checks where it ends up and
 * how large it is. A press alone does not start a drag: the first move does, and where the press
 * lies decides between resizing an edge and moving the widget. From then on the manager holds a
 * drag handler until the left button is released or the mouse is lost. Changes are measured from
 * the point of the press.
 */
#include "support/UITest.h"
#include "widgets/ZDragHandlerDefault.h"
#include "widgets/ZUIManager.h"
#include "widgets/ZWidget.h"

#include <gtest/gtest.h>

namespace
{
class DefaultDrag : public ztest::UITest
{
protected:
    // A resizable 100 x 50 top-level widget at (10, 10).
    void SetUp() override
    {
        ztest::UITest::SetUp();
        if (IsSkipped())
            return;
        // Stays null when the test is skipped above. TearDown only resets it, which a null pointer
        // allows.
        mWidget = new ZWidget();
        mWidget->SetPosition(vec3(10, 10, 0));
        mWidget->SetSize(vec2(100, 50));
        mWidget->SetResizable(true);
        ZUIManager::Instance()->AddWidget(mWidget.get());
    }
    void TearDown() override
    {
        mWidget.reset();
        ztest::UITest::TearDown();
    }
    // Press at `from`, move one pixel toward `to` (still over the widget, so the drag starts), then to `to`.
    void Drag(const vec2& from, const vec2& to)
    {
        // The pointer has to be in place before the press, since the press position picks the
        // edge.
        Move(from.x, from.y);
        Down(from.x, from.y);
        // The sign of the travel along x, or 0 when there is none, so a straight drag does not
        // drift sideways. The single pixel is part of the whole distance: 114 to 115 to 144 widens
        // the widget by 30, not 29.
        const float dx = to.x > from.x ? 1.0f : (to.x < from.x ? -1.0f : 0.0f);
        const float dy = to.y > from.y ? 1.0f : (to.y < from.y ? -1.0f : 0.0f);
        Move(from.x + dx, from.y + dy);
        Move(to.x, to.y);
    }
    ptr<ZWidget> mWidget;
};
} // namespace

TEST_F(DefaultDrag, BordersResizeAndOnlyTheLeftOrTopMoveTheWidget)
{
    // The widget spans (10, 10) to (110, 60), so presses at 6, 114 and 64 lie 4 pixels outside it,
    // in the border band. Left and top edges change position and size together: pulling the left
    // edge by 30 gives x = 40 and width 70. Pulled by 200, the width stops at 0 while x still
    // follows the pointer to 210.
    const struct
    {
        vec2 from, to;
        vec3 position;
        vec2 size;
    } cases[] = {
        { { 114, 30 }, { 144, 30 }, { 10, 10, 0 }, { 130, 50 } },   // right band
        { { 6, 30 }, { 36, 30 }, { 40, 10, 0 }, { 70, 50 } },       // left band
        { { 6, 30 }, { 206, 30 }, { 210, 10, 0 }, { 0, 50 } },      // left band past the right edge
        { { 50, 64 }, { 50, 84 }, { 10, 10, 0 }, { 100, 70 } },     // bottom band
        { { 50, 6 }, { 50, 16 }, { 10, 20, 0 }, { 100, 40 } },      // top band
        { { 114, 64 }, { 124, 74 }, { 10, 10, 0 }, { 110, 60 } },   // bottom-right
        { { 6, 6 }, { 16, 26 }, { 20, 30, 0 }, { 90, 30 } },        // top-left
        { { 114, 6 }, { 134, 16 }, { 10, 20, 0 }, { 120, 40 } },    // top-right
        { { 6, 64 }, { 16, 74 }, { 20, 10, 0 }, { 90, 60 } },       // bottom-left
        // Inside: a resizable widget moves even though it is not movable.
        { { 50, 30 }, { 70, 50 }, { 30, 30, 0 }, { 100, 50 } },
    };
    for (const auto& c : cases)
    {
        // Each case starts from the same rectangle, since the one before has moved or resized it.
        mWidget->SetPosition(vec3(10, 10, 0));
        mWidget->SetSize(vec2(100, 50));
        Drag(c.from, c.to);
        ASSERT_NE(ZUIManager::Instance()->GetDragHandler(), nullptr) << c.from.x << ", " << c.from.y;
        Up(c.to.x, c.to.y);
        EXPECT_EQ(ZUIManager::Instance()->GetDragHandler(), nullptr);
        EXPECT_EQ(mWidget->GetPosition(), c.position) << c.from.x << ", " << c.from.y;
        EXPECT_EQ(mWidget->GetSize(), c.size) << c.from.x << ", " << c.from.y;
    }
}

TEST_F(DefaultDrag, OnlyTheLeftButtonEndsItAndTheFirstMoveDecides)
{
    mWidget->SetMovable(true);
    Drag(vec2(50, 30), vec2(60, 30));
    auto* handler = dynamic_cast<ZDragHandlerDefault*>(ZUIManager::Instance()->GetDragHandler());
    ASSERT_NE(handler, nullptr);
    // The press was inside the rectangle, so no edge was picked although the widget is resizable
    // too.
    EXPECT_EQ(handler->GetEdge(), ResizeEdgeNone);
    // Passing over the border band later does not turn the move into a resize.
    Move(-40, 30);
    EXPECT_EQ(mWidget->GetSize(), vec2(100, 50));
    // The pointer went from 50 to -40, a change of -90, so x becomes 10 - 90 = -80.
    EXPECT_EQ(mWidget->GetPosition(), vec3(-80, 10, 0));
    Down(-40, 30, ZMouseButton::Right);
    Up(-40, 30, ZMouseButton::Right);
    EXPECT_NE(ZUIManager::Instance()->GetDragHandler(), nullptr) << "a right release does not end it";
    // Losing the mouse ends the drag just as a left release does.
    Mouse(ZMouseEventType::MouseLost, ZMouseButton::Left, -40, 30);
    EXPECT_EQ(ZUIManager::Instance()->GetDragHandler(), nullptr);
}

TEST_F(DefaultDrag, ChildrenPassTheDragToTheirFirstMovableAncestor)
{
    ptr<ZWidget> child(new ZWidget());
    child->SetPosition(vec3(10, 10, 0));
    child->SetSize(vec2(20, 20));
    // The child covers (20, 20) to (40, 40) in the window, so the press at (25, 25) hits it. Being
    // resizable does not make it take the drag itself.
    child->SetResizable(true);
    mWidget->AttachChild(child.get());
    // Needed because a resizable top-level widget moves when dragged from inside, even if it is
    // not movable.
    mWidget->SetResizable(false);
    // Neither movable nor resizable at the top: no drag, the press goes on.
    Drag(vec2(25, 25), vec2(45, 25));
    EXPECT_EQ(ZUIManager::Instance()->GetDragHandler(), nullptr);
    Up(45, 25);
    mWidget->SetMovable(true);
    Drag(vec2(25, 25), vec2(45, 25));
    Up(45, 25);
    EXPECT_EQ(mWidget->GetPosition(), vec3(30, 10, 0));
    // The child's position is relative to its parent, so it stays the same while both move on
    // screen.
    EXPECT_EQ(child->GetPosition(), vec3(10, 10, 0));
}

TEST_F(DefaultDrag, WidgetClosedMidDragIsKeptUntilTheDragEnds)
{
    mWidget->SetMovable(true);
    Drag(vec2(50, 30), vec2(60, 30));
    // The raw pointer outlives both references dropped below. It is valid only while the drag
    // holds the widget, so the position is read before the release.
    ZWidget* raw = mWidget.get();
    ZUIManager::Instance()->RemoveWidget(raw);
    mWidget.reset();
    Move(70, 30);
    // 20 pixels from the press at 50, so the removed widget still follows the pointer.
    EXPECT_EQ(raw->GetPosition(), vec3(30, 10, 0));
    Up(70, 30);
    EXPECT_EQ(ZUIManager::Instance()->GetDragHandler(), nullptr);
}

TEST(DragHandler, RefusesWithoutAWidget)
{
    // With no widget the handler refuses to begin and already counts as finished, so nothing waits
    // for a release.
    ZDragHandlerDefault handler(nullptr);
    EXPECT_FALSE(handler.Begin());
    EXPECT_TRUE(handler.IsFinished());
}
