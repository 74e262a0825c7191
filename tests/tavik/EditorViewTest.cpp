/*
 * Feeds mouse, key and file-drop events straight to the editor view and checks what comes out at
 * the camera, the active tool, the scene root and the drawn frame. Positions go in as window
 * units, and the expected world points come from the view's own ScreenToWorld, so the input tests
 * need no fixed camera scale. The drawing tests call StartDrawing first, skip when it returns
 * false, and then compare exact pixel colours read back from a headless frame. Keyboard state,
 * focus and the modal widget live in globals that outlast a test, so a key pressed or a dialog
 * opened here is released or closed again.
 */
#include "EditorSceneFixture.h"

#include "core/ObjectJson.h"
#include "core/StringConversions.h"
#include "core/ZFileSystem.h"
#include "editor/ZEditorView.h"
#include "editor/ZSelection.h"
#include "editor/tools/ZToolManager.h"
#include "platform/ZFileDropEvent.h"
#include "platform/ZKeyboard.h"
#include "platform/ZKeyboardEvent.h"
#include "platform/ZMouseEvent.h"
#include "render/ZRender.h"
#include "scene/ZCameraNode.h"
#include "scene/ZSprite2D.h"
#include "support/CaptureOutput.h"
#include "support/HeadlessGL.h"
#include "support/TempFolder.h"
#include "widgets/ZDynamicTable.h"
#include "widgets/ZMenu.h"
#include "widgets/ZTreeView.h"

#include <algorithm>
#include <cmath>
#include <vector>

using ztest::EditorSceneFixture;

namespace
{
// Records the mouse input a tool receives.
class RecordingTool : public ZToolEx
{
public:
    void OnMouseEvent(ZToolMouseInput* input) override
    {
        // Both points are copied during the call because the event changes afterwards: a tool sees
        // the world point in mPosition, while Send finds the window position there again once the
        // view returns.
        mPositions.push_back(input->mEvent->mPosition);
        mScreenPoints.push_back(input->mScreenPoint);
    }
    std::vector<vec2> mPositions;
    std::vector<vec2> mScreenPoints;
};

// Adds to the scene fixture a direct line to the view: events are passed to its handlers without
// going through the UI manager's dispatch, so a result depends on the view alone.
class EditorView : public EditorSceneFixture
{
protected:
    void SetUp() override
    {
        EditorSceneFixture::SetUp();
        // A skip inside the base SetUp only returns from that function, so it has to be tested
        // here before the scene is touched.
        if (IsSkipped())
            return;
        // These tests are about the view itself: it covers the window.
        StartWithTheViewAlone();
        mView = mScene->GetEditorView();
    }

    // Returns whether the view handled the event, which is how the tests tell input it consumed
    // from input it leaves to others. The position check runs on every call, so a handler that
    // converts the position for a tool and does not restore it fails whichever test sent the
    // event.
    bool Send(ZMouseEventType type, ZMouseButton button, vec2 position, float wheel = 0.0f)
    {
        ZMouseEvent event(type, button, position, wheel);
        mView->OnMouseEvent(&event);
        EXPECT_EQ(event.mPosition, position) << "the event leaves in window units";
        return event.IsHandled();
    }

    // The headless frame with the built content's shaders, the view over all of it, nothing selected.
    bool StartDrawing()
    {
        // Reported as a bool because GTEST_SKIP leaves only the function it stands in; the test
        // body itself has to skip.
        if (!ztest::HeadlessGL::MakeCurrent() || !ztest::HeadlessGL::InitRenderer())
            return false;
        ZFileSystem::Instance()->AddSearchPath("built", ZORVANE_DEFAULT_CONTENT_DIR, -3);
        gRender.SetViewport(0, 0, ztest::HeadlessGL::kWidth, ztest::HeadlessGL::kHeight);
        mScene->GetSelection()->Clear(true);
        return true;
    }

    // Borrowed from the scene and null until SetUp has run to its end.
    ZEditorView* mView = nullptr;
};
} // namespace

