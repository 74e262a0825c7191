/*
 * Tests scrolling from the single bar up to the complete box. A bar turns the place of its thumb
 * into a scroll offset of its target: thumb position divided by travel, times the overflow of the
 * content, with a negative sign because the content moves the other way. The box joins a content
 * cell with two such bars, passes the wheel on to one of them and hides the vertical bar when the
 * content fits. Bars and boxes get their size from the host they are docked in, so the fixtures
 * set sizes on the host. Pixel checks confirm the result on screen.
 */
#include "platform/ZMouseEvent.h"
#include "support/MathPrinters.h"
#include "support/UITest.h"
#include "widgets/ZScrollBar.h"
#include "widgets/ZScrollBox.h"
#include "widgets/ZTreeView.h"
#include "widgets/ZTreeViewItem.h"
#include "widgets/ZUIManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{
const ZColor kOrange(1.0f, 0.647f, 0.0f, 1.0f);
const ZColor kGrey(0.5f, 0.5f, 0.5f, 1.0f);

class ScrollBars : public ztest::UITest
{
protected:
    // A target 100 x 50 at the top left holding content 300 wide; a horizontal bar 130 x 20 (travel
    // 100) at (1, 101), docked in a host 132 x 22.
    void SetUp() override
    {
        ztest::UITest::SetUp();
        target = new ZWidget();
        target->SetSize(vec2(100, 50));
        content = new ZWidget();
        content->SetSize(vec2(300, 50));
        target->AttachChild(content.get());
        host = new ZWidget();
        host->SetPosition(vec3(0, 100, 0));
        host->SetSize(vec2(132, 22));
        bar = new ZHScrollBar();
        // The target is set before the bar is docked and has its final size; the offset is worked
        // out when scrolling.
        bar->SetTarget(target.get());
        host->AttachChild(bar.get());
        ui.AddWidget(target.get());
        ui.AddWidget(host.get());
    }

    ZUIManager& ui = *ZUIManager::Instance();
    ptr<ZWidget> target, content, host;
    ptr<ZHScrollBar> bar;
};

// A wheel event sent straight to a widget, so that its own verdict is seen (the UI manager marks
// every event over a widget handled).
bool WheelOn(ZWidget* widget, float amount)
{
    // The position (0, 0) plays no part here, since the event skips the UI manager's search for
    // the widget under the pointer.
    ZMouseEvent event(ZMouseEventType::WheelMove, ZMouseButton::None, vec2(0, 0), amount);
    widget->OnMouseEvent(&event);
    return event.IsHandled();
}

// Channels of 0xRRGGBBAA within 2 of each other.
bool Near(uint32_t a, uint32_t b)
{
    // Starts at bit 8, so the alpha byte is left out of the comparison.
    for (int shift = 8; shift < 32; shift += 8)
    {
        // The tolerance absorbs rounding of colours given as fractions: 0.5 * 255 is 127.5, which
        // may end up as 127 or 128.
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 2)
            return false;
    }
    return true;
}
} // namespace

