// The animation player: normal end with its signals, loop and ping-pong folding, the backward
// direction, rewinding, play from the start, duration 0, the direction no-op, the deletion notice.
#include "animation/ZAnimation.h"
#include "animation/ZAnimationChannel.h"
#include "animation/ZInterpolatorLinear.h"
#include "core/NotificationManager.h"
#include "core/ZClock.h"
#include "core/ZTypeManager.h"
#include "scene/ZNode2D.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Drives animations by hand. The stopwatch given to each one reads mClock, so time passes only
// when a test advances it, and the signals land in mEvents by name in the order they fire.
// Animations made in the same test share the two nodes.
class AnimationPlayerTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ZTypeManager::Instance().ReflectAllTypes(); }

    // An animation of `duration` on a node named Door with a child Door/Panel, whose "Rotation"
    // follows the time linearly (degrees = seconds × 10).
    ptr<ZAnimation> Make(float duration, int type = 0)
    {
        mRoot->SetName("Door");
        mPanel->SetName("Panel");
        mRoot->AttachChild(mPanel);
        ptr<ZAnimationDescriptor> descriptor(new ZAnimationDescriptor());
        descriptor->SetDuration(duration);
        ptr<ZAnimationLayer> layer(new ZAnimationLayer());
        layer->SetNodePath("/Panel");
        ptr<ZAnimationChannelBase> channel = ZAnimationChannelBase::Create("Rotation", GetMetaData<float>());
        channel->SetKeyValue(channel->CreateKey(0.0f), Any(0.0f));
        // The last key is at 10 seconds whatever the duration is, so the slope stays the same: a
        // run of 2 seconds ends at 20 degrees.
        channel->SetKeyValue(channel->CreateKey(10.0f), Any(100.0f));
        layer->AddChannel(channel.get());
        descriptor->AddLayer(layer.get());
        ptr<ZAnimation> animation(new ZAnimation(mRoot.get(), descriptor));
        animation->SetTimer(ZStopwatch(&mClock));
        animation->SetPlaybackType(type);
        const char* names[] = {"time", "loop", "pause", "end", "play", "start"};
        // Names and signals are paired by index, so both arrays and the loop's count have to
        // change together.
        ZSignal* signals[] = {&animation->mOnTimeChanged, &animation->mOnLoop, &animation->mOnPause,
                              &animation->mOnEnd, &animation->mOnPlay, &animation->mOnPlayFromStart};
        for (int i = 0; i < 6; ++i)
            signals[i]->Subscribe(this, [this, name = names[i]](Any, const ZSignal::Arguments&) { mEvents.push_back(name); });
        return animation;
    }

    // Advances the clock to `time` and takes one step.
    void StepTo(ZAnimation& animation, float time)
    {
        // The time is an absolute clock reading, not a step: going to 2.5 after 1.0 advances by
        // 1.5. Events are cleared before the step, so mEvents then holds what this one step fired.
        mClock.Advance(time - mClock.GetTime());
        mEvents.clear();
        animation.AdvanceAnimation();
    }

    ZClock mClock;
    ptr<ZNode2D> mRoot{new ZNode2D()};
    ZNode2D* mPanel = new ZNode2D();
    std::vector<std::string> mEvents;
};

using Events = std::vector<std::string>;

TEST_F(AnimationPlayerTest, BindsLayersByRootNameAndPath)
{
    ptr<ZAnimation> animation = Make(2.0f);
    EXPECT_EQ(animation->GetLayerNode(animation->GetDescriptor()->GetLayers()[0]), mPanel);
    // Rewind applies the pose at once, without Play: 1 second gives 10 degrees.
    animation->Rewind(1.0f);
    EXPECT_FLOAT_EQ(mPanel->GetRotation(), 10.0f);
}

TEST_F(AnimationPlayerTest, NormalRunEndsWithItsSignals)
{
    ptr<ZAnimation> animation = Make(2.0f);
    animation->Play();
    EXPECT_EQ(mEvents, (Events{"start", "play"}));
    StepTo(*animation, 1.0f);
    EXPECT_EQ(mEvents, Events{"time"});
    EXPECT_FLOAT_EQ(mPanel->GetRotation(), 10.0f);
    // The clock passes the end by half a second, but the position stops at 2 and the pose at 20
    // degrees. The end signal comes last, after the pause.
    StepTo(*animation, 2.5f);
    EXPECT_EQ(mEvents, (Events{"time", "loop", "pause", "end"}));
    EXPECT_EQ(animation->CurrentTime(), 2.0f);
    EXPECT_FALSE(animation->IsActive());
    // The loop signal fires at the end of a normal run too, yet the index reads 0 once the run is
    // over.
    EXPECT_EQ(animation->GetLoopIndex(), 0);
    EXPECT_FLOAT_EQ(mPanel->GetRotation(), 20.0f);
    // Play again from 2: only the play list.
    mEvents.clear();
    animation->Play();
    EXPECT_EQ(mEvents, Events{"play"});
}