TEST_F(EditorView, ARightClickIsLeftForTheMenuAndARightDragPans)
{
    // The press starts a pan; released where it began, the click stays unhandled.
    EXPECT_TRUE(Send(ZMouseEventType::MouseDown, ZMouseButton::Right, vec2(100, 100)));
    // No move came between press and release, so this counts as a click. The same release further
    // down returns true because the pointer travelled from (100, 100) to (140, 120) first.
    EXPECT_FALSE(Send(ZMouseEventType::MouseUp, ZMouseButton::Right, vec2(100, 100)));
    EXPECT_EQ(ZUIManager::Instance()->GetFocus(), mView);

    ZCameraNode* camera = mScene->GetEditorCamera();
    const vec3 before = camera->GetPosition();
    // Has to be read before the drag: once the camera moves, the same window point maps to another
    // world point.
    const vec3 grabbed = mView->ScreenToWorld(vec2(100, 100));
    EXPECT_TRUE(Send(ZMouseEventType::MouseDown, ZMouseButton::Right, vec2(100, 100)));
    Send(ZMouseEventType::MouseMove, ZMouseButton::None, vec2(140, 120));
    EXPECT_TRUE(Send(ZMouseEventType::MouseUp, ZMouseButton::Right, vec2(140, 120)));
    EXPECT_NE(camera->GetPosition(), before);
    // Panning shifts the camera in its plane only; a change of z would alter the distance to the
    // scene.
    EXPECT_EQ(camera->GetPosition().z, before.z);
    // The world point grabbed stays under the pointer.
    const vec3 now = mView->ScreenToWorld(vec2(140, 120));
    EXPECT_NEAR(now.x, grabbed.x, 1e-2f);
    EXPECT_NEAR(now.y, grabbed.y, 1e-2f);
}

TEST_F(EditorView, TheWheelStepsTheZoomSpeedAndZeroCountsBackwards)
{
    Send(ZMouseEventType::WheelMove, ZMouseButton::None, vec2(10, 10), 1.0f);
    // One step is worth 5. The two zero events that follow each take 5 away, 5 to 0 to -5, so a
    // wheel value of zero is a step back and not a missing one.
    EXPECT_FLOAT_EQ(mScene->mScrollSpeed, 5.0f);
    Send(ZMouseEventType::WheelMove, ZMouseButton::None, vec2(10, 10), 0.0f);
    Send(ZMouseEventType::WheelMove, ZMouseButton::None, vec2(10, 10), 0.0f);
    EXPECT_FLOAT_EQ(mScene->mScrollSpeed, -5.0f);
}

TEST_F(EditorView, TheActiveToolSeesTheWorldPointOnlyWhileTheInterfaceIsShown)
{
    ptr<RecordingTool> tool(new RecordingTool());
    mScene->GetToolManager()->AddTool("Recorder", tool.get());
    ASSERT_TRUE(mScene->GetToolManager()->SetActiveTool("Recorder"));
    Send(ZMouseEventType::MouseMove, ZMouseButton::None, vec2(200, 100));
    // Stops the test before mPositions[0] is read from an empty vector.
    ASSERT_EQ(tool->mPositions.size(), 1u);
    const vec3 world = mView->ScreenToWorld(vec2(200, 100));
    // The tool and the scene's stored mouse position must agree, since the ray fan is drawn from
    // the stored one while tools work from the event.
    EXPECT_EQ(tool->mPositions[0], vec2(world.x, world.y));
    EXPECT_EQ(mScene->mMouseWorldPosition, vec2(world.x, world.y));
    // The view's centre is the camera's: straight below it.
    EXPECT_NEAR(world.x, 0.0f, 1e-3f);
    EXPECT_NEAR(world.y, 0.0f, 1e-3f);

    mScene->HideEditor();
    Send(ZMouseEventType::MouseMove, ZMouseButton::None, vec2(10, 10));
    // The count stays at 1: with the interface hidden the move never reaches the tool, although it
    // is still the active one.
    EXPECT_EQ(tool->mPositions.size(), 1u);
    mScene->ShowEditor();
}

