/*
 * Checks the order in which scenes are initialised, entered, updated and shut down, and how a
 * scene looks after its root and canvases. The manager tests add scenes that write their calls to
 * one shared log, switch at once or after a delay, and compare the log as a whole. The manager is
 * a singleton, so the fixture empties it and then the log before each test. The remaining tests
 * build small node trees and need no manager.
 */
#include "scene/ZNode2D.h"
#include "scene/ZSceneManager.h"
#include "scene/ZUICanvas.h"
#include "support/CaptureOutput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::vector<std::string> gLife;

struct LifeScene : ZScene
{
    LifeScene(const std::string& name, bool initOk = true) : ZScene(name), mInitOk(initOk) {}
    bool Initialize() override
    {
        gLife.push_back(mName + ".init");
        // ZScene's own Initialize is not called here, so the flag is set by hand; it follows the
        // result, and a failed scene counts as uninitialised.
        mInitialized = mInitOk;
        return mInitOk;
    }
    void Deinitialize() override
    {
        gLife.push_back(mName + ".deinit");
        ZScene::Deinitialize();
        mInitialized = false;
    }
    void OnEnter() override { gLife.push_back(mName + ".enter"); }
    void OnExit() override { gLife.push_back(mName + ".exit"); }
    void Update(float) override { gLife.push_back(mName + ".update"); }
    bool mInitOk;
};

class SceneManager : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Shutting down may log the deinit of leftover scenes, so the log is cleared after it.
        ZSceneManager::Instance()->ShutdownScenes();
        gLife.clear();
    }
    void TearDown() override { ZSceneManager::Instance()->ShutdownScenes(); }
    ZSceneManager& manager = *ZSceneManager::Instance();
};
} // namespace

TEST_F(SceneManager, ImmediateSwitchesKeepScenesInitialised)
{
    manager.AddScene(new LifeScene("A"));
    manager.AddScene(new LifeScene("B"));
    // Held in a ptr so the refused scene stays alive and its address can still be compared below.
    ptr<ZScene> duplicate(new LifeScene("A"));
    manager.AddScene(duplicate);
    EXPECT_EQ(manager.GetScenes().size(), 2u);
    EXPECT_NE(manager.GetScene("A"), duplicate.get());

    manager.SetCurrentScene("A", false);
    manager.SetCurrentScene("B", false);
    manager.SetCurrentScene("A", false);
    // A is initialised on its first turn only, and leaving a scene this way logs no exit.
    EXPECT_EQ(gLife, (std::vector<std::string>{ "A.init", "A.enter", "B.init", "B.enter", "A.enter" }));
    EXPECT_TRUE(manager.IsFading());
    EXPECT_EQ(manager.GetFadePhase(), 1);

    gLife.clear();
    ztest::CaptureStdout capture;
    manager.SetCurrentScene("A", false);
    EXPECT_EQ(capture.Finish(), "Unable to set scene 'A' as current, because it is current already.");
    EXPECT_TRUE(gLife.empty());
    manager.SetCurrentScene("nope", false);
    EXPECT_EQ(manager.GetCurrentScene()->GetName(), "A");
}

TEST_F(SceneManager, FailedInitialisationSkipsEnterOnlyOnTheImmediatePath)
{
    manager.AddScene(new LifeScene("Bad", false));
    manager.SetCurrentScene("Bad", false);
    EXPECT_EQ(gLife, (std::vector<std::string>{ "Bad.init" }));
    EXPECT_EQ(manager.GetCurrentScene()->GetName(), "Bad");

    // Without the shutdown, the second "Bad" would be refused as a duplicate name.
    manager.ShutdownScenes();
    gLife.clear();
    manager.AddScene(new LifeScene("Bad", false));
    manager.SetCurrentScene("Bad", true);
    for (int i = 0; i < 3; ++i)
        manager.UpdateScenes(0.4f);
    // Three steps of 0.4 pass the duration in the third. There the failed result is not heeded:
    // the scene is entered and updated in the same call.
    EXPECT_EQ(gLife, (std::vector<std::string>{ "Bad.init", "Bad.enter", "Bad.update" }));
}

