/*
 * Exercises the base widget from layout through picking to drawn pixels. The layout cases set
 * docking, percent flags, margins or scroll and then read the resolved values through the getters,
 * which also bring a pending layout up to date. The picking cases ask which widget lies under a
 * point. The drawing cases hand a widget tree to the shared UI manager, draw it and sample single
 * pixels, so a changed setting shows up only after another DrawUI.
 */
#include "core/ZTypeManager.h"
#include "render/ZRender.h"
#include "support/UITest.h"
#include "widgets/ZUIManager.h"
#include "widgets/ZWidget.h"

#include <gtest/gtest.h>

namespace
{
class WidgetLayout : public ztest::UITest
{
};

// Counts OnResize calls and keeps the last size handed in.
struct ResizeCounter : ZWidget
{
    // The size comes by reference, so the base runs first and mLast records whatever it left
    // there.
    void OnResize(vec2& size) override
    {
        ZWidget::OnResize(size);
        ++mCalls;
        mLast = size;
    }
    int mCalls = 0;
    vec2 mLast;
};

// A flat rectangle for pixel checks: the border is made transparent so that only the fill can
// colour a sampled pixel.
struct ColouredWidget : ZWidget
{
    ColouredWidget(const ZColor& fill, const vec2& position, const vec2& size)
    {
        SetColor(fill);
        SetBorderColor(ZColor(0, 0, 0, 0));
        SetPosition(vec3(position.x, position.y, 0));
        SetSize(size);
    }
};

// Packed as red, green, blue, alpha from the highest byte down, all with full alpha.
constexpr uint32_t kBlack = 0x000000FFu;
constexpr uint32_t kRed = 0xFF0000FFu;
constexpr uint32_t kGreen = 0x00FF00FFu;
} // namespace

TEST_F(WidgetLayout, FillCoversTheParentMinusTheMargins)
{
    ptr<ZWidget> parent(new ZWidget());
    parent->SetSize(vec2(200, 100));
    ptr<ResizeCounter> child(new ResizeCounter());
    parent->AttachChild(child.get());
    child->SetDockType(ZDockType::Fill);

    // The default margin is 1 on each side: 200 - 2 and 100 - 2, starting at (1, 1).
    EXPECT_EQ(child->GetSize(), vec2(198, 98));
    EXPECT_EQ(child->GetAnchor(), vec2(0, 0));
    EXPECT_EQ(child->GetPosition(), vec3(1, 1, 0));
    EXPECT_EQ(child->mSize, vec2(198, 98)) << "the stored size follows the fill";
    // Asked again with nothing changed, the layout does not resize again.
    child->GetSize();
    child->UpdateMatrixIfNeeded();
    EXPECT_EQ(child->mCalls, 1);

    // Left 10 and right 0 give 200 - 10 = 190; the two vertical margins of 5 give 100 - 10 = 90.
    child->SetMargins(10, 0, 5, 5);
    EXPECT_EQ(child->GetSize(), vec2(190, 90));
    EXPECT_EQ(child->GetPosition(), vec3(10, 5, 0));
    EXPECT_EQ(child->mCalls, 2);
    // A widget without parent fills the renderer's viewport.
    ptr<ZWidget> top(new ZWidget());
    top->SetDockType(ZDockType::Fill);
    // A 256-pixel viewport less the default margin of 1 at both ends.
    EXPECT_EQ(top->GetSize(), vec2(254, 254));
}