TEST_F(ScrollBars, DraggingTheThumbScrollsTheTargetAndClampsAtTheEnd)
{
    ZWidget* thumb = bar->GetThumb();
    ASSERT_NE(thumb, nullptr);
    EXPECT_EQ(bar->GetSize(), vec2(130, 20));
    EXPECT_EQ(thumb->GetSize(), vec2(30, 20)) << "30 long, the bar's full height";
    EXPECT_EQ(thumb->GetColor(), kGrey);

    // Take the thumb 15 pixels into it, then move so that its left edge goes to 50.
    Move(16, 111);
    // The thumb covers 1 to 31 in the window, because the bar itself starts at x 1.
    EXPECT_TRUE(Down(16, 111));
    EXPECT_TRUE(bar->IsGrabbing());
    EXPECT_EQ(thumb->GetColor(), kOrange);
    Move(66, 111);
    // The 15 pixels between the thumb's edge and the pointer are kept during the drag: 66 - 1 - 15
    // = 50.
    EXPECT_EQ(thumb->GetPosition(), vec3(50, 0, 0));
    EXPECT_EQ(target->GetScrollOffset(), vec2(-100, 0)) << "overflow 200 over a travel of 100";
    Move(166, 111);
    // The pointer asks for 166 - 1 - 15 = 150, but the travel is 130 - 30 = 100.
    EXPECT_EQ(thumb->GetPosition(), vec3(100, 0, 0)) << "clamped at the end of the track";
    EXPECT_EQ(target->GetScrollOffset(), vec2(-200, 0));
    Up(166, 111);
    EXPECT_FALSE(bar->IsGrabbing());
    EXPECT_EQ(thumb->GetColor(), kGrey);
    EXPECT_EQ(content->GetWorldRect().mPosition, vec2(-200, 0)) << "the content is drawn and hit shifted";

    // A press on the track beside the thumb takes nothing; a left release is consumed either way.
    ZMouseEvent press(ZMouseEventType::MouseDown, ZMouseButton::Left, vec2(20, 111));
    // The thumb now covers 101 to 131, so x 20 is bare track.
    bar->OnMouseEvent(&press);
    EXPECT_FALSE(press.IsHandled());
    EXPECT_FALSE(bar->IsGrabbing());
    ZMouseEvent release(ZMouseEventType::MouseUp, ZMouseButton::Left, vec2(20, 111));
    bar->OnMouseEvent(&release);
    EXPECT_TRUE(release.IsHandled());
}

TEST_F(ScrollBars, ScrollToReportsClampingAndLeavesFittingContentAlone)
{
    // The result says whether the request had to be clamped, not whether anything moved. The first
    // argument chooses between a fraction of the travel and pixels.
    EXPECT_FALSE(bar->ScrollTo(true, 0.5f));
    EXPECT_EQ(bar->GetThumb()->GetPosition(), vec3(50, 0, 0)) << "relative: half the travel";
    EXPECT_TRUE(bar->ScrollTo(false, -5));
    EXPECT_EQ(target->GetScrollOffset(), vec2(0, 0));
    // 140 is cut to the travel of 100, which scrolls by the full overflow of 200.
    EXPECT_TRUE(bar->ScrollTo(false, 140));
    EXPECT_EQ(target->GetScrollOffset(), vec2(-200, 0));

    // Content narrower than the target: nothing moves, the offset set before stays.
    content->SetSize(vec2(80, 50));
    // False is also the answer when the request is ignored, so a caller cannot tell this case from
    // a scroll that needed no clamping.
    EXPECT_FALSE(bar->ScrollTo(false, 10));
    EXPECT_EQ(bar->GetThumb()->GetPosition(), vec3(100, 0, 0));
    EXPECT_EQ(target->GetScrollOffset(), vec2(-200, 0));
    // Exactly as wide still lets the horizontal thumb move, with offset 0.
    content->SetSize(vec2(100, 50));
    // The overflow is 0 here, so any thumb position gives offset 0, and this also clears the -200
    // left from before.
    EXPECT_FALSE(bar->ScrollTo(false, 10));
    EXPECT_EQ(target->GetScrollOffset(), vec2(0, 0));
}

TEST_F(ScrollBars, VerticalBarNeedsContentTallerThanTheTarget)
{
    ptr<ZWidget> column(new ZWidget());
    column->SetSize(vec2(22, 132));
    ptr<ZVScrollBar> vertical(new ZVScrollBar());
    // Docking takes a pixel from each side, which makes the bar 20 x 130 and gives it the same
    // travel of 100 as the horizontal one.
    column->AttachChild(vertical.get());
    vertical->SetTarget(target.get());
    EXPECT_EQ(vertical->GetThumb()->GetSize(), vec2(20, 30));
    content->SetSize(vec2(300, 50));
    // The two bars treat equality differently: the horizontal one accepts content as wide as the
    // target, while this one needs it to be taller.
    EXPECT_FALSE(vertical->ScrollTo(false, 10)) << "exactly as tall: not scrolled";
    EXPECT_EQ(vertical->GetThumb()->GetPosition(), vec3(0, 0, 0));
    content->SetSize(vec2(300, 250));
    EXPECT_FALSE(vertical->ScrollTo(false, 50));
    // The overflow is 250 - 50 = 200, and half the travel scrolls half of it.
    EXPECT_EQ(target->GetScrollOffset(), vec2(0, -100));
}