TEST_F(SceneManager, DelayedSwitchTakesTheFirstUpdatePastTheDuration)
{
    manager.AddScene(new LifeScene("Menu"));
    manager.SetCurrentScene("Menu", true);
    manager.UpdateScenes(0.4f);
    manager.UpdateScenes(0.4f);
    EXPECT_EQ(manager.GetCurrentScene(), nullptr);
    EXPECT_TRUE(gLife.empty());
    manager.UpdateScenes(0.4f); // 1.2 > 1.0
    EXPECT_EQ(gLife, (std::vector<std::string>{ "Menu.init", "Menu.enter", "Menu.update" }));
    EXPECT_EQ(manager.GetFadePhase(), 1);
    manager.UpdateScenes(0.6f);
    manager.UpdateScenes(0.6f);
    EXPECT_FALSE(manager.IsFading());
}

TEST_F(SceneManager, ShutdownDeinitialisesOnlyInitialisedScenesWithoutExit)
{
    manager.AddScene(new LifeScene("A"));
    manager.AddScene(new LifeScene("B"));
    manager.SetCurrentScene("A", false);
    gLife.clear();
    manager.ShutdownScenes();
    // B was never current, so it was never initialised and logs nothing; A logs no exit even
    // though it is current.
    EXPECT_EQ(gLife, (std::vector<std::string>{ "A.deinit" }));
    EXPECT_EQ(manager.GetCurrentScene(), nullptr);
    EXPECT_TRUE(manager.GetScenes().empty());
}

TEST(Scene, RootReplacementAndDeinitialize)
{
    ptr<ZScene> scene(new ZScene("s"));
    ASSERT_NE(scene->GetRoot(), nullptr);
    EXPECT_EQ(scene->GetRoot()->GetName(), "root");
    ptr<ZNode2D> tree(new ZNode2D());
    ptr<ZNode2D> child(new ZNode2D());
    tree->AttachChild(child);
    scene->SetRoot(tree);
    // SetRoot hands the scene to the nodes below the new root too.
    EXPECT_EQ(child->GetParentScene(), scene.get());
    scene->Deinitialize();
    EXPECT_EQ(child->GetParentScene(), nullptr);
    EXPECT_NE(scene->GetRoot(), tree.get());
    EXPECT_EQ(scene->GetRoot()->GetChildsCount(), 0);
}

TEST(Scene, CanvasesStaySortedByOrderThenArrival)
{
    ptr<ZScene> scene(new ZScene("s"));
    ptr<ZUICanvas> a(new ZUICanvas()), b(new ZUICanvas()), c(new ZUICanvas());
    a->SetCanvasZOrder(5);
    b->SetCanvasZOrder(5);
    c->SetCanvasZOrder(1);
    scene->GetRoot()->AttachChild(a);
    scene->GetRoot()->AttachChild(b);
    scene->GetRoot()->AttachChild(c);
    // c comes first with 1 though attached last; a and b tie at 5 and keep the order they were
    // attached in.
    EXPECT_EQ(scene->GetCanvases(), (std::vector<ZUICanvas*>{ c.get(), a.get(), b.get() }));
    a->SetCanvasZOrder(9);
    // A new order moves a canvas that is already attached: 9 puts a behind b.
    EXPECT_EQ(scene->GetCanvases(), (std::vector<ZUICanvas*>{ c.get(), b.get(), a.get() }));
    scene->GetRoot()->DetachChild(b);
    EXPECT_EQ(scene->GetCanvases(), (std::vector<ZUICanvas*>{ c.get(), a.get() }));
}

TEST(Scene, CanvasIgnoresItsParentsTransform)
{
    ptr<ZNode2D> parent(new ZNode2D());
    ptr<ZUICanvas> canvas(new ZUICanvas());
    parent->AttachChild(canvas);
    parent->SetPosition(vec3(100, 50, 0));
    parent->SetRotation(30);
    parent->SetScale(vec2(3, 3));
    canvas->SetRotation(45);
    canvas->SetScale(vec2(2, 2));
    canvas->SetAnchor(vec2(10, 10));
    canvas->SetPosition(vec3(7, 7, 0)); // no scene: FitToView does nothing
    // Neither the parent's move, turn and scale nor the anchor shifts the point: (10, 20) maps to
    // itself.
    const vec3 p = canvas->LocalToWorld(vec3(10, 20, 0));
    EXPECT_FLOAT_EQ(p.x, 10.0f);
    EXPECT_FLOAT_EQ(p.y, 20.0f);
    EXPECT_EQ(canvas->GetRotation(), 0.0f);
    EXPECT_EQ(canvas->GetScale(), vec2(1, 1));
    EXPECT_EQ(canvas->GetName(), "canvas");
}
