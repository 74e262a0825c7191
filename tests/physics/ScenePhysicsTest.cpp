// A paused scene stops the physics world; resuming starts it again.
#include "physics/ZPhysicsManager.h"
#include "scene/ZNode2D.h"
#include "scene/ZScene.h"
#include "scene/ZUICanvas.h"

#include <gtest/gtest.h>

TEST(Scene, PauseScopesAndPhysicsTimeScale)
{
    ptr<ZScene> scene(new ZScene("s"));
    ptr<ZNode2D> world(new ZNode2D());
    ptr<ZUICanvas> canvas(new ZUICanvas());
    ptr<ZNode2D> button(new ZNode2D());
    ptr<ZNode2D> lonely(new ZNode2D());
    canvas->AttachChild(button);
    scene->GetRoot()->AttachChild(world);
    scene->GetRoot()->AttachChild(canvas);
    scene->GetRoot()->AttachChild(lonely);
    ZPhysicsWorld* physics = ZPhysicsManager::Instance()->GetWorld();
    physics->SetTimeScale(0.5f);

    scene->Pause(false);
    EXPECT_TRUE(world->IsPaused());
    EXPECT_TRUE(scene->GetRoot()->IsPaused());
    EXPECT_FALSE(canvas->IsPaused());
    EXPECT_FALSE(button->IsPaused());
    EXPECT_FALSE(scene->IsPausedUI());
    EXPECT_EQ(physics->GetTimeScale(), 0.0f);
    scene->Pause(true); // already paused: the second scope is ignored
    EXPECT_FALSE(button->IsPaused());
    scene->Resume();
    EXPECT_FALSE(world->IsPaused());
    EXPECT_EQ(physics->GetTimeScale(), 1.0f);

    lonely->OnPause();
    scene->Pause(true);
    EXPECT_TRUE(button->IsPaused());
    scene->Resume();
    EXPECT_FALSE(button->IsPaused());
    EXPECT_FALSE(lonely->IsPaused()); // paused on its own before: resumed with everything else
}
