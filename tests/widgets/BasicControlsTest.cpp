/*
 * Drives the basic widgets through the UI manager with simulated mouse input and checks callbacks,
 * widget state and rendered pixels. Coordinates are window pixels, and the pointer position
 * carries over from one step to the next, so the order of moves, presses and releases matters.
 * Pixel reads colours as 0xRRGGBBAA and shows a change only after another DrawUI. Tests keep a ptr
 * to the widgets they add, so these can still be inspected after the manager drops them.
 */
#include "core/Value.h"
#include "render/ZRender.h"
#include "resources/ZTexture.h"
#include "support/UITest.h"
#include "widgets/ZButton.h"
#include "widgets/ZCheckBox.h"
#include "widgets/ZCustomWidget.h"
#include "widgets/ZImageBox.h"
#include "widgets/ZLabel.h"
#include "widgets/ZTable.h"
#include "widgets/ZUIManager.h"
#include "widgets/ZWindow.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class BasicControls : public ztest::UITest
{
protected:
    // Bound while the fixture is constructed, which is before SetUp runs, so the manager must
    // exist by then and stay the same object during the test.
    ZUIManager& ui = *ZUIManager::Instance();
};

// The bytes are read in memory order, so on a little-endian machine red is the lowest byte:
// 0xFF00FF00 is opaque green, which Pixel reports as 0x00FF00FF.
ptr<ZTexture> SolidTexture(int w, int h, uint32_t rgba)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h, rgba);
    return ZTexture::CreateFromPixels(GL_RGBA, GL_RGBA, w, h, pixels.data());
}
} // namespace

TEST_F(BasicControls, ButtonClicksOnAReleaseOverItselfOnly)
{
    int clicks = 0;
    ptr<ZButton> button(new ZButton("ok", L"OK", [&](ZButton*) { ++clicks; }));
    button->SetPosition(vec3(10, 10, 0));
    button->SetSize(vec2(60, 20));
    ptr<ZWidget> other(new ZWidget());
    // The button covers x 10 to 70 and this widget x 100 to 160, both at y 10 to 30. So (20, 20)
    // hits the button, (110, 20) this widget and (200, 200) neither.
    other->SetPosition(vec3(100, 10, 0));
    other->SetSize(vec2(60, 20));
    ui.AddWidget(button.get());
    ui.AddWidget(other.get());
    EXPECT_EQ(button->GetName(), "ok");
    EXPECT_EQ(button->GetLabel()->GetParent(), button.get());

    Move(20, 20);
    Click(20, 20);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(ui.GetFocus(), button.get());

    // Press, move off, release elsewhere: no click, and the pressed look ends on leaving.
    Down(20, 20);
    EXPECT_TRUE(button->IsPressed());
    Move(200, 200);
    EXPECT_FALSE(button->IsPressed());
    Up(200, 200);
    EXPECT_EQ(clicks, 1);

    // A press on another widget captures the release, even over the button.
    Move(110, 20);
    Down(110, 20);
    Move(20, 20);
    Up(20, 20);
    EXPECT_EQ(clicks, 1);

    // A press on empty space and a release over the button clicks.
    Move(200, 200);
    Down(200, 200);
    Move(20, 20);
    Up(20, 20);
    EXPECT_EQ(clicks, 2);
    // Right-button events are left alone.
    EXPECT_TRUE(Down(20, 20, ZMouseButton::Right));
    EXPECT_FALSE(button->IsPressed());
    Up(20, 20, ZMouseButton::Right);
    EXPECT_EQ(clicks, 2);
}

TEST_F(BasicControls, ButtonDrawsItsHoverAndPressedFills)
{
    // The empty label keeps text away from (40, 20), the centre of the button, where the fills are
    // sampled.
    ptr<ZButton> button(new ZButton("b", L"", nullptr));
    button->SetPosition(vec3(10, 10, 0));
    button->SetSize(vec2(60, 20));
    button->mHoverColor = ZColor(0, 0, 1, 1);
    button->mPressedColor = ZColor(0, 1, 0, 1);
    ui.AddWidget(button.get());
    DrawUI();
    EXPECT_EQ(Pixel(40, 20), 0x000000FFu) << "transparent while idle";
    Move(40, 20);
    DrawUI();
    EXPECT_EQ(Pixel(40, 20), 0x0000FFFFu);
    Down(40, 20);
    DrawUI();
    EXPECT_EQ(Pixel(40, 20), 0x00FF00FFu);
    // The release lands on a button whose callback is null, so this also runs a click without a
    // handler.
    Up(40, 20);
}