TEST_F(ScrollBars, WithoutTargetOrTrackNothingHappens)
{
    ptr<ZWidget> holder(new ZWidget());
    holder->SetSize(vec2(132, 22));
    ptr<ZHScrollBar> lone(new ZHScrollBar());
    holder->AttachChild(lone.get());
    EXPECT_FALSE(lone->ScrollTo(false, 20));
    EXPECT_EQ(lone->GetThumb()->GetPosition(), vec3(0, 0, 0));
    ZMouseEvent move(ZMouseEventType::MouseMove, ZMouseButton::None, vec2(30, 10));
    // A move without a target and without a grab has to pass through without touching either.
    lone->OnMouseEvent(&move);

    // A bar no longer than its thumb has no track to spread the overflow over.
    host->SetSize(vec2(32, 22));
    // The bar shrinks to 30, the length of its thumb, so the travel is 0. Dividing by it must be
    // avoided, or the offset would not be a usable number.
    EXPECT_FALSE(bar->ScrollTo(false, 0));
    EXPECT_EQ(target->GetScrollOffset(), vec2(0, 0));
}

TEST(ContentBounds, UnitesTheChildrenInWorldSpace)
{
    ptr<ZWidget> root(new ZWidget());
    root->SetPosition(vec3(10, 10, 0));
    root->SetSize(vec2(50, 50));
    // The flag decides whether the root's own rectangle takes part; without it and without
    // children the result is an empty rectangle at the origin.
    EXPECT_EQ(GetContentBounds(root.get(), false), ZRectF(0, 0, 0, 0)) << "no children";
    EXPECT_EQ(GetContentBounds(root.get(), true), ZRectF(10, 10, 50, 50));
    ptr<ZWidget> a(new ZWidget()), b(new ZWidget()), c(new ZWidget());
    a->SetPosition(vec3(5, 5, 0));
    a->SetSize(vec2(10, 10));
    b->SetPosition(vec3(40, 0, 0));
    b->SetSize(vec2(100, 20));
    c->SetPosition(vec3(0, 30, 0));
    c->SetSize(vec2(5, 5));
    root->AttachChild(a.get());
    root->AttachChild(b.get());
    b->AttachChild(c.get());
    // In world space a spans 15 to 25 on both axes, b spans 50 to 150 across and 10 to 30 down,
    // and c, placed relative to b, ends at y 45. The union runs from (15, 10) to (150, 45).
    // Grandchildren count, and nothing is cut at the root's right edge of 60.
    EXPECT_EQ(GetContentBounds(root.get(), false), ZRectF(15, 10, 135, 35));
}

namespace
{
class ScrollBoxes : public ztest::UITest
{
protected:
    // A box 152 x 152 (its host 154 x 154): content cell 132 x 132, both bars 130 long inside their
    // cells, so each thumb has a travel of 100. The content holds a widget 300 x 300.
    void SetUp() override
    {
        ztest::UITest::SetUp();
        host = new ZWidget();
        host->SetSize(vec2(154, 154));
        host->SetColor(ZColor(0, 0, 0, 0));
        box = new ZScrollBox();
        host->AttachChild(box.get());
        ui.AddWidget(host.get());
        page = new ZWidget();
        page->SetSize(vec2(300, 300));
        box->GetContent()->AttachChild(page.get());
        // Lays out the cells once, so that the bars have their lengths before a test scrolls them.
        DrawUI();
    }

    float VThumb() const { return box->GetVScrollBar()->GetThumb()->GetPosition().y; }
    float HThumb() const { return box->GetHScrollBar()->GetThumb()->GetPosition().x; }

    ZUIManager& ui = *ZUIManager::Instance();
    ptr<ZWidget> host, page;
    ptr<ZScrollBox> box;
};
} // namespace