TEST_F(EditorView, DroppedImagesAndScenesBecomeNodesWithSiblingNames)
{
    // The upper-case extension still has to be recognised as an image, and the content is no real
    // picture, so making the sprite node must not depend on decoding it.
    mRoots.content.Put("images/Crate.PNG", "not read here");
    mRoots.content.Put("prefabs/box.zsc", R"({ "Type": "ZNode2D", "Name": "box" })");
    mRoots.content.Put("prefabs/notes.txt", "ignored");
    ZNode2D* existing = new ZNode2D();
    existing->SetName("Crate");
    mScene->GetRoot()->AttachChild(existing);
    const std::string content = mRoots.content.Path();
    // Holding the old tree keeps its address occupied. Were it freed, the rebuilt tree could be
    // allocated at the same place and the pointer comparison below would fail by chance.
    const ptr<ZTreeView> tree(mScene->GetSceneTree());

    // A scene file from elsewhere is read (reading stores no path); an image from elsewhere, whose
    // path a sprite would store, is refused with a warning.
    ztest::TempFolder elsewhere;
    elsewhere.Put("crate.zsc", R"({ "Type": "ZNode2D", "Name": "crate" })");
    elsewhere.Put("photo.png", "not read");
    ztest::CaptureStdout capture;
    // Seven paths in one drop, three of which give no node: the text file is ignored, the outside
    // photo and the path climbing out with ".." are refused. A refusal must not stop the files
    // after it, as crate.zsc follows the photo and still arrives.
    ZFileDropEvent drop(vec2(200, 100), std::vector<std::wstring>{ UTF8ToWide(content + "images/Crate.PNG"), UTF8ToWide("images/Crate.PNG"),
                                          UTF8ToWide(content + "prefabs/box.zsc"), UTF8ToWide("prefabs/notes.txt"),
                                          UTF8ToWide(elsewhere.Path() + "photo.png"), UTF8ToWide(elsewhere.Path() + "crate.zsc"),
                                          UTF8ToWide("../up.zsc") });
    mView->OnFilesDropped(&drop);
    const std::string out = capture.Finish();
    EXPECT_TRUE(drop.IsHandled());
    EXPECT_NE(mScene->GetSceneTree(), tree.get()) << "the tree is rebuilt";
    std::vector<std::string> names;
    for (ZNode2D* child : mScene->GetRoot()->GetChilds())
        names.push_back(child->GetName());
    // Order follows the drop. Images are named by file name without extension and numbered past
    // names in use, so "Crate" is taken and the two drops of the same picture become Crate_1 and
    // Crate_2. Scenes keep the whole file name, "box.zsc", and not the "box" written in their
    // JSON.
    EXPECT_EQ(names, (std::vector<std::string>{ "Crate", "Crate_1", "Crate_2", "box.zsc", "crate.zsc" }));
    EXPECT_NE(dynamic_cast<ZSprite2D*>(mScene->GetRoot()->GetChildNode(1)), nullptr);
    // Child 3 is box.zsc. The drop point (200, 100) is the centre of the view, which lies over the
    // world's origin, hence the zeros.
    const vec3 q = mScene->GetRoot()->GetChildNode(3)->GetPosition();
    EXPECT_NEAR(q.x, 0.0f, 1e-3f);
    EXPECT_NEAR(q.y, 0.0f, 1e-3f);
    const std::string photo = elsewhere.Path() + "photo.png";
    EXPECT_NE(out.find("Drop refused: '" + photo + "'"), std::string::npos) << out;
    ASSERT_NE(mPlatform, nullptr);
    // One box for two refusals: the outside image is shown to the user, while the ".." path only
    // leaves a line in the log.
    ASSERT_EQ(mPlatform->GetShownBoxes().size(), 1u);
    EXPECT_EQ(mPlatform->GetShownBoxes()[0],
              (std::pair<std::string, std::string>("Warning!", "The image '" + photo + "' lies outside the content folder: copy it there first.")));
    EXPECT_NE(out.find("[ERR] ReadChosenFile: refused '../up.zsc'"), std::string::npos) << out;

    // With the interface hidden a drop is left to others.
    mScene->HideEditor();
    ZFileDropEvent hidden(vec2(0, 0), std::vector<std::wstring>{ UTF8ToWide("prefabs/box.zsc") });
    mView->OnFilesDropped(&hidden);
    EXPECT_FALSE(hidden.IsHandled());
    // Still the five children from the first drop.
    EXPECT_EQ(mScene->GetRoot()->GetChildsCount(), 5);
    mScene->ShowEditor();
}

