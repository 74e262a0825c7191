/*
 * Checks how a GL widget fits a design area of fixed size into its own pixels, and how it draws,
 * takes input and announces a resize. The resize mode picks one scale for both axes; the
 * viewports, the overlay and the conversions from window to design or canvas coordinates all
 * follow from it. UpdateViewport computes these values, so tests that do not draw call it after
 * the setters. Resize notices are queued and go out with the next task update.
 */
#include "core/NotificationManager.h"
#include "core/ZTaskManager.h"
#include "core/ZTypeManager.h"
#include "platform/ZKeyboardEvent.h"
#include "render/ZRender.h"
#include "support/UITest.h"
#include "widgets/ZGLWidget.h"
#include "widgets/ZSceneView.h"
#include "widgets/ZUIManager.h"

#include <gtest/gtest.h>

namespace
{
class GLWidgetTest : public ztest::UITest
{
};

// Content that clears its viewport to white.
struct WhiteView : ZSceneView
{
    void DrawContent() override
    {
        gRender.SetClearColor(1, 1, 1, 1);
        gRender.Clear(GL_COLOR_BUFFER_BIT);
        // Puts the clear colour back to black, since it is renderer state that would otherwise
        // carry over into later clears.
        gRender.SetClearColor(0, 0, 0, 1);
    }
};

// Builds a view whose two axes ask for different scales: 540 / 1080 = 0.5 across and 1200 / 1920 =
// 0.625 down. The mode therefore decides between bars and cropping.
ptr<ZSceneView> PortraitView(int mode)
{
    ptr<ZSceneView> view(new ZSceneView());
    view->SetSize(vec2(540, 1200));
    view->UseDesignResolution(true);
    view->SetDesignResolution(vec2(1080, 1920));
    view->SetResizeMode(mode);
    view->UpdateViewport();
    return view;
}
} // namespace

TEST_F(GLWidgetTest, FixedWidthLetterboxesAndNoBorderCrops)
{
    ptr<ZSceneView> fixed = PortraitView(ZGLWidget::FixedWidth);
    EXPECT_FLOAT_EQ(fixed->GetDesignResolutionScale(), 0.5f);
    // At scale 0.5 the design is 960 pixels high in a view of 1200, which leaves 120 at each end;
    // in design units that is 120 / 0.5 = 240.
    EXPECT_EQ(fixed->GetDesignViewport(), ZRectF(0, -240, 1080, 1920));
    EXPECT_EQ(fixed->GetPixelViewport(), ZRectI(0, 120, 540, 960)) << "120-pixel bars above and below";
    EXPECT_EQ(fixed->GetOverlay()->GetPosition(), vec3(0, 120, 0));
    EXPECT_EQ(fixed->GetOverlay()->GetSize(), vec2(540, 960));
    EXPECT_EQ(fixed->WindowToDesign(vec2(0, 120)), vec2(0, 0));
    // Canvas y grows upward, hence the sign: 600 - 120 = 480 pixels below the design's top,
    // divided by 0.5, gives -960.
    EXPECT_EQ(fixed->WindowToCanvas(vec2(270, 600)), vec2(540, -960));

    ptr<ZSceneView> crop = PortraitView(ZGLWidget::NoBorder);
    EXPECT_FLOAT_EQ(crop->GetDesignResolutionScale(), 0.625f);
    // At 0.625 the design is 675 pixels wide, 135 too many; 67.5 are cut from each side, which is
    // 108 design units. The visible width is 540 / 0.625 = 864.
    EXPECT_EQ(crop->GetDesignViewport(), ZRectF(108, 0, 1080, 1920));
    EXPECT_EQ(crop->GetVisibleDesignRect(), ZRectF(108, 1920, 864, 1920));
    EXPECT_EQ(crop->GetOverlay()->GetSize(), vec2(540, 1200)) << "the overlay covers a cropped view";
    EXPECT_EQ(crop->WindowToDesign(vec2(0, 0)), vec2(108, 0));
    // Canvas coordinates start at the visible corner, while design coordinates keep counting the
    // 108 cropped units.
    EXPECT_EQ(crop->WindowToCanvas(vec2(0, 0)), vec2(0, 0));
    EXPECT_EQ(crop->WindowToCanvas(vec2(540, 1200)), vec2(864, -1920));

    // Without a design resolution: scale 1, local pixels.
    ptr<ZSceneView> plain(new ZSceneView());
    plain->SetPosition(vec3(10, 20, 0));
    plain->SetSize(vec2(200, 100));
    plain->UpdateViewport();
    EXPECT_FLOAT_EQ(plain->GetDesignResolutionScale(), 1.0f);
    EXPECT_EQ(plain->GetDesignViewport(), ZRectF(0, 0, 200, 100));
    // Window coordinates include the widget's position, so (10, 20) is subtracted first.
    EXPECT_EQ(plain->WindowToDesign(vec2(15, 30)), vec2(5, 10));
    plain->SetResizeModeByName("NOBORDER");
    EXPECT_EQ(plain->GetResizeModeName(), "NoBorder") << "names are case-sensitive";
    plain->SetResizeMode(9);
    EXPECT_EQ(plain->GetResizeModeName(), "");
}