TEST_F(WidgetLayout, PercentAxesAreFractionsOfTheParentAndWholePixels)
{
    ptr<ZWidget> parent(new ZWidget());
    // An odd width makes the half 150.5, which shows that positions are cut to whole pixels while
    // sizes keep their fraction.
    parent->SetSize(vec2(301, 80));
    ptr<ResizeCounter> child(new ResizeCounter());
    parent->AttachChild(child.get());
    child->mPositionPercent.x = true;
    child->SetPosition(vec3(0.5f, 7.6f, 3));
    EXPECT_EQ(child->GetPosition(), vec3(150, 7, 3));
    EXPECT_TRUE(child->IsPositionPercent());

    child->SetSize(vec2(0.5f, 20));
    child->mSizePercent.x = true;
    EXPECT_EQ(child->GetSize(), vec2(150.5f, 20));
    // If 150.5 were written back, the next layout would take it as a fraction and multiply it by
    // 301 again.
    EXPECT_EQ(child->mSize, vec2(0.5f, 20)) << "the stored fraction stays";
    const int calls = child->mCalls;
    child->GetSize();
    EXPECT_EQ(child->mCalls, calls);

    child->SetIsAnchorPercent(true);
    // A percent anchor is clamped to 0..1 when stored, then scaled by the widget's own size: 1 *
    // 150.5.
    child->SetAnchor(vec2(1.5f, -2));
    EXPECT_EQ(child->mAnchor, vec2(1, 0));
    EXPECT_EQ(child->GetAnchor(), vec2(150.5f, 0));
    // Other dock values ignore percentages.
    child->SetDockType(static_cast<ZDockType>(2));
    // The getters now return the stored numbers untouched, so even 7.6 is no longer cut to 7.
    EXPECT_EQ(child->GetSize(), vec2(0.5f, 20));
    EXPECT_EQ(child->GetPosition(), vec3(0.5f, 7.6f, 3));
}

TEST_F(WidgetLayout, WorldMatrixTruncatesAndScrollsTheChildren)
{
    ptr<ZWidget> parent(new ZWidget());
    parent->SetPosition(vec3(10.7f, 20.2f, 0));
    parent->SetSize(vec2(100, 100));
    ptr<ZWidget> child(new ZWidget());
    parent->AttachChild(child.get());
    child->SetPosition(vec3(5.9f, 6.5f, 0));
    child->SetAnchor(vec2(2.5f, 1.5f));
    // Fractions are cut toward zero: -40.9 counts as -40. Rounding down would use -41 and end at
    // -16.
    parent->SetScrollOffset(vec2(-3.5f, -40.9f));
    const vec3 origin = child->LocalToWorld(vec3(0, 0, 0));
    // 10 + 5 - 2 - 3 = 10 and 20 + 6 - 1 - 40 = -15
    EXPECT_EQ(origin, vec3(10, -15, 0));
    EXPECT_EQ(parent->LocalToWorld(vec3(0, 0, 0)), vec3(10, 20, 0)) << "the parent does not scroll itself";
}

TEST_F(WidgetLayout, ResizeEdgesAroundAResizableWidget)
{
    ptr<ZWidget> widget(new ZWidget());
    widget->SetPosition(vec3(10, 10, 0));
    widget->SetSize(vec2(100, 50));
    EXPECT_EQ(widget->GetResizeEdge(vec2(6, 6)), ResizeEdgeNone) << "not resizable";
    widget->SetResizable(true);
    // The widget covers 10..110 by 10..60 and the band lies outside it. A point 8 pixels away
    // (118, 2 or 68) still counts, 9 away (119) does not, and 110, exactly on the border, belongs
    // to no edge.
    const struct
    {
        vec2 point;
        ZResizeEdge edge;
    } cases[] = {
        { { 6, 6 }, ResizeEdgeTopLeft },      { { 111, 30 }, ResizeEdgeRight },    { { 50, 61 }, ResizeEdgeBottom },
        { { 50, 30 }, ResizeEdgeNone },       { { 0, 30 }, ResizeEdgeNone },       { { 2, 30 }, ResizeEdgeLeft },
        { { 50, 2 }, ResizeEdgeTop },         { { 118, 2 }, ResizeEdgeTopRight },  { { 2, 68 }, ResizeEdgeBottomLeft },
        { { 118, 68 }, ResizeEdgeBottomRight }, { { 110, 30 }, ResizeEdgeNone },  { { 119, 30 }, ResizeEdgeNone },
    };
    for (const auto& c : cases)
        EXPECT_EQ(widget->GetResizeEdge(c.point), c.edge) << c.point.x << ", " << c.point.y;
    // The band hits the widget itself; a percent size makes it not resizable.
    EXPECT_EQ(widget->PickNode(vec2(111, 30), true), widget.get());
    // The point (111, 30) is outside the rectangle, so it was hit only through the band and is
    // lost along with it.
    widget->mSizePercent.y = true;
    EXPECT_FALSE(widget->IsResizable());
    EXPECT_EQ(widget->PickNode(vec2(111, 30), true), nullptr);
}