TEST_F(ScrollBoxes, BuildsAContentCellAndTwoBars)
{
    EXPECT_EQ(box->GetRowsCount(), 2);
    EXPECT_EQ(box->GetColsCount(), 2);
    EXPECT_EQ(box->GetContent()->GetSize(), vec2(132, 132));
    EXPECT_EQ(box->GetHScrollBar()->GetParent(), box->GetCell(1, 0));
    EXPECT_EQ(box->GetVScrollBar()->GetParent(), box->GetCell(0, 1));
    EXPECT_EQ(box->GetCell(1, 1)->GetChildsCount(), 0) << "the corner stays empty";
    EXPECT_EQ(box->GetVScrollBar()->GetTarget(), box->GetContent());
    // The bar's column is 20 wide and the docking gap takes 1 pixel from each side.
    EXPECT_EQ(box->GetVScrollBar()->GetSize(), vec2(18, 130));
    EXPECT_EQ(box->GetBorderColor(), ZColor(0, 0, 0, 0));
}

TEST_F(ScrollBoxes, WheelMovesTheThumbAHundredthOfTheTravelPerHundred)
{
    box->GetVScrollBar()->ScrollTo(false, 50);
    EXPECT_FALSE(WheelOn(box.get(), 100)) << "scrolling freely leaves the wheel to the parents";
    // With speed 1, a wheel amount of 100 moves the thumb by 1 pixel of its 100 pixel travel.
    EXPECT_FLOAT_EQ(VThumb(), 49) << "positive values move toward the start";
    EXPECT_FALSE(WheelOn(box.get(), -100));
    EXPECT_FLOAT_EQ(VThumb(), 50);
    // 6000 asks for 60 pixels with only 50 left; the clamping reported by ScrollTo is what marks
    // the event handled.
    EXPECT_TRUE(WheelOn(box.get(), 6000)) << "the start of the track keeps the wheel";
    EXPECT_FLOAT_EQ(VThumb(), 0);
    box->SetVScrollSpeed(2);
    EXPECT_FALSE(WheelOn(box.get(), -100));
    EXPECT_FLOAT_EQ(VThumb(), 2);
    EXPECT_FLOAT_EQ(HThumb(), 0);
    // Through the UI manager over the content.
    Wheel(60, 60, -1000);
    // Speed 2 turns -1000 into 20 pixels, added to the 2 from the wheel step before.
    EXPECT_FLOAT_EQ(VThumb(), 22);
    EXPECT_FLOAT_EQ(box->GetContent()->GetScrollOffset().y, -22 * 1.68f) << "overflow 168 over a travel of 100";
    // The offset is 22 * 1.68 = 36.96, and its fraction is dropped rather than rounded. The
    // leading 1 is the docking gap of the box.
    EXPECT_FLOAT_EQ(page->GetWorldRect().mPosition.y, 1 - 36) << "drawn at whole pixels";
}

TEST_F(ScrollBoxes, KeyHundredThirtySwapsTheWheelAxis)
{
    // The held key and the flag each flip the axis, so together they cancel out: the wheel is
    // horizontal when exactly one of them is on.
    HoldKey(ZScrollBox::kSwapAxisKey, true);
    WheelOn(box.get(), -100);
    EXPECT_FLOAT_EQ(HThumb(), 1);
    EXPECT_FLOAT_EQ(VThumb(), 0);
    HoldKey(ZScrollBox::kSwapAxisKey, false);
    // The key is released first, so that this step shows the flag on its own.
    box->SetHorizontalWheel(true);
    WheelOn(box.get(), -100);
    EXPECT_FLOAT_EQ(HThumb(), 2) << "the plain wheel is horizontal with the flag";
    HoldKey(ZScrollBox::kSwapAxisKey, true);
    WheelOn(box.get(), -100);
    EXPECT_FLOAT_EQ(VThumb(), 1) << "and the held key makes it vertical";
    EXPECT_FLOAT_EQ(HThumb(), 2);
}

