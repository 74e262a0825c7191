#include "support/RenderTestFixture.h"
#include "scene/ZNode2D.h"
#include "scene/ZScene.h"
#include "scene/ZUICanvas.h"
#include "widgets/ZSceneView.h"

namespace
{
// A node that fills its own rectangle in a colour, the way drawables draw themselves.
struct FilledNode : ZNode2D
{
    explicit FilledNode(const vec4& color) : mFill(color) {}
    void Draw() override
    {
        gRender.SetMatrix(ZMatrixType::Model, mWorldMatrix);
        gRender.SetBlendMode(ZBlendMode::Normal);
        const vec2 size = GetSizeInPoints();
        gRender.FillRect(vec2(0.0f, -size.y), size, mFill);
    }
    vec4 mFill;
};

// A scene view whose content is a scene's world and canvases, as the editor's viewport draws it.
struct ContentView : ZSceneView
{
    void DrawContent() override
    {
        mScene->DrawRoot();
        mScene->DrawCanvases();
    }
    ZScene* mScene = nullptr;
};
} // namespace

class SceneDraw : public RenderTest
{
};

TEST_F(SceneDraw, DebugOutlineShowsTheRectangleAndTheAnchor)
{
    ptr<ZNode2D> root(new ZNode2D());
    ptr<ZNode2D> node(new ZNode2D());
    root->AttachChild(node);
    node->SetPosition(vec3(64.5f, 192.5f, 0)); // top-left corner, y up
    node->SetSize(vec2(128, 128));
    node->SetAnchor(vec2(0, 0));
    root->Visit();
    node->DrawDebug();
    gRender.Flush();

    EXPECT_EQ(Pixel(64, 128), kGreen);  // left edge
    EXPECT_EQ(Pixel(192, 100), kGreen); // right edge
    EXPECT_EQ(Pixel(128, 192), kGreen); // top edge
    EXPECT_EQ(Pixel(128, 128), kBlack); // inside stays clear
    // The anchor cross at the top-left corner is drawn over the outline and pokes out to its left.
    EXPECT_EQ(Pixel(64, 192), kRed);
    EXPECT_EQ(Pixel(63, 192), kRed);
    EXPECT_EQ(gRender.GetBlendMode(), ZBlendMode::Normal);
    EXPECT_EQ(gRender.GetMatrix(ZMatrixType::Model), mat4x4());
}

TEST_F(SceneDraw, CanvasAtDesignResolutionDrawsItsCentreInTheFrameCentre)
{
    ptr<ZScene> scene(new ZScene("ui"));
    ptr<ContentView> view(new ContentView());
    view->mScene = scene.get();
    view->SetSize(vec2(256, 256));
    view->UseDesignResolution(true);
    view->SetDesignResolution(vec2(1920, 1080));
    view->SetResizeMode(ZGLWidget::FixedWidthAndHeight);
    view->UpdateViewport();
    scene->SetView(view.get());

    ptr<ZUICanvas> canvas(new ZUICanvas());
    scene->GetRoot()->AttachChild(canvas);
    // The canvas covers the visible design rectangle; its top-left is the rectangle's origin.
    EXPECT_EQ(canvas->GetPosition(), vec3(0, 1080, 0));
    EXPECT_EQ(canvas->GetSize(), vec2(1920, 1080));

    // A 200-unit square centred on the design point (960, 540).
    ptr<FilledNode> centre(new FilledNode(vec4(0, 0, 1, 1)));
    centre->SetSize(vec2(200, 200));
    centre->SetAnchor(vec2(100, 100));
    centre->SetPosition(vec3(960, 540 - 1080, 0));
    canvas->AttachChild(centre);

    view->Draw();
    gRender.Flush();
    // 1920 x 1080 fits 256 x 144 pixels, letterboxed 56 pixels from the top.
    EXPECT_EQ(ztest::HeadlessGL::PixelFromTop(128, 128), kBlue);
    EXPECT_EQ(ztest::HeadlessGL::PixelFromTop(128, 30), kBlack);   // the bar above
    EXPECT_EQ(ztest::HeadlessGL::PixelFromTop(5, 128), kBlack);    // the design area's edge
    EXPECT_EQ(view->GetPixelViewport(), ZRectI(0, 56, 256, 144));
}

TEST(GLWidgetMapping, DesignRectanglesForEachResizeMode)
{
    struct Case
    {
        int mode;
        float scale;
        ZRectF designViewport;
        ZRectF visible;
    };
    const Case cases[] = {
        { ZGLWidget::FixedWidth, 0.5f, ZRectF(0, -240, 1080, 1920), ZRectF(0, 1920, 1080, 1920) },
        { ZGLWidget::NoBorder, 0.625f, ZRectF(108, 0, 1080, 1920), ZRectF(108, 1920, 864, 1920) },
        { ZGLWidget::FixedWidthAndHeight, 0.5f, ZRectF(0, -240, 1080, 1920), ZRectF(0, 1920, 1080, 1920) },
    };
    for (const Case& c : cases)
    {
        ptr<ZSceneView> view(new ZSceneView());
        view->SetSize(vec2(540, 1200));
        view->UseDesignResolution(true);
        view->SetDesignResolution(vec2(1080, 1920));
        view->SetResizeMode(c.mode);
        view->UpdateViewport();
        EXPECT_FLOAT_EQ(view->GetDesignResolutionScale(), c.scale) << c.mode;
        EXPECT_EQ(view->GetDesignViewport(), c.designViewport) << c.mode;
        EXPECT_EQ(view->GetVisibleDesignRect(), c.visible) << c.mode;
    }
    ptr<ZSceneView> plain(new ZSceneView());
    plain->SetDesignResolution(vec2(-5, 720.9f));
    EXPECT_EQ(plain->GetDesignResolution(), vec2(0, 720));
    plain->SetResizeModeByName("noborder");
    EXPECT_EQ(plain->GetResizeModeName(), "NoBorder");
    plain->SetResizeModeByName("FixedHeight");
    EXPECT_EQ(plain->GetResizeMode(), ZGLWidget::FixedHeight);
}

TEST_F(SceneDraw, CanvasWithoutAViewDrawsNothingAndKeepsItsPlace)
{
    ptr<ZScene> scene(new ZScene("noview"));
    ptr<ZUICanvas> canvas(new ZUICanvas());
    ptr<FilledNode> child(new FilledNode(vec4(0, 0, 1, 1)));
    child->SetSize(vec2(256, 256));
    child->SetPosition(vec3(0, 256, 0));
    canvas->AttachChild(child);
    scene->GetRoot()->AttachChild(canvas);
    EXPECT_EQ(canvas->GetPosition(), vec3(0, 0, 0));

    scene->DrawRoot();
    scene->DrawCanvases();
    canvas->DrawCanvas();
    gRender.Flush();
    EXPECT_EQ(Pixel(128, 128), kBlack);
    EXPECT_EQ(canvas->GetPosition(), vec3(0, 0, 0));
}
