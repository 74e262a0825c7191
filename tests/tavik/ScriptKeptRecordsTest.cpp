// Values handed to scripts by copy that name an engine object (a ray cast's hit record, the laser's
// records, another script's environment): kept past the object's end, they raise "object has been
// destroyed" instead of reaching freed memory. A ray cast whose filter detaches the collider it accepts
// gives a record of what is still in the tree.
#include "game/ZComponentLaser.h"
#include "physics/ZColliderQuad.h"
#include "scene/ZNode2D.h"
#include "script/ZComponentScript.h"
#include "support/LuaTest.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>

namespace
{
class ScriptKeptRecordsTest : public ztest::LuaTest
{
protected:
    // Two colliders under a root: "near" over y 3..5 and "far" over y 8..10, and a ray up at x = 1.
    void Build()
    {
        mRoot = new ZNode2D();
        mRoot->SetName("root");
        for (auto [quad, name, y] : { std::tuple{ &mNear, "near", 5.0f }, std::tuple{ &mFar, "far", 10.0f } })
        {
            *quad = new ZColliderQuad();
            (*quad)->Setup(vec2(2, 2), vec3(0, y, 0));
            (*quad)->SetName(name);
            mRoot->AttachChild(*quad);
        }
        Globals().Set("root", mRoot.get());
        Globals().Set("near", mNear);
        Globals().Set("far", mFar);
        Run("up = ZRay2D.new(vec2.new(1, 0), vec2.new(0, 1))");
    }

    void TearDown() override { Clear(); }

    void Clear()
    {
        Run("root = nil near = nil far = nil up = nil kept = nil hit = nil laser = nil script = nil collectgarbage()");
        mRoot.reset();
    }

    ztest::MountedRoots mRoots;
    ptr<ZNode2D> mRoot;
    // Held by the root only.
    ZColliderQuad* mNear = nullptr;
    ZColliderQuad* mFar = nullptr;
};
} // namespace

TEST_F(ScriptKeptRecordsTest, AKeptValueWhoseObjectWentRaisesObjectHasBeenDestroyed)
{
    struct Case
    {
        const char* name;
        // Makes the script keep the value (in "kept") and returns the chunk that reads the object.
        std::function<std::string()> keep;
        std::string alive;
        std::function<void()> destroy;
    };
    ptr<ZNode2D> beamNode;
    ptr<ZNode2D> scriptNode;
    const Case cases[] = {
        { "a scene ray cast's hit record",
          [this] {
              Run("kept = ZCollider2D.RayCast(root, up, 100, nil)");
              return std::string("return kept.Collider:GetName()");
          },
          "near", [this] { mRoot->DetachChild(mNear); } },
        { "a record of the laser's last trace",
          [&, this] {
              beamNode = new ZNode2D();
              beamNode->SetPosition(vec3(1, 0, 0));
              mRoot->AttachChild(beamNode.get());
              auto* laser = new ZComponentLaser();
              beamNode->AddComponent(laser);
              laser->SetRotation(90.0f);
              laser->SetMaxReflections(0);
              laser->mMaxReflectionLength = 100.0f;
              laser->UpdateLaserPoints();
              Globals().Set("laser", laser);
              Run("kept = laser.Infos[1]");
              return std::string("return kept.Collider:GetName()");
          },
          "near", [this] { mRoot->DetachChild(mNear); } },
        { "another script's environment",
          [&, this] {
              mRoots.content.Put("scripts/secret.lua", "secret = 'kept'");
              scriptNode = new ZNode2D();
              ptr<ZComponentScript> script(new ZComponentScript());
              script->SetScript("scripts/secret.lua");
              scriptNode->AddComponent(script.get());
              scriptNode->Start();
              Globals().Set("script", script.get());
              Run("kept = script:GetEnvironment() script = nil");
              return std::string("return kept.secret");
          },
          "kept",
          [&] {
              scriptNode->Stop();
              scriptNode->RemoveComponent("Script");
          } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Build();
        const std::string read = c.keep();
        EXPECT_EQ(Eval(read), c.alive);
        c.destroy();
        Run("collectgarbage()");
        const std::string after = Eval(read);
        EXPECT_NE(after.find("object has been destroyed"), std::string::npos) << after;
        beamNode.reset();
        scriptNode.reset();
        Clear();
    }
}

TEST_F(ScriptKeptRecordsTest, ARayCastWhoseFilterDetachesTheColliderItAcceptsHitsWhatStaysInTheTree)
{
    Build();
    EXPECT_EQ(Run(R"(
        hit = ZCollider2D.RayCast(root, up, 100, function(c)
            if c:GetName() == "near" then root:DetachChild(c) end
            return true
        end)
        hitName, hitY = hit.Collider:GetName(), hit.Point.y
        hit = ZCollider2D.RayCast(root, up, 100, function(c) root:DetachChild(c) return true end)
        emptyHit, emptyCollider = hit.IsNull, hit.Collider == nil
    )"),
              "");
    EXPECT_EQ(Global<std::string>("hitName"), "far");
    EXPECT_NEAR(Global<float>("hitY"), 8.0f, 1e-4f);
    EXPECT_TRUE(Global<bool>("emptyHit"));
    EXPECT_TRUE(Global<bool>("emptyCollider"));
    EXPECT_EQ(mRoot->GetChildsCount(), 0);
}