TEST_F(ScrollBoxes, BarsShowAndHideByTheContentHeight)
{
    page->SetSize(vec2(100, 50));
    // The content's height is compared only when this is called; resizing the page alone does not
    // update the bars.
    box->UpdateScrollBars();
    EXPECT_FALSE(box->GetVScrollBar()->IsVisible());
    EXPECT_EQ(box->GetCol(1)->mCurrentWidth, 0);
    // Closing the column changes the space left for the content, so a new layout must be due.
    EXPECT_TRUE(box->IsLayoutDirty());
    page->SetSize(vec2(100, 500));
    box->UpdateScrollBars();
    EXPECT_TRUE(box->GetVScrollBar()->IsVisible());
    EXPECT_EQ(box->GetCol(1)->mCurrentWidth, 20);

    box->SetVScrollBarWidth(12);
    EXPECT_EQ(box->GetCol(1)->mCurrentWidth, 12);
    box->HideHScrollBar();
    EXPECT_FALSE(box->GetHScrollBar()->IsVisible());
    // The height is set while the bar is hidden, which must not open the row again.
    box->SetHScrollBarHeight(15);
    EXPECT_EQ(box->GetRow(1)->mCurrentHeight, 0) << "a hidden bar keeps its row closed";
    DrawUI();
    // The content gets what the bars leave: 152 - 12 across, and the full 152 down because the
    // lower row is closed.
    EXPECT_EQ(box->GetContent()->GetSize(), vec2(140, 152));
}

TEST_F(ScrollBoxes, DrawsATreeViewScrolledToItsEnd)
{
    // Shrinks the fixture's page to nothing, so that only the tree's height of 200 decides the
    // overflow.
    page->SetSize(vec2(0, 0));
    ptr<ZTreeView> tree(new ZTreeView());
    tree->SetSize(vec2(132, 200));
    box->GetContent()->AttachChild(tree.get());
    for (int i = 0; i < 10; ++i)
    {
        ZTreeViewItem* row = new ZTreeViewItem(tree.get());
        row->SetText(L"row " + std::to_wstring(i));
        // One selected row gives a coloured band that can be followed before and after scrolling.
        row->SetSelected(i == 5);
        tree->AttachChild(row);
    }
    // Rows are placed while drawing, after the bands: the second frame shows them in place.
    DrawUI();
    DrawUI();
    // Row 5 lies at 90..108 in the tree, 91..109 in the window: a light blue band over the white tree.
    const uint32_t band = Pixel(100, 100);
    // x 100 lies to the right of the labels, so the sample meets the band and not the text.
    EXPECT_TRUE(Near(band, 0xE6E6FFFFu)) << std::hex << band;
    EXPECT_EQ(Pixel(100, 30), 0xFFFFFFFFu);
    // The vertical bar covers 134 to 152 across, so 143 is its middle. The thumb covers 2 to 32
    // down, which puts y 20 on it and y 110 below it.
    EXPECT_TRUE(Near(Pixel(143, 20), 0x808080FFu)) << "the idle thumb at the top of its track";
    EXPECT_TRUE(Near(Pixel(143, 110), 0xE6E6E6FFu)) << "the bar's own background";

    // Overflow 68 (200 - 132): the thumb at the end scrolls the rows up by 68.
    EXPECT_TRUE(box->GetVScrollBar()->ScrollTo(false, 200));
    // The request of 200 is clamped to the travel of 100, so the whole overflow is applied.
    EXPECT_EQ(box->GetContent()->GetScrollOffset(), vec2(0, -68));
    DrawUI();
    // The band moves from 91..109 to 23..41. At y 100 there is now row 9, which is not selected
    // and therefore white.
    EXPECT_TRUE(Near(Pixel(100, 30), 0xE6E6FFFFu)) << std::hex << Pixel(100, 30);
    EXPECT_EQ(Pixel(100, 100), 0xFFFFFFFFu);
    EXPECT_TRUE(Near(Pixel(143, 110), 0x808080FFu)) << "the thumb at the bottom of its track";
    // Below the content cell, which ends at 133, lies the horizontal bar; its thumb covers 2 to
    // 32, so x 60 shows plain background.
    EXPECT_TRUE(Near(Pixel(60, 140), 0xE6E6E6FFu)) << "the tree is clipped to the content cell";
    // Counts dark pixels by their red channel, the top byte. The band has 0xE6 there, so a value
    // below 0x80 must come from the text. The scanned rows 24 to 39 stay inside the band.
    int ink = 0;
    for (int x = 38; x < 80; ++x)
        for (int y = 24; y < 40; ++y)
            ink += (Pixel(x, y) >> 24) < 0x80 ? 1 : 0;
    EXPECT_GT(ink, 0) << "row 5's label is drawn in its band";
}