TEST_F(WidgetLayout, PickingFollowsClippingAndPickableChildren)
{
    ptr<ZWidget> parent(new ZWidget());
    parent->SetSize(vec2(50, 50));
    ptr<ZWidget> child(new ZWidget());
    // The child covers 40..70 and the parent 0..50, so (45, 45) is in both and (60, 60) only in
    // the child.
    child->SetPosition(vec3(40, 40, 0));
    child->SetSize(vec2(30, 30));
    parent->AttachChild(child.get());

    // Inside both: the child, the deepest widget.
    EXPECT_EQ(parent->PickNode(vec2(45, 45), true), child.get());
    // With false the search stops at the widget asked and does not descend.
    EXPECT_EQ(parent->PickNode(vec2(45, 45), false), parent.get());
    // Outside the clipping parent the child is never asked.
    EXPECT_EQ(parent->PickNode(vec2(60, 60), true), nullptr);
    parent->SetClipChildren(false);
    EXPECT_EQ(parent->PickNode(vec2(60, 60), true), child.get());
    parent->SetChildrenPickable(false);
    EXPECT_EQ(parent->PickNode(vec2(45, 45), true), parent.get());
    parent->SetVisible(false);
    EXPECT_EQ(parent->PickNode(vec2(10, 10), true), nullptr);

    // A rotated widget is hit inside its turned rectangle only.
    ptr<ZWidget> turned(new ZWidget());
    turned->SetPosition(vec3(100, 100, 0));
    turned->SetSize(vec2(40, 10));
    // The turned rectangle covers x 100..110 and y 60..100; (120, 105) would hit only the unturned
    // one.
    turned->SetRotation(90);
    // About (0, 0, -1): the width now runs up the screen from the position.
    EXPECT_EQ(turned->PickNode(vec2(105, 80), true), turned.get());
    EXPECT_EQ(turned->PickNode(vec2(120, 105), true), nullptr);
}

TEST_F(WidgetLayout, ResizingAScrolledWidgetKeepsTheBottomInView)
{
    ptr<ZWidget> box(new ZWidget());
    box->SetSize(vec2(100, 100));
    ptr<ZWidget> content(new ZWidget());
    content->SetSize(vec2(100, 300));
    box->AttachChild(content.get());
    // Settles the layout of both widgets before the offset is set, so the later change comes from
    // the resize alone.
    content->GetSize();
    box->GetSize();
    // 100 - 300 = -200 shows the very bottom. At height 150 the limit is 150 - 300 = -150; keeping
    // -200 would leave 50 empty pixels below the content. The offset is read right after SetSize,
    // so it must be adjusted there.
    box->SetScrollOffset(vec2(0, -200));
    box->SetSize(vec2(100, 150));
    EXPECT_EQ(box->mScrollOffset, vec2(0, -150));
    // Content that fits scrolls back to the top.
    content->SetSize(vec2(100, 50));
    content->GetSize();
    box->SetSize(vec2(100, 160));
    EXPECT_EQ(box->mScrollOffset, vec2(0, 0));
}

