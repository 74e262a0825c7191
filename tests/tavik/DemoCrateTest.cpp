// The demo's crates as a user meets them: in the editor, a click of the window's mouse on a crate
// selects it (nothing of the HUD lies over the level outside play); in play, the grab wave held
// beside a crate carries it and Space throws it.
#include "DemoShellTest.h"

#include "editor/ZEditorView.h"
#include "editor/ZGameEditorScene.h"
#include "editor/ZSelection.h"
#include "editor/tools/ZToolManager.h"
#include "game/ZComponentTavik.h"
#include "linux/ZSDLInput.h"
#include "platform/ZKey.h"
#include "resources/ZResourceManager.h"
#include "support/CaptureOutput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
class DemoCrateTest : public DemoShellTest
{
protected:
    void TearDown() override
    {
        ZGameEditorScene::SetOpenInEditor(false);
        DemoShellTest::TearDown();
    }

    void OpenInEditor(int width, int height)
    {
        SetFrameStep(1.0 / 60.0);
        ZGameEditorScene::SetOpenInEditor(true);
        ZDeviceProfile profile = SmallProfile();
        profile.mPointsWidth = static_cast<float>(width);
        profile.mPointsHeight = static_cast<float>(height);
        StartDemo(profile);
        Frames(3);
        ZResourceManager::Instance().WaitUntilIdle();
    }

    static ZGameEditorScene* Editor()
    {
        return dynamic_cast<ZGameEditorScene*>(ZSceneManager::Instance()->GetCurrentScene());
    }

    // A press and release of the left button at window pixel (x, y), as the window reports them,
    // a frame apart.
    void Click(int x, int y, const ZSDLInput::Metrics& metrics)
    {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = x;
        event.motion.y = y;
        ZSDLInput::HandleEvent(event, metrics);
        Frames(1);
        event = SDL_Event{};
        event.type = SDL_MOUSEBUTTONDOWN;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
        ZSDLInput::HandleEvent(event, metrics);
        Frames(1);
        event.type = SDL_MOUSEBUTTONUP;
        ZSDLInput::HandleEvent(event, metrics);
    }

    static float Distance(ZNode2D* a, ZNode2D* b)
    {
        const vec3 p = a->GetWorldPosition();
        const vec3 q = b->GetWorldPosition();
        return std::hypot(p.x - q.x, p.y - q.y);
    }
};
} // namespace

TEST_F(DemoCrateTest, AClickOnTheCrateInTheEditorSelectsTheCrate)
{
    constexpr int kWidth = 1280;
    constexpr int kHeight = 800;
    OpenInEditor(kWidth, kHeight);
    ASSERT_NE(Editor(), nullptr);
    ZEditorView* view = Editor()->GetEditorView();
    ZNode2D* crate = Find("crate");
    ASSERT_NE(view, nullptr);
    ASSERT_NE(crate, nullptr);
    // The selection tool, as its button in the tool bar makes it.
    ASSERT_TRUE(Editor()->GetToolManager()->SetActiveTool("Selection"));

    // The window pixels of the editor view whose point in the level lies on the crate; their middle.
    const vec3 topLeft = view->LocalToWorld(vec3(0.0f, 0.0f, 0.0f));
    const vec2 size = view->GetSize();
    const ZRectF box = crate->GetWorldBoundingBox();
    long sumX = 0, sumY = 0, count = 0;
    for (int y = static_cast<int>(topLeft.y); y < static_cast<int>(topLeft.y + size.y); y += 2)
    {
        for (int x = static_cast<int>(topLeft.x); x < static_cast<int>(topLeft.x + size.x); x += 2)
        {
            const vec3 world = view->ScreenToWorld(vec2(float(x), float(y)));
            if (box.Contains(vec2(world.x, world.y)))
            {
                sumX += x;
                sumY += y;
                ++count;
            }
        }
    }
    ASSERT_GT(count, 10) << "the crate is in the editor view";
    Click(static_cast<int>(sumX / count), static_cast<int>(sumY / count), { kWidth, kHeight, kWidth, kHeight });
    Frames(1);

    ASSERT_NE(Editor()->GetSelection(), nullptr);
    const std::vector<ZNode2D*> selected = Editor()->GetSelection()->GetSelection();
    ASSERT_EQ(selected.size(), 1u) << "clicked at " << sumX / count << ", " << sumY / count << " of " << count;
    EXPECT_EQ(selected[0]->GetName(), "crate");
}

TEST_F(DemoCrateTest, TheGrabWaveBesideACrateCarriesItAndSpaceThrowsIt)
{
    OpenInEditor(320, 180);
    ZNode2D* creatureNode = Find("tavik");
    ZNode2D* crate = Find("crateSmall");
    ASSERT_NE(creatureNode, nullptr);
    ASSERT_NE(crate, nullptr);
    auto* creature = dynamic_cast<ZComponentTavik*>(creatureNode->GetComponent("Tavik"));
    ASSERT_NE(creature, nullptr);
    // The small crate waits on the ground beside the creature, left of it.
    const vec3 home = creatureNode->GetWorldPosition();
    crate->SetPosition(vec3(home.x - 160.0f, crate->GetPosition().y, 0.0f));

    ztest::CaptureStdout capture;
    Editor()->StartScene();
    Frames(60);
    const vec3 resting = crate->GetWorldPosition();

    // The wave takes the crate; rolling right, the creature carries it along.
    Key(ZKeyboardEventType::KeyDown, KEY_CONTROL);
    Frames(30);
    const bool held = creature->IsAnyBodyConnected();
    const float creatureBefore = creatureNode->GetWorldPosition().x;
    Key(ZKeyboardEventType::KeyDown, KEY_RIGHT);
    Frames(60);
    Key(ZKeyboardEventType::KeyUp, KEY_RIGHT);
    const float creatureRolled = creatureNode->GetWorldPosition().x - creatureBefore;
    const vec3 carried = crate->GetWorldPosition();
    const float carriedDistance = Distance(crate, creatureNode);

    // Space throws it away from the creature.
    Key(ZKeyboardEventType::KeyDown, KEY_SPACE);
    Frames(1);
    Key(ZKeyboardEventType::KeyUp, KEY_SPACE);
    Key(ZKeyboardEventType::KeyUp, KEY_CONTROL);
    const bool heldAfterThrow = creature->IsAnyBodyConnected();
    Frames(15);
    const float thrownDistance = Distance(crate, creatureNode);
    Editor()->StopScene();
    ZResourceManager::Instance().WaitUntilIdle();
    const std::string out = capture.Finish();

    EXPECT_TRUE(held) << "the wave took the crate\n" << out;
    EXPECT_GT(creatureRolled, 60.0f) << "the creature rolled right";
    EXPECT_GT(carried.x - resting.x, creatureRolled * 0.5f) << "the crate came along, " << carried.x - resting.x;
    EXPECT_LT(carriedDistance, 300.0f) << "within the wave";
    EXPECT_FALSE(heldAfterThrow);
    EXPECT_NE(out.find("Tavik:ThrowConnectedBodies"), std::string::npos) << out;
    EXPECT_GT(thrownDistance, carriedDistance + 100.0f) << "the throw sent it away";
}
