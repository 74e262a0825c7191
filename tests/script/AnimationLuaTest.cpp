// Keyframe animation seen from scripts: the playback enumerations, a playing animation driven through
// its methods, and animators made and read by scripts.
#include "animation/ZAnimation.h"
#include "animation/ZAnimationChannel.h"
#include "animation/ZComponentAnimator.h"
#include "core/ZClock.h"
#include "scene/ZNode2D.h"
#include "script/ZLuaBind.h"
#include "support/LuaTest.h"

#include <gtest/gtest.h>

namespace
{
// Checks what scripts see of keyframe playback: the enumeration tables, an animation built in C++
// and then driven by a script, and an animator that the script creates itself. Objects reach the
// script as globals, and Eval gives back a result as text, so a float reads "2.0" and an integer
// "2". TearDown drops those globals, because Lua would otherwise hold the objects beyond the test.
class AnimationLuaTest : public ztest::LuaTest
{
protected:
    void TearDown() override { Run("anim = nil animator = nil collectgarbage()"); }
};

TEST_F(AnimationLuaTest, PlaybackEnumerationsAreReadOnly)
{
    EXPECT_EQ(Eval("return ZPlaybackType.Normal"), "0");
    EXPECT_EQ(Eval("return ZPlaybackType.PingPong"), "1");
    EXPECT_EQ(Eval("return ZPlaybackType.Loop"), "2");
    EXPECT_EQ(Eval("return ZPlaybackDirection.Backward"), "1");
    // Assigning to an enumeration entry must raise an error, so a script cannot change the value
    // for others.
    EXPECT_FALSE(Error("ZPlaybackType.Loop = 5").empty());
}

TEST_F(AnimationLuaTest, ScriptsDriveAnAnimation)
{
    ptr<ZNode2D> root(new ZNode2D());
    ptr<ZAnimationDescriptor> descriptor(new ZAnimationDescriptor());
    descriptor->SetDuration(2.0f);
    ptr<ZAnimationLayer> layer(new ZAnimationLayer());
    ptr<ZAnimationChannelBase> channel = ZAnimationChannelBase::Create("Opacity", GetMetaData<float>());
    // Opacity falls from 1 to 0 over two seconds, which makes every expected value easy to work
    // out.
    channel->SetKeyValue(channel->CreateKey(0.0f), Any(1.0f));
    channel->SetKeyValue(channel->CreateKey(2.0f), Any(0.0f));
    layer->AddChannel(channel.get());
    descriptor->AddLayer(layer.get());
    ptr<ZAnimation> animation(new ZAnimation(root.get(), descriptor));
    ZClock clock;
    // The stopwatch reads a clock owned by the test, so time moves only through clock.Advance and
    // the results do not depend on the machine's speed.
    animation->SetTimer(ZStopwatch(&clock));
    ZLuaSetGlobal(L, "anim", animation.get());

    EXPECT_EQ(Run("anim:SetPlaybackType(ZPlaybackType.Loop) anim:Rewind(0.5) anim:Play()"), "");
    EXPECT_EQ(Eval("return anim:IsActive()"), "true");
    EXPECT_EQ(Eval("return anim:Duration()"), "2.0");
    EXPECT_EQ(Eval("return anim:GetPlaybackType()"), "2");
    // At 0.5 s of 2 s the value is 1 - 0.5 / 2 = 0.75, already applied without a call to
    // AdvanceAnimation.
    EXPECT_FLOAT_EQ(root->GetOpacity(), 0.75f);
    clock.Advance(1.0f);
    animation->AdvanceAnimation();
    // The expected time is the clock's one second alone; the 0.5 given to Rewind is not added.
    EXPECT_EQ(Eval("return anim:CurrentTime()"), "1.0");
    EXPECT_EQ(Eval("return anim:GetRootNode() == nil"), "false");
    EXPECT_EQ(Run("anim:Pause() anim:SetPlaybackDirection(ZPlaybackDirection.Backward)"), "");
    EXPECT_EQ(Eval("return anim:GetPlaybackDirection()"), "1");
    EXPECT_EQ(Eval("return anim:GetLoopIndex()"), "0");
}

TEST_F(AnimationLuaTest, ScriptsMakeAnimators)
{
    ptr<ZNode2D> node(new ZNode2D());
    ZLuaSetGlobal(L, "node", node.get());
    EXPECT_EQ(Run("animator = ZComponentAnimator.new() node:AddComponent(animator)"), "");
    EXPECT_EQ(Eval("return animator:GetAnimation() == nil"), "true");
    EXPECT_EQ(Eval("return animator:GetAnimationName()"), "");
    EXPECT_EQ(Run("animator:SetPlaybackMode('PingPong') animator:SetPlayOnSceneStart(true)"), "");
    EXPECT_EQ(Eval("return animator:GetPlaybackMode()"), "PingPong");
    EXPECT_EQ(Eval("return animator:GetPlayOnSceneStart()"), "true");
    // The component is found under "Animator", not under its class name.
    EXPECT_NE(node->GetComponent("Animator"), nullptr);
    // TearDown clears only "anim" and "animator", so this global has to be dropped here.
    Run("node = nil");
}
} // namespace