TEST_F(EditorView, WithTheDesignResolutionADroppedFileLandsWhereTheToolsSeeThePointer)
{
    mRoots.content.Put("prefabs/box.zsc", R"({ "Type": "ZNode2D", "Name": "box" })");
    UseFullHDDesignResolution();
    ptr<RecordingTool> tool(new RecordingTool());
    mScene->GetToolManager()->AddTool("Recorder", tool.get());
    ASSERT_TRUE(mScene->GetToolManager()->SetActiveTool("Recorder"));

    const vec2 size = mView->GetSize();
    // A point well off the centre is needed, because at the centre a wrong scale would still give
    // (0, 0) and go unnoticed. The local point is turned into window units, which is what both
    // events carry.
    const vec3 corner = mView->LocalToWorld(vec3(size.x * 0.8f, size.y * 0.25f, 0.0f));
    const vec2 at(corner.x, corner.y);
    Send(ZMouseEventType::MouseMove, ZMouseButton::None, at);
    ASSERT_EQ(tool->mPositions.size(), 1u);
    ZFileDropEvent drop(at, std::vector<std::wstring>{ UTF8ToWide("prefabs/box.zsc") });
    mView->OnFilesDropped(&drop);
    ASSERT_TRUE(drop.IsHandled());
    // The dropped node is attached last, so it is the back of the list.
    const vec3 q = mScene->GetRoot()->GetChilds().back()->GetPosition();
    EXPECT_NEAR(q.x, tool->mPositions[0].x, 1e-3f);
    EXPECT_NEAR(q.y, tool->mPositions[0].y, 1e-3f);
}

TEST_F(EditorView, TheViewClearsWhiteAndFramesItsFocusInOrange)
{
    if (!StartDrawing())
        GTEST_SKIP() << "no EGL context";
    ZUIManager::Instance()->SetFocus(mView);
    // Black is neither of the expected colours, so white at the centre can only have been painted
    // by the view.
    gRender.SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gRender.Clear(GL_COLOR_BUFFER_BIT);
    ZUIManager::Instance()->Draw();
    gRender.Flush();
    glFinish();
    EXPECT_EQ(ztest::HeadlessGL::PixelFromTop(128, 64), 0xFFFFFFFFu);
    // The outer frame line, one pixel in from the corner.
    // The outer frame line runs along the view's left and bottom edges.
    EXPECT_EQ(ztest::HeadlessGL::PixelFromTop(0, 128), 0xFF8000FFu);
    // Pixels read as red, green, blue, alpha from the highest byte down. The same pixel is read
    // again without focus, where white shows that the orange came from the frame.
    EXPECT_EQ(ztest::HeadlessGL::PixelFromTop(128, 255), 0xFF8000FFu);
    // Without the focus there is no frame.
    ZUIManager::Instance()->SetFocus(nullptr);
    gRender.Clear(GL_COLOR_BUFFER_BIT);
    ZUIManager::Instance()->Draw();
    gRender.Flush();
    glFinish();
    EXPECT_EQ(ztest::HeadlessGL::PixelFromTop(128, 255), 0xFFFFFFFFu);
}