TEST_F(BasicControls, ImageBoxFitModes)
{
    ptr<ZImageBox> box(new ZImageBox());
    box->SetSize(vec2(100, 50));
    ZRectF rect;
    EXPECT_FALSE(box->GetImageRect(rect)) << "no texture";
    ptr<ZTexture> texture = SolidTexture(200, 200, 0xFF00FF00u);
    box->SetTexture(texture.get());
    // The box is 100 x 50 and the texture 200 x 200. Mode 2 scales by the smaller ratio, min(0.5,
    // 0.25), giving 50 x 50 centred at x = (100 - 50) / 2 = 25. Mode 1 stretches to the box. Mode
    // 0 keeps the texture size and centres it, so the origin is negative: (100 - 200) / 2 = -50
    // and (50 - 200) / 2 = -75. An unknown mode reports no rectangle.
    const struct
    {
        int mode;
        bool drawn;
        ZRectF rect;
    } cases[] = {
        { 2, true, ZRectF(25, 0, 50, 50) },
        { 1, true, ZRectF(0, 0, 100, 50) },
        { 0, true, ZRectF(-50, -75, 200, 200) },
        { 7, false, ZRectF() },
    };
    for (const auto& c : cases)
    {
        box->SetFitMode(c.mode);
        // Reset on each pass; otherwise mode 7 would be compared with the rectangle left by mode
        // 0.
        rect = ZRectF();
        EXPECT_EQ(box->GetImageRect(rect), c.drawn) << c.mode;
        EXPECT_EQ(rect, c.rect) << c.mode;
    }
    // Drawn in mode 2 over a red background: the green square sits in the middle.
    box->SetFitMode(2);
    box->SetColor(ZColor(1, 0, 0, 1));
    box->SetPosition(vec3(0, 0, 0));
    ui.AddWidget(box.get());
    DrawUI();
    EXPECT_EQ(Pixel(50, 25), 0x00FF00FFu);
    // The image spans x 25 to 75, so 10 and 90 sample the background on either side.
    EXPECT_EQ(Pixel(10, 25), 0xFF0000FFu);
    EXPECT_EQ(Pixel(90, 25), 0xFF0000FFu);
}

TEST_F(BasicControls, CheckBoxNotifiesEveryChange)
{
    ptr<ZCheckBox> check(new ZCheckBox());
    check->SetPosition(vec3(10, 10, 0));
    check->SetSize(vec2(100, 20));
    check->SetText(L"Physics");
    ui.AddWidget(check.get());
    std::vector<bool> seen;
    check->mOnChanged.Subscribe(this, [&](Any sender, const ZSignal::Arguments& args) {
        EXPECT_EQ(AnyCast<ZWidget*>(sender), check.get());
        EXPECT_TRUE(args.empty());
        // The signal carries no arguments, so a listener asks the box for its state. That works
        // only if the state is updated before the signal fires; the true expected below depends on
        // it.
        seen.push_back(check->IsChecked());
    });
    check->SetChecked(false);
    EXPECT_EQ(seen, std::vector<bool>{ false }) << "the same state still notifies";
    // The box sits 5 from the left, centred: (15..25, 15..25) in the window.
    Move(20, 20);
    EXPECT_EQ(ui.GetHoveredWidget(), check->mBox);
    Click(20, 20);
    EXPECT_TRUE(check->IsChecked());
    Move(80, 20);
    Click(80, 20);
    EXPECT_TRUE(check->IsChecked()) << "only a release on the box flips it";
    // The click at x = 80 lies inside the widget but off the box, and added no entry.
    EXPECT_EQ(seen, (std::vector<bool>{ false, true }));

    DrawUI();
    EXPECT_EQ(Pixel(20, 20), 0x000000FFu) << "the check mark";
    EXPECT_EQ(Pixel(16, 20), 0xFFFFFFFFu) << "the white box";
}