TEST_F(WidgetLayout, DrawsBackgroundAndChildrenInsideTheClip)
{
    ptr<ColouredWidget> parent(new ColouredWidget(ZColor(1, 0, 0, 1), vec2(10, 10), vec2(100, 100)));
    // Positions are relative to the parent: the child starts at 10 + 50 = 60 and reaches 160, past
    // the parent's end at 110.
    ptr<ColouredWidget> child(new ColouredWidget(ZColor(0, 1, 0, 1), vec2(50, 50), vec2(100, 100)));
    parent->AttachChild(child.get());
    ZUIManager::Instance()->AddWidget(parent.get());
    DrawUI();
    EXPECT_EQ(Pixel(20, 20), kRed);
    EXPECT_EQ(Pixel(80, 80), kGreen);
    EXPECT_EQ(Pixel(130, 130), kBlack) << "the child is clipped to the parent's rectangle";
    EXPECT_EQ(Pixel(5, 5), kBlack);

    parent->SetClipChildren(false);
    DrawUI();
    EXPECT_EQ(Pixel(130, 130), kGreen);

    // Transparent colour and border: only the children show.
    parent->SetColor(ZColor(0, 0, 0, 0));
    DrawUI();
    // Black here also shows that each draw starts from a cleared target, or the earlier red would
    // remain.
    EXPECT_EQ(Pixel(20, 20), kBlack);
    EXPECT_EQ(Pixel(80, 80), kGreen);
}

TEST_F(WidgetLayout, ClippingWidgetOutsideTheScissorDrawsNothing)
{
    ptr<ColouredWidget> frame(new ColouredWidget(ZColor(1, 0, 0, 1), vec2(0, 0), vec2(100, 100)));
    ptr<ColouredWidget> inner(new ColouredWidget(ZColor(0, 1, 0, 1), vec2(0, 0), vec2(50, 50)));
    ptr<ColouredWidget> grandchild(new ColouredWidget(ZColor(0, 0, 1, 1), vec2(0, 0), vec2(50, 50)));
    // A visible border, so that one drawn outside the clip would show up.
    inner->SetBorderColor(ZColor(1, 1, 1, 1));
    inner->AttachChild(grandchild.get());
    frame->AttachChild(inner.get());
    // With the frame itself invisible, a pixel that is not black must come from inner or
    // grandchild.
    frame->SetColor(ZColor(0, 0, 0, 0));
    // Scrolled past the frame's bottom edge: neither the widget, its children nor its border.
    frame->SetScrollOffset(vec2(0, 120));
    ZUIManager::Instance()->AddWidget(frame.get());
    DrawUI();
    // Steps of 7 land several times inside a 50-pixel block; the assert stops at the first wrong
    // pixel instead of reporting hundreds.
    for (int y = 0; y < 200; y += 7)
        for (int x = 0; x < 200; x += 7)
            ASSERT_EQ(Pixel(x, y), kBlack) << x << ", " << y;
    frame->SetScrollOffset(vec2(0, 80));
    DrawUI();
    // Inner now spans y 80..130 and is cut at 100. The blue is the grandchild, which covers
    // inner's green.
    EXPECT_EQ(Pixel(25, 95), 0x0000FFFFu);
    EXPECT_EQ(Pixel(25, 101), kBlack);
}

TEST(WidgetReflection, RegisteredByNameWithTheNodeAsBase)
{
    ZMetaData* meta = ZTypeManager::Instance().FindByName("ZWidget");
    ASSERT_NE(meta, nullptr);
    ptr<ZWidget> widget(new ZWidget("named"));
    EXPECT_EQ(widget->GetMetaData(), meta);
    EXPECT_EQ(widget->GetName(), "named");
    // The default border is visible, which is why ColouredWidget has to clear it.
    EXPECT_EQ(widget->mBorderColor, ZColor(0.75f, 0.75f, 0.75f, 0.9f));
    EXPECT_EQ(widget->GetColor(), ZColor(0.9f, 0.9f, 0.9f, 1));
}