TEST_F(EditorView, HoldingRCastsAFanOfGreyRaysOverEmptySpace)
{
    if (!StartDrawing())
        GTEST_SKIP() << "no EGL context";
    // The origin marker is switched off so that grey pixels can come from the fan alone; the count
    // of 0 before the key press confirms it.
    mScene->mDrawOrigin = false;
    auto countGrey = [] {
        gRender.Clear(GL_COLOR_BUFFER_BIT);
        ZUIManager::Instance()->Draw();
        gRender.Flush();
        glFinish();
        int grey = 0;
        for (int y = 0; y < ztest::HeadlessGL::kHeight; ++y)
        {
            for (int x = 0; x < ztest::HeadlessGL::kWidth; ++x)
                grey += ztest::HeadlessGL::PixelFromTop(x, y) == 0x808080FFu ? 1 : 0;
        }
        return grey;
    };
    EXPECT_EQ(countGrey(), 0);
    ZKeyboardEvent down(ZKeyboardEventType::KeyDown, ZEditorView::kKeyRayFan);
    gKeyboard.OnKeyEvent(&down);
    const int grey = countGrey();
    ZKeyboardEvent up(ZKeyboardEventType::KeyUp, ZEditorView::kKeyRayFan);
    gKeyboard.OnKeyEvent(&up);
    // Rays of length 100 from the pointer reach beyond the whole view in every direction.
    EXPECT_GT(grey, ztest::HeadlessGL::kWidth * 2) << grey;

    // An "r" typed into a dialog is the dialog's: the view draws no fan beside it.
    ptr<ZWidget> dialog(new ZWidget("dialog"));
    dialog->SetSize(vec2(10.0f, 10.0f));
    ZUIManager::Instance()->BeginModal(dialog.get());
    gKeyboard.OnKeyEvent(&down);
    // The key does count as held here, so the missing fan is due to the modal dialog and not to a
    // lost key event.
    EXPECT_TRUE(gKeyboard.IsKeyDown(ZEditorView::kKeyRayFan));
    EXPECT_EQ(countGrey(), 0);
    // Key and dialog are both global state; left as they are, they would change what later tests
    // draw.
    gKeyboard.OnKeyEvent(&up);
    ZUIManager::Instance()->EndModal(dialog.get());
}

namespace
{
// The pixels of the pure colours the view's editing drawings use, as masks over the frame.
struct Drawings
{
    // All four masks are filled in the same pass, row by row from the top, so pixel (x, y) is at y
    // * kWidth + x in each. Comparing two masks therefore compares places, not just amounts.
    std::vector<bool> magenta, green, red, grey;
    int Count(const std::vector<bool>& mask) const { return static_cast<int>(std::count(mask.begin(), mask.end(), true)); }
};

// Draws one fresh frame and sorts its pixels by exact colour. A pixel blended with the background
// matches none of the masks, so only solid line pixels count.
Drawings ReadDrawings()
{
    gRender.Clear(GL_COLOR_BUFFER_BIT);
    ZUIManager::Instance()->Draw();
    gRender.Flush();
    glFinish();
    Drawings d;
    for (int y = 0; y < ztest::HeadlessGL::kHeight; ++y)
    {
        for (int x = 0; x < ztest::HeadlessGL::kWidth; ++x)
        {
            const uint32_t pixel = ztest::HeadlessGL::PixelFromTop(x, y);
            d.magenta.push_back(pixel == 0xFF00FFFFu);
            d.green.push_back(pixel == 0x00FF00FFu);
            d.red.push_back(pixel == 0xFF0000FFu);
            d.grey.push_back(pixel == 0x808080FFu);
        }
    }
    return d;
}
} // namespace

