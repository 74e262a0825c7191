/*
 * Tests a horizontal slider that maps a value between Min and Max to the centre of its thumb, and
 * a drag of the thumb back to a value. Values are clamped to the range, and the thumb stays half
 * its width away from both ends. With the fixture's sizes the centre travels 180 pixels, from 10
 * to 190, so one unit of value is 18 pixels. Only the drag rounds, to mPrecision decimals.
 */
#include "core/Value.h"
#include "core/ZTypeManager.h"
#include "platform/ZMouseEvent.h"
#include "support/MathPrinters.h"
#include "support/UITest.h"
#include "widgets/ZHRangeBar.h"
#include "widgets/ZUIManager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
const ZColor kOrange(1.0f, 0.647f, 0.0f, 1.0f);
const ZColor kGrey(0.5f, 0.5f, 0.5f, 1.0f);

class RangeBar : public ztest::UITest
{
protected:
    // 200 x 20 at the top left, thumb 20 wide, range 0 to 10 at 5.
    void SetUp() override
    {
        ztest::UITest::SetUp();
        bar = new ZHRangeBar();
        bar->SetSize(vec2(200, 20));
        bar->SetSliderWidth(20);
        bar->SetMax(10);
        bar->SetValue(5);
        ZUIManager::Instance()->AddWidget(bar.get());
    }

    // The thumb's position is its centre, not its left edge: value 5 gives 10 + 5 * 18 = 100.
    float ThumbX() const { return bar->GetThumb()->GetPosition().x; }

    // Press on the thumb at 100, move to x, release there.
    void DragTo(float x)
    {
        // The press hits the thumb's centre only while the value is 5 on the fixture's bar, so
        // callers that want a grab set that first.
        Move(100, 10);
        Down(100, 10);
        Move(x, 10);
        Up(x, 10);
    }

    ptr<ZHRangeBar> bar;
};
} // namespace

TEST_F(RangeBar, TheThumbFollowsTheValue)
{
    EXPECT_FLOAT_EQ(ThumbX(), 100);
    EXPECT_EQ(bar->GetThumb()->GetSize(), vec2(20, 20));
    EXPECT_EQ(bar->GetThumb()->GetColor(), kGrey);
    EXPECT_EQ(bar->GetThumb()->GetWorldRect().mPosition, vec2(90, 0)) << "placed by its centre";
    bar->SetValue(15);
    EXPECT_FLOAT_EQ(bar->GetValue(), 10);
    EXPECT_FLOAT_EQ(ThumbX(), 190);
    bar->SetValue(-3);
    EXPECT_FLOAT_EQ(bar->GetValue(), 0);
    EXPECT_FLOAT_EQ(ThumbX(), 10);
    bar->SetValue(5);
    bar->SetSize(vec2(420, 20));
    // The travel is now 420 - 20 = 400, and half of it plus the half thumb of 10 gives 210.
    EXPECT_FLOAT_EQ(ThumbX(), 210) << "a resize places the thumb again";
    int calls = 0;
    // Installed after the earlier changes, so that only the clamping caused by SetMin is counted.
    bar->mOnValueChanged = [&](ZHRangeBar* sender) {
        EXPECT_EQ(sender, bar.get());
        ++calls;
    };
    bar->SetMin(6);
    EXPECT_FLOAT_EQ(bar->GetValue(), 6) << "a new Min clamps the value";
    EXPECT_EQ(calls, 1);
}

TEST_F(RangeBar, AnEmptyRangeHasOnePlace)
{
    bar->SetMin(3);
    bar->SetMax(3);
    bar->SetValue(7);
    EXPECT_FLOAT_EQ(bar->GetValue(), 3);
    EXPECT_FLOAT_EQ(ThumbX(), 10) << "at the start, half a thumb in";
    DragTo(150);
    EXPECT_FLOAT_EQ(bar->GetValue(), 3);
    // With Min equal to Max a plain division would be 0 / 0, which yields NaN without any error,
    // so the position is checked for it.
    EXPECT_FALSE(std::isnan(ThumbX()));
}

TEST_F(RangeBar, DraggingKeepsThePrecisionsDecimals)
{
    // Pointer 55 stands for (55 - 10) / 18 = 2.5, which precision 0 rounds up to 3. The thumb
    // stays at 55, under the pointer, instead of jumping to 64, the place of the rounded value.
    // Pointers beyond the track end at 190 or 10.
    const struct
    {
        int precision;
        float pointer;
        float value;
        float thumb;
    } cases[] = {
        { 1, 55, 2.5f, 55 }, { 0, 55, 3, 55 }, { 2, 57, 2.61f, 57 },
        { 1, 300, 10, 190 }, { 1, -40, 0, 10 },
    };
    for (const auto& c : cases)
    {
        bar->mPrecision = c.precision;
        // Brings the thumb back to 100, where DragTo presses.
        bar->SetValue(5);
        DragTo(c.pointer);
        EXPECT_NEAR(bar->GetValue(), c.value, 1e-5f) << c.precision << " " << c.pointer;
        EXPECT_FLOAT_EQ(ThumbX(), c.thumb) << c.pointer;
    }
}

TEST_F(RangeBar, OnlyAPressOnTheThumbGrabsAndNothingIsMarkedHandled)
{
    // The events are named locals sent straight to the bar, so that their handled flags can be
    // read at the end. The thumb covers 90 to 110: 30 misses it and 91 hits just inside its edge.
    ZMouseEvent miss(ZMouseEventType::MouseDown, ZMouseButton::Left, vec2(30, 10));
    bar->OnMouseEvent(&miss);
    EXPECT_FALSE(bar->IsGrabbing());
    ZMouseEvent press(ZMouseEventType::MouseDown, ZMouseButton::Left, vec2(91, 10));
    bar->OnMouseEvent(&press);
    EXPECT_TRUE(bar->IsGrabbing());
    EXPECT_EQ(bar->GetThumb()->GetColor(), kOrange);
    ZMouseEvent move(ZMouseEventType::MouseMove, ZMouseButton::None, vec2(110, 10));
    // This move carries no button, so dragging depends on the grab remembered from the press.
    bar->OnMouseEvent(&move);
    EXPECT_FLOAT_EQ(bar->GetValue(), 5.5f);
    ZMouseEvent release(ZMouseEventType::MouseUp, ZMouseButton::Left, vec2(110, 10));
    bar->OnMouseEvent(&release);
    EXPECT_FALSE(bar->IsGrabbing());
    EXPECT_EQ(bar->GetThumb()->GetColor(), kGrey);
    for (const ZMouseEvent* event : { &miss, &press, &move, &release })
        EXPECT_FALSE(event->IsHandled());
}

TEST(RangeBarReflection, PropertiesAndPrecisionAreReflected)
{
    // Fills the type registry, which has to happen before a type is looked up by name.
    ZTypeManager::Instance().ReflectAllTypes();
    ZMetaData* meta = ZTypeManager::Instance().FindByName("ZHRangeBar");
    ASSERT_NE(meta, nullptr);
    for (const char* name : { "Min", "Max", "SliderWidth", "Value", "mPrecision" })
        EXPECT_NE(meta->FindMember(name), nullptr) << name;
}
