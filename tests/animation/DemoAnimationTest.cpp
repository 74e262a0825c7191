// The demo level's coin: its animator plays "anims/coin.zan" from scene start, bobbing the coin up and
// fading it, and returns it to its first pose when the scene stops.
#include "animation/ZComponentAnimator.h"
#include "core/ObjectJson.h"
#include "core/ZFileUtils.h"
#include "core/ZTypeManager.h"
#include "scene/ZNode2D.h"
#include "support/CaptureOutput.h"
#include "support/HeadlessGL.h"

#include <gtest/gtest.h>

TEST(DemoAnimation, CoinDriftsAndFadesThroughItsAnimator)
{
    ztest::HeadlessGL::MountContent();
    ZTypeManager::Instance().ReflectAllTypes();
    std::string text;
    ASSERT_TRUE(ReadFile("scenes/demo.zsc", text));
    ztest::CaptureStdout capture;
    Any loaded = DeserializeFromJson(text);
    const std::string log = capture.Finish();
    ptr<ZNode2D> root(AnyCast<ZNode2D*>(loaded));
    ASSERT_TRUE(root) << log;

    ZNode2D* coin = root->FindNode("root/coin");
    ASSERT_NE(coin, nullptr);
    auto* animator = dynamic_cast<ZComponentAnimator*>(coin->GetComponent("Animator"));
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->GetAnimationName(), "coin drift");
    EXPECT_EQ(animator->GetPlaybackMode(), "PingPong");
    ASSERT_NE(animator->GetAnimation(), nullptr);
    EXPECT_EQ(animator->GetAnimation()->GetRootNode(), coin);

    animator->OnStart();
    animator->OnUpdate(0.0f);
    EXPECT_FLOAT_EQ(coin->GetPosition().y, 560.0f);
    EXPECT_FLOAT_EQ(coin->GetOpacity(), 1.0f);
    animator->OnUpdate(1.0f);
    EXPECT_GT(coin->GetPosition().y, 590.0f);
    EXPECT_NEAR(coin->GetOpacity(), 0.625f, 1e-4f);
    animator->OnUpdate(1.5f); // back down the ping-pong leg
    EXPECT_NEAR(coin->GetOpacity(), 0.4375f, 1e-4f);
    animator->OnStop();
    EXPECT_FLOAT_EQ(coin->GetPosition().y, 560.0f);
    EXPECT_FLOAT_EQ(coin->GetOpacity(), 1.0f);
    GetAnimationCache().clear();
}