TEST_F(EditorView, TheSelectionBoxToolsAndRayFanAreDrawnInWorldSpaceWhateverNodeIsSelected)
{
    if (!StartDrawing())
        GTEST_SKIP() << "no EGL context";
    mScene->mDrawOrigin = false;
    // The fan starts at this stored point, so it is fixed here to make both passes cast the same
    // rays.
    mScene->mMouseWorldPosition = vec2(0.0f, 0.0f);
    ASSERT_TRUE(mScene->GetToolManager()->SetActiveTool("Translation"));
    // The same place, size and turn: a plain node draws its debug outline and gives the matrix back;
    // a sprite leaves its own matrix set after its debug drawing.
    ptr<ZNode2D> plain(new ZNode2D());
    ptr<ZSprite2D> sprite(new ZSprite2D());
    std::vector<Drawings> shown;
    std::vector<Drawings> fans;
    // Each pass shows one node alone and takes two frames, without and with the fan. Index 0 is
    // the plain node and index 1 the sprite in both vectors.
    for (ZNode2D* node : std::vector<ZNode2D*>{ plain.get(), sprite.get() })
    {
        node->SetPosition(vec3(6.0f, 3.0f, 0.0f));
        node->SetSize(vec2(4.0f, 3.0f));
        node->SetRotation(0.5f);
        node->SetScale(vec2(2.0f, 2.0f));
        mScene->GetRoot()->AttachChild(node);
        mScene->GetSelection()->Set(node);
        shown.push_back(ReadDrawings());
        ZKeyboardEvent down(ZKeyboardEventType::KeyDown, ZEditorView::kKeyRayFan);
        gKeyboard.OnKeyEvent(&down);
        fans.push_back(ReadDrawings());
        ZKeyboardEvent up(ZKeyboardEventType::KeyUp, ZEditorView::kKeyRayFan);
        gKeyboard.OnKeyEvent(&up);
        // Deselected and detached before the next pass, otherwise the first node's drawings would
        // appear in the second node's frame.
        mScene->GetSelection()->Clear(true);
        mScene->GetRoot()->DetachChild(node);
    }
    const Drawings& reference = shown[0];
    // Two empty masks would also be equal, so the reference must first be shown to contain each
    // colour.
    EXPECT_GT(reference.Count(reference.magenta), 0);
    EXPECT_GT(reference.Count(reference.green), 0) << "the outline and the gizmo's Y axis";
    EXPECT_GT(reference.Count(reference.red), 0) << "the anchor cross and the gizmo's X axis";
    // Any matrix the sprite leaves set would shift or turn what is drawn after it, and the masks
    // would then differ even if their counts matched.
    EXPECT_TRUE(shown[1].magenta == reference.magenta) << "the selection box";
    EXPECT_TRUE(shown[1].green == reference.green);
    EXPECT_TRUE(shown[1].red == reference.red);
    EXPECT_GT(fans[0].Count(fans[0].grey), 0);
    EXPECT_TRUE(fans[1].grey == fans[0].grey) << "the fan from the pointer's world point";
}

TEST_F(EditorView, GizmoLinesStayAPixelWideWhenTheDesignResolutionIsLargerThanTheView)
{
    if (!StartDrawing())
        GTEST_SKIP() << "no EGL context";
    mScene->mDrawOrigin = false;
    ASSERT_TRUE(mScene->GetToolManager()->SetActiveTool("Translation"));
    // A node without size: no outline, so the green pixels are the gizmo's Y axis and handles.
    ptr<ZNode2D> node(new ZNode2D());
    node->SetPosition(vec3(6.0f, 3.0f, 0.0f));
    mScene->GetRoot()->AttachChild(node.get());
    mScene->GetSelection()->Set(node.get());
    // Read once up front, so that both design resolutions are multiples of the same size.
    const vec2 pixels = mView->GetSize();
    std::vector<int> green;
    for (float scale : { 1.0f, 4.0f })
    {
        mView->UseDesignResolution(scale != 1.0f);
        // At scale 1 the design resolution is switched off and serves as the baseline; at scale 4
        // each screen pixel spans four design units.
        mView->SetDesignResolution(pixels * scale);
        const Drawings d = ReadDrawings();
        green.push_back(d.Count(d.green));
    }
    mView->UseDesignResolution(false);
    mScene->GetSelection()->Clear(true);
    mScene->GetRoot()->DetachChild(node.get());
    EXPECT_GT(green[0], 10) << "the Y axis, one pixel per design unit";
    // Four design units a pixel: the gizmo a quarter as long on the screen, its lines as solid.
    EXPECT_GE(green[1] * 4, green[0]) << green[1] << " of " << green[0];
}