TEST_F(BasicControls, WindowLayoutAndItsCloseButton)
{
    ptr<ZWindow> window(new ZWindow());
    window->SetPosition(vec3(20, 20, 0));
    window->SetSize(vec2(200, 120));
    ui.AddWidget(window.get());
    DrawUI();
    DrawUI(); // the inner tables lay out as they are drawn
    EXPECT_TRUE(window->IsMovable());
    EXPECT_TRUE(window->IsResizable());
    EXPECT_EQ(window->mLayout->GetSize(), vec2(200, 120));
    EXPECT_EQ(window->mLayout->GetRow(0)->mCurrentHeight, 20);
    // The title row takes 20 of the 120 height, leaving 100 for the content, which starts at y =
    // 20 + 20 = 40.
    EXPECT_EQ(window->mContent->GetSize(), vec2(200, 100));
    EXPECT_EQ(window->mContent->LocalToWorld(vec3(0, 0, 0)), vec3(20, 40, 0));
    // Buttons fill their 26 x 20 cells inside the default one-pixel margins.
    EXPECT_EQ(window->mCloseButton->LocalToWorld(vec3(0, 0, 0)), vec3(195, 21, 0));
    EXPECT_EQ(window->mCloseButton->GetSize(), vec2(24, 18));
    EXPECT_EQ(window->mMinimizeButton->GetName(), "minimize");
    EXPECT_EQ(window->mTitle->GetText(), L"Window");
    EXPECT_EQ(Pixel(100, 80), 0xFFFFFFFFu) << "white content";

    Move(160, 30);
    Click(160, 30); // maximize does nothing by itself
    EXPECT_TRUE(ui.HasWidget(window.get()));
    Move(205, 30);
    Click(205, 30);
    EXPECT_FALSE(ui.HasWidget(window.get()));
    // One reference is the local ptr and the other is released later, so a window closed by its
    // own button outlives the click being handled.
    EXPECT_EQ(window->GetReferencesCount(), 2) << "kept until the next mouse event";
    Move(10, 10);
    EXPECT_EQ(window->GetReferencesCount(), 1);

    // A press-and-move on the title drags the window.
    ui.AddWidget(window.get());
    Move(60, 30);
    Down(60, 30);
    Move(61, 30);
    Move(80, 50);
    Up(80, 50);
    // The pointer went from (60, 30) to (80, 50), so the window moves by the full (20, 20) from
    // its old position (20, 20), including the first one-pixel step.
    EXPECT_EQ(window->GetPosition(), vec3(40, 40, 0));
}

TEST_F(BasicControls, CustomWidgetCallsItsHooks)
{
    ptr<ZCustomWidget> custom(new ZCustomWidget());
    custom->SetSize(vec2(30, 30));
    std::string log;
    custom->mMouseEnterHook = [&](const vec2& p) { log += "enter " + std::to_string(int(p.x)) + ";"; };
    custom->mMouseLeaveHook = [&] { log += "leave;"; };
    custom->mMouseHook = [&](ZMouseEvent* e) { log += "event " + std::to_string(int(e->mType)) + ";"; };
    custom->mDrawHook = [&] { log += "draw;"; };
    ui.AddWidget(custom.get());
    Move(5, 5);
    DrawUI();
    Move(100, 100);
    // Entering is reported before the move event itself. The move to (100, 100) is outside the 30
    // x 30 widget, so it gives only the leave call and no second event.
    EXPECT_EQ(log, "enter 5;event 2;draw;leave;");
    // A label has the size of its text and no background.
    ptr<ZLabel> label(new ZLabel(L"Wide text"));
    const vec2 size = label->GetSize();
    // Only loose lower bounds are checked, since the exact text size depends on the font.
    EXPECT_GT(size.x, 20.0f);
    EXPECT_GT(size.y, 5.0f);
    label->SetSize(vec2(1, 1));
    EXPECT_EQ(label->GetSize(), size) << "the stored size is ignored";
}

TEST_F(BasicControls, ImageBoxHooksReplaceTheShaderSetUp)
{
    ptr<ZTexture> texture = SolidTexture(8, 8, 0xFFFFFFFFu);
    ptr<ZImageBox> box(new ZImageBox());
    box->SetSize(vec2(20, 20));
    box->SetFitMode(1);
    // A fully transparent background means the white pixel checked below has to come from the
    // image quad.
    box->SetColor(ZColor(0, 0, 0, 0));
    box->SetTexture(texture.get());
    std::string calls;
    // The hooks draw with the coloured material: the quad's white vertex colour fills the box.
    box->mBeforeDraw = [&](ZImageBox* self) {
        calls += self == box.get() ? "before;" : "?";
        // This push must be matched by the pop in mAfterDraw, or the shader set here would stay
        // active for whatever is drawn next.
        gRender.PushState(ZRenderState::Shader);
        gRender.SetShader(gRender.mMaterialColored);
    };
    box->mAfterDraw = [&](ZImageBox*) {
        calls += "after;";
        gRender.PopState(ZRenderState::Shader);
    };
    ui.AddWidget(box.get());
    DrawUI();
    EXPECT_EQ(calls, "before;after;");
    EXPECT_EQ(Pixel(10, 10), 0xFFFFFFFFu);
    // Without a texture only the background is drawn and no hook runs.
    box->SetTexture(nullptr);
    box->SetColor(ZColor(1, 0, 0, 1));
    DrawUI();
    // Both hooks are still assigned, so an unchanged string shows that neither ran in the second
    // draw.
    EXPECT_EQ(calls, "before;after;");
    EXPECT_EQ(Pixel(10, 10), 0xFF0000FFu);
}