TEST_F(AnimationPlayerTest, LoopCountsEveryCompletedCycle)
{
    ptr<ZAnimation> animation = Make(1.0f, 2);
    animation->Play();
    StepTo(*animation, 1.5f);
    EXPECT_EQ(animation->GetLoopIndex(), 1);
    // From 1.5 to 3.25 two cycles are completed in a single step: the loop signal fires twice, the
    // index goes from 1 to 3 and 0.25 is left as the position.
    StepTo(*animation, 3.25f);
    EXPECT_FLOAT_EQ(animation->CurrentTime(), 0.25f);
    EXPECT_EQ(mEvents, (Events{"time", "loop", "loop"}));
    EXPECT_EQ(animation->GetLoopIndex(), 3);
    animation->Pause();
    EXPECT_EQ(animation->GetLoopIndex(), 0);
}

TEST_F(AnimationPlayerTest, PingPongFolds)
{
    const struct
    {
        float elapsed, position;
    } cases[] = {{1.25f, 0.75f}, {2.25f, 0.25f}, {1.0f, 0.0f}, {0.5f, 0.5f}};
    for (const auto& c : cases)
    {
        ptr<ZAnimation> animation = Make(1.0f, 1);
        // StepTo takes absolute times, so without the reset each case would start from the clock
        // reading of the one before.
        mClock.Reset();
        animation->Play();
        StepTo(*animation, c.elapsed);
        EXPECT_FLOAT_EQ(animation->CurrentTime(), c.position) << c.elapsed;
        EXPECT_TRUE(animation->IsActive());
    }
}

TEST_F(AnimationPlayerTest, BackwardMirrorsTheAppliedTime)
{
    ptr<ZAnimation> animation = Make(2.0f);
    animation->Play();
    StepTo(*animation, 0.5f);
    mEvents.clear();
    animation->SetPlaybackDirection(1);
    EXPECT_EQ(mEvents, Events{"time"});
    // The pose stays where it was and the position now counts from the other end.
    EXPECT_FLOAT_EQ(animation->CurrentTime(), 0.5f);
    EXPECT_FLOAT_EQ(mPanel->GetRotation(), 5.0f);
    mEvents.clear();
    // Setting the direction it already has fires nothing.
    animation->SetPlaybackDirection(1);
    EXPECT_TRUE(mEvents.empty());

    ptr<ZAnimation> stopped = Make(2.0f);
    stopped->SetPlaybackDirection(1);
    stopped->Rewind(1.5f); // position 0.5 in forward terms
    // Rewind takes and CurrentTime reports forward time, also while the direction is backward, so
    // 1.5 comes back as 1.5 with 15 degrees.
    EXPECT_FLOAT_EQ(stopped->CurrentTime(), 1.5f);
    EXPECT_FLOAT_EQ(mPanel->GetRotation(), 15.0f);
}

TEST_F(AnimationPlayerTest, RewindClampsSkipsNoChangesAndRebasesARun)
{
    ptr<ZAnimation> animation = Make(2.0f);
    animation->Rewind(3.0f);
    EXPECT_EQ(animation->CurrentTime(), 2.0f);
    mEvents.clear();
    // Already at 2 after the clamp from 3, so nothing changes and no signal fires.
    animation->Rewind(2.0f);
    EXPECT_TRUE(mEvents.empty());
    animation->Rewind(-1.0f);
    EXPECT_EQ(animation->CurrentTime(), 0.0f);
    EXPECT_EQ(mEvents, Events{"time"});

    animation->Play();
    StepTo(*animation, 1.0f);
    // A rewind in a run moves its base: the 0.25 seconds that follow count from 0.5 and give 0.75,
    // where the old base would give 1.25.
    animation->Rewind(0.5f);
    StepTo(*animation, 1.25f);
    EXPECT_FLOAT_EQ(animation->CurrentTime(), 0.75f);
}

TEST_F(AnimationPlayerTest, ZeroDurationEndsAtTheFirstStep)
{
    // Looping and ping-pong otherwise run on without end; with no length to repeat they have to
    // stop like a normal run, with the same four signals.
    for (int type : {0, 1, 2})
    {
        ptr<ZAnimation> animation = Make(0.0f, type);
        mClock.Reset();
        animation->Play();
        StepTo(*animation, 0.5f);
        EXPECT_FALSE(animation->IsActive()) << type;
        EXPECT_EQ(mEvents, (Events{"time", "loop", "pause", "end"})) << type;
    }
    // An animation with neither root nor descriptor has to accept an update and report a duration
    // of 0.
    ZAnimation unbound;
    unbound.UpdateChannels();
    EXPECT_EQ(unbound.Duration(), 0.0f);
}

TEST_F(AnimationPlayerTest, DeletionIsAnnouncedWithoutAReference)
{
    ZAnimation* seen = nullptr;
    NotificationManager::Instance().Subscribe("ZEngine:AnimationDeleting", this, [&](const Any& argument) {
        // The pointer is taken out of the box by a metadata cast and no ptr is made from it, since
        // the object is already on its way out.
        seen = static_cast<ZAnimation*>(argument.GetBox()->CastTo(GetMetaData<ZAnimation>()));
    });
    ZAnimation* raw = nullptr;
    {
        ptr<ZAnimation> animation = Make(1.0f);
        raw = animation.get();
    }
    // The handler refers to a local variable and the manager is shared by the process, so it has
    // to be removed before the test returns.
    NotificationManager::Instance().Unsubscribe("ZEngine:AnimationDeleting", this);
    // Only the addresses are compared; the object behind raw no longer exists.
    EXPECT_EQ(seen, raw);
}
} // namespace
