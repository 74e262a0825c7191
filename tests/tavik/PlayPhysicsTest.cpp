// A level played by the game scene: its frame update steps the physics world, so a crate above the
// ground falls onto it and rests there, and stopping play puts the crate back where play found it.
#include "EditorSceneFixture.h"

#include "physics/ZBody.h"
#include "physics/ZPhysicsManager.h"
#include "physics/components/ZComponentRigidBody.h"
#include "scene/ZNode2D.h"
#include "support/CaptureOutput.h"

using ztest::EditorSceneFixture;

namespace
{
const char* const kLevelWithACrate = R"({
    "Type": "ZNode2D",
    "Name": "level",
    "mChilds": {
        "Type": "vector<ZNode2D*>",
        "Elements": [
            { "Type": "ZColliderQuad", "Name": "ground",
              "mComponents": { "Type": "ZComponentSet", "mComponentsVector": { "Type": "vector<ZComponent*>",
                  "Elements": [ { "Type": "ZComponentRigidBody", "Dynamic": false } ] } },
              "Position": { "Type": "vec3", "x": 0.0, "y": 40.0, "z": 0.0 },
              "Size": { "Type": "vec2", "x": 400.0, "y": 40.0 } },
            { "Type": "ZColliderQuad", "Name": "crate",
              "mComponents": { "Type": "ZComponentSet", "mComponentsVector": { "Type": "vector<ZComponent*>",
                  "Elements": [ { "Type": "ZComponentRigidBody", "Dynamic": true } ] } },
              "Position": { "Type": "vec3", "x": 100.0, "y": 90.0, "z": 0.0 },
              "Size": { "Type": "vec2", "x": 30.0, "y": 30.0 } }
        ]
    }
})";
} // namespace

TEST_F(EditorSceneFixture, PlayingALevelDropsItsCrateOntoTheGroundAndStoppingPutsItBack)
{
    mRoots.content.Put("scenes/level.zsc", kLevelWithACrate);
    ztest::CaptureStdout capture;
    Start(R"({ "AutoStart": true, "AutoStartScene": "scenes/level.zsc" })");
    ZTaskManager::Instance().Update(0.0f);
    const std::string printed = capture.Finish();
    ZNode2D* crate = mScene->GetRoot()->FindNode("level/crate");
    ASSERT_NE(crate, nullptr) << printed;
    ASSERT_TRUE(mScene->IsSceneStarted());
    EXPECT_FALSE(ZPhysicsManager::Instance()->GetWorld()->IsPaused());
    auto* body = dynamic_cast<ZComponentRigidBody*>(crate->GetComponent("RigidBody"));
    ASSERT_NE(body, nullptr);
    // The node names the body's centre from the moment its body was built.
    const vec3 placed = crate->GetPosition();
    EXPECT_NEAR(placed.x, 115.0f, 1e-3f);
    EXPECT_NEAR(placed.y, 75.0f, 1e-3f);

    for (int i = 0; i < 300; ++i)
        mScene->Update(1.0f / 60.0f);
    EXPECT_NEAR(crate->GetPosition().y, 55.0f, 1.5f);
    EXPECT_NEAR(crate->GetPosition().x, 115.0f, 0.5f);
    EXPECT_LT(body->GetBody()->mLinearVelocity.Length(), 0.01f);

    mScene->StopScene();
    EXPECT_TRUE(ZPhysicsManager::Instance()->GetWorld()->IsPaused());
    EXPECT_EQ(body->GetBody()->GetWorld(), nullptr);
    EXPECT_FLOAT_EQ(crate->GetPosition().x, placed.x);
    EXPECT_FLOAT_EQ(crate->GetPosition().y, placed.y);
}