TEST_F(GLWidgetTest, ResizePostsSceneViewResizedOnceAtTheNextTaskUpdate)
{
    int posts = 0;
    NotificationManager::Instance().Subscribe("SceneViewResized", this, [&](Any) { ++posts; });
    // Flushes notices queued by earlier tests, so that the count starts from a known zero.
    ZTaskManager::Instance().Update(0.0f);
    posts = 0;
    ptr<ZSceneView> view(new ZSceneView());
    view->SetSize(vec2(540, 1200));
    EXPECT_EQ(posts, 0) << "not during the resize";
    // The queued notice must not need the view, which is destroyed before the update delivers it.
    view.reset();
    ZTaskManager::Instance().Update(0.016f);
    EXPECT_EQ(posts, 1) << "also when the view is gone by then";
    ZTaskManager::Instance().Update(0.016f);
    EXPECT_EQ(posts, 1);
    // The subscriber refers to the local posts and must not outlive this function.
    NotificationManager::Instance().Unsubscribe("SceneViewResized", this);
}

TEST_F(GLWidgetTest, DrawsBlackBarsAroundTheDesignAreaAndForwardsInput)
{
    ptr<WhiteView> view(new WhiteView());
    view->SetSize(vec2(256, 256));
    view->UseDesignResolution(true);
    view->SetDesignResolution(vec2(512, 256));
    view->SetResizeMode(ZGLWidget::FixedWidthAndHeight);
    int hooks = 0, mice = 0, keys = 0;
    view->mDrawHook = [&](ZGLWidget* w) { hooks += w == view.get(); };
    view->mMouseHandler = [&](ZGLWidget*, ZMouseEvent*) { ++mice; };
    view->mKeyHandler = [&](ZGLWidget*, ZKeyboardEvent*) { ++keys; };
    ZUIManager::Instance()->AddWidget(view.get());
    DrawUI();
    EXPECT_EQ(hooks, 1);
    // The smaller of 256 / 512 and 256 / 256 wins, so the design becomes 256 x 128 with 64 pixels
    // free above and below.
    EXPECT_EQ(view->GetPixelViewport(), ZRectI(0, 64, 256, 128));
    EXPECT_EQ(Pixel(128, 30), 0x000000FFu) << "bar above";
    EXPECT_EQ(Pixel(128, 128), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(128, 225), 0x000000FFu) << "bar below";
    EXPECT_EQ(gRender.GetViewportWidth(), 256) << "the viewport is put back";

    // Events over the overlay reach the view through the parent chain.
    Move(100, 100);
    EXPECT_EQ(mice, 1);
    // Key events go to the focused widget, so the focus has to be set before the key is sent.
    ZUIManager::Instance()->SetFocus(view.get());
    ZKeyboardEvent key(ZKeyboardEventType::KeyDown, 13);
    ZUIManager::Instance()->OnKeyEvent(&key);
    EXPECT_EQ(keys, 1);
}

TEST(SceneViewReflection, OnlyTheSceneViewHasItsOwnRecord)
{
    ptr<ZSceneView> view(new ZSceneView());
    ptr<ZGLWidget> widget(new ZGLWidget());
    EXPECT_EQ(view->GetMetaData(), ZTypeManager::Instance().FindByName("ZSceneView"));
    // A plain ZGLWidget has no record of its own and answers with the one of ZWidget.
    EXPECT_EQ(widget->GetMetaData(), ZTypeManager::Instance().FindByName("ZWidget"));
    EXPECT_EQ(widget->GetOverlay()->GetParent(), widget.get());
    EXPECT_EQ(widget->GetChildNode(0), widget->GetOverlay());
}
