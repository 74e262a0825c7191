// The demo level's drawables: the emitter, the animated coin, the pond and the HUD's health bar load
// from the scene file with the generated images and run.
#include "support/RenderTestFixture.h"

#include "core/ObjectJson.h"
#include "core/ZFileUtils.h"
#include "core/ZTypeManager.h"
#include "resources/ZResourceManager.h"
#include "scene/ZAnimatedSprite2D.h"
#include "scene/ZEmitter.h"
#include "scene/ZSpriteFillable.h"
#include "script/ZComponentScript.h"
#include "support/CaptureOutput.h"

namespace
{
// Deserializes the demo scene straight from its JSON without starting the shell, then steps single
// nodes by hand and checks their state. The fixture adds nothing to RenderTest. The test depends
// on its order: content mounted, types reflected, scene read, resources settled, and only then
// nodes looked up by path.
class DemoDrawablesTest : public RenderTest
{
};
} // namespace

TEST_F(DemoDrawablesTest, EmitterCoinWaterAndHealthBarLoadAndRun)
{
    ztest::HeadlessGL::MountContent();
    ZTypeManager::Instance().ReflectAllTypes();
    std::string text;
    ASSERT_TRUE(ReadFile("scenes/demo.zsc", text));
    ztest::CaptureStdout capture;
    Any loaded = DeserializeFromJson(text);
    // The texture check further down does not wait, so pending loads have to be settled before it.
    ZResourceManager::Instance().WaitUntilIdle();
    ZResourceManager::Instance().Update();
    const std::string log = capture.Finish();
    auto* root = AnyCast<ZNode2D*>(loaded);
    ASSERT_NE(root, nullptr) << log;
    EXPECT_EQ(log.find("Deserializer: "), std::string::npos) << log;

    auto* sparkles = dynamic_cast<ZEmitter*>(root->FindNode("root/star/sparkles"));
    ASSERT_NE(sparkles, nullptr);
    EXPECT_TRUE(sparkles->IsActive());
    EXPECT_TRUE(sparkles->mTexture->IsLoaded());
    // Ten steps of 0.05 s make half a second of emitter time, after which some particle must be
    // alive.
    for (int i = 0; i < 10; ++i)
        sparkles->Update(0.05f);
    EXPECT_FALSE(sparkles->GetParticles().empty());

    auto* coin = dynamic_cast<ZAnimatedSprite2D*>(root->FindNode("root/coin"));
    ASSERT_NE(coin, nullptr);
    // One 0.3 s step has to land on index 2 of the four frames, so the check depends on the coin's
    // timing.
    coin->Update(0.3f);
    EXPECT_EQ(coin->GetRealFrameCount(), 4);
    EXPECT_EQ(coin->GetCurrentFrame(), 2);

    // The pond is a plain node: its script makes the water when play starts.
    ZNode2D* pond = root->FindNode("root/water");
    ASSERT_NE(pond, nullptr);
    // Compares the exact type: a node of a derived class would pass a dynamic_cast but not this.
    EXPECT_EQ(pond->GetMetaData(), GetMetaData<ZNode2D>());
    ASSERT_EQ(pond->GetAllComponents().size(), 1u);
    auto* script = dynamic_cast<ZComponentScript*>(pond->GetAllComponents()[0]);
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->GetScript(), "scripts/water.lua");

    auto* health = dynamic_cast<ZSpriteFillable*>(root->FindNode("root/hud/health"));
    ASSERT_NE(health, nullptr);
    EXPECT_FLOAT_EQ(health->GetFillValue(), 0.75f);
    EXPECT_EQ(health->GetSize(), vec2(200.0f, 24.0f));
    sparkles->Clear();
}
