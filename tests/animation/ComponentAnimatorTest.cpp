// The animator component: its own clock against the physics clock chosen by the body types of its
// subtree, pending play at scene start, the first pose at scene stop, the playback-mode names, and
// rigid bodies that follow their animated nodes.
#include "animation/ZAnimationChannel.h"
#include "animation/ZComponentAnimator.h"
#include "animation/ZInterpolatorLinear.h"
#include "core/ObjectJson.h"
#include "core/ZTypeManager.h"
#include "physics/ZBody.h"
#include "support/PhysicsNodes.h"
#include "support/SlideAnimation.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace physics_nodes;

namespace
{
// Builds a small node tree under one root, hangs an animator playing a ten-unit slide on one of
// its nodes, starts the tree and reads the pose after time has passed. Time arrives by one of two
// routes: Update on the root drives an animator with its own clock, while Play steps the physics
// world and drives a synced one. The choice shows after Start, so bodies, animators and their
// flags have to be in place before it. The world, the type registry and the animation cache are
// reached globally and outlive a single test, so the fixture stops the tree and empties the cache
// afterwards.
class ComponentAnimatorTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ZTypeManager::Instance().ReflectAllTypes(); }

    void SetUp() override
    {
        // Must be in place before AddAnimator runs, because SetFilePath there looks the file up by
        // this path.
        mRoots.content.Put("anims/slide.zan", ztest::SlideAnimationFile());
        World()->SetPaused(true);
    }
    void TearDown() override
    {
        // Stopping comes first, while the animation is still cached; it also runs a second time in
        // the tests that have already stopped the tree.
        mRoot->Stop();
        GetAnimationCache().clear();
    }

    // The node owns the component, so the returned pointer is good only while the animator stays
    // attached.
    ZComponentAnimator* AddAnimator(ZNode2D* node, bool playOnStart = true)
    {
        auto* animator = new ZComponentAnimator();
        animator->SetPlayOnSceneStart(playOnStart);
        node->AddComponent(animator);
        animator->SetFilePath("anims/slide.zan");
        return animator;
    }

    // Declared before mRoot, so it is destroyed after it and the tree is released while the roots
    // still exist.
    ztest::MountedRoots mRoots;
    ptr<ZNode2D> mRoot{new ZNode2D()};
};

TEST_F(ComponentAnimatorTest, OwnClockWithoutANonDynamicBody)
{
    // The last argument makes this crate dynamic, and a dynamic body does not move the animator to
    // the physics clock.
    AddCrate(mRoot.get(), "falling", vec2(2, 2), vec3(50, 50, 0), true);
    ZComponentAnimator* animator = AddAnimator(mRoot.get());
    EXPECT_EQ(animator->GetAnimationName(), "slide");
    ASSERT_TRUE(animator->GetAnimation());
    mRoot->Start();
    EXPECT_FALSE(animator->IsSyncedWithPhysics());
    EXPECT_FALSE(animator->GetAnimation()->IsActive()); // pending until the first advance
    mRoot->Update(0.25f);
    EXPECT_TRUE(animator->GetAnimation()->IsActive());
    EXPECT_FLOAT_EQ(mRoot->GetPosition().x, 0.0f); // the first frame shows time 0
    // The slide covers 10 units per second, so half a second gives 5. The earlier 0.25 only began
    // the pending run; had it counted, x would be 7.5.
    mRoot->Update(0.5f);
    EXPECT_FLOAT_EQ(mRoot->GetPosition().x, 5.0f);
    // Stopping returns to the first pose.
    mRoot->Stop();
    EXPECT_FLOAT_EQ(mRoot->GetPosition().x, 0.0f);
    EXPECT_FALSE(animator->GetAnimation()->IsActive());
}

TEST_F(ComponentAnimatorTest, WithoutPlayOnSceneStartNothingPlaysAndStopLeavesThePose)
{
    ZComponentAnimator* animator = AddAnimator(mRoot.get(), false);
    mRoot->Start();
    mRoot->Update(0.5f);
    EXPECT_FALSE(animator->GetAnimation()->IsActive());
    // An explicit Play is active at once, so the next half second counts in full and x reaches 5,
    // where a pending start would have spent that frame on time 0.
    animator->GetAnimation()->Play();
    mRoot->Update(0.5f);
    EXPECT_FLOAT_EQ(mRoot->GetPosition().x, 5.0f);
    mRoot->Stop();
    // The return to the first pose belongs to animators that play on scene start; this one keeps x
    // = 5.
    EXPECT_FLOAT_EQ(mRoot->GetPosition().x, 5.0f);
}

TEST_F(ComponentAnimatorTest, PhysicsClockWithAStaticBodyAndTheBodyFollows)
{
    ZColliderQuad* platform = AddCrate(mRoot.get(), "platform", vec2(2, 2), vec3(0, 10, 0), false);
    ZComponentAnimator* animator = AddAnimator(platform);
    mRoot->Start();
    ASSERT_TRUE(animator->IsSyncedWithPhysics());
    mRoot->Update(0.5f); // the node tree's own frames do not move it
    EXPECT_FALSE(animator->GetAnimation()->IsActive());
    Play(mRoot.get(), 30); // half a second of physics
    EXPECT_TRUE(animator->GetAnimation()->IsActive());
    // One physics step of 1/60 s moves the slide about 0.17 units, so the tolerance of 0.2 allows
    // for being one step off.
    EXPECT_NEAR(platform->GetPosition().x, 5.0f, 0.2f);
    ZBody* body = RigidBodyOf(platform)->GetBody();
    EXPECT_TRUE(body->mDrivenByAnimation);
    // The platform's position is relative to mRoot while the body's is in world space, so it is
    // converted before the two are compared.
    const vec3 world = mRoot->LocalToWorld(platform->GetPosition());
    EXPECT_NEAR(body->GetPosition().x, world.x, 1e-3f);
    mRoot->Stop();
    EXPECT_FALSE(animator->IsSyncedWithPhysics());
    EXPECT_FALSE(World()->mOnSubStep.HasOwner(animator));
}

TEST_F(ComponentAnimatorTest, APhysicsSyncedAnimatorRemovedByItsOwnEndCallbackIsLetGo)
{
    ZColliderQuad* platform = AddCrate(mRoot.get(), "platform", vec2(2, 2), vec3(0, 10, 0), false);
    ZComponentAnimator* animator = AddAnimator(platform);
    mRoot->Start();
    ASSERT_TRUE(animator->IsSyncedWithPhysics());
    // Keeps the address as a lookup key for the check after the animator has been freed.
    const void* subscriber = animator;
    int ends = 0;
    // The node holds the animator alone: removing it frees it inside the world's sub-step.
    animator->GetAnimation()->mOnEnd.Subscribe(this, [&ends, platform, animator](Any, const ZSignal::Arguments&) {
        ++ends;
        platform->RemoveComponent(animator);
    });
    // 90 steps are 1.5 s, which passes the end of the one-second slide and leaves further
    // sub-steps to run without the animator.
    Play(mRoot.get(), 90);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(platform->GetComponent("Animator"), nullptr);
    EXPECT_FALSE(World()->mOnSubStep.HasOwner(subscriber));
    EXPECT_NEAR(platform->GetPosition().x, 10.0f, 0.2f);
}

// A handler of the run's first end signal gives the animator another file, which lets the running
// animation go: the run's later signals still reach their handlers, and nothing reads it once it went.
TEST_F(ComponentAnimatorTest, AnAnimationLetGoByAHandlerOfItsEndFinishesItsSignals)
{
    ZComponentAnimator* animator = AddAnimator(mRoot.get());
    mRoot->Start();
    ZAnimation* first = animator->GetAnimation();
    std::vector<std::string> heard;
    first->mOnTimeChanged.Subscribe(this, [&](Any, const ZSignal::Arguments&) {
        // The run is already inactive when its last time signal goes out, before the end signal.
        // Clearing first makes the swap happen once and keeps later calls from reading an
        // animation that may be gone.
        if (first && !first->IsActive())
        {
            first = nullptr;
            animator->SetFilePath("anims/slide.zan");
        }
        heard.push_back("time");
    });
    first->mOnEnd.Subscribe(this, [&](Any, const ZSignal::Arguments&) { heard.push_back("end"); });
    mRoot->Update(0.5f);
    mRoot->Update(1.5f);
    EXPECT_EQ(first, nullptr);
    EXPECT_NE(animator->GetAnimation(), nullptr);
    // The first "time" comes from the update that begins the run at time 0, the second from the
    // 1.5 s update that finishes it.
    EXPECT_EQ(heard, (std::vector<std::string>{"time", "time", "end"}));
}

TEST_F(ComponentAnimatorTest, SyncWithPhysicsOffKeepsTheOwnClock)
{
    ZColliderQuad* platform = AddCrate(mRoot.get(), "platform", vec2(2, 2), vec3(0, 10, 0), false);
    ZComponentAnimator* animator = AddAnimator(platform);
    animator->SetSyncWithPhysics(false);
    mRoot->Start();
    EXPECT_FALSE(animator->IsSyncedWithPhysics());
    // The static body is still found below the root, so the own clock above results from the
    // switch and not from a failed search.
    EXPECT_TRUE(ZComponentAnimator::HasNonDynamicRigidBody(mRoot.get()));
    EXPECT_FALSE(ZComponentAnimator::HasNonDynamicRigidBody(nullptr));
}

TEST_F(ComponentAnimatorTest, PlaybackNamesAndMissingFiles)
{
    ZComponentAnimator* animator = AddAnimator(mRoot.get());
    const struct
    {
        const char* set;
        const char* mode;
        int type;
    } cases[] = {{"Loop", "Loop", 2}, {"Bouncy", "Loop", 2}, {"PingPong", "PingPong", 1}, {"Normal", "Normal", 0}};
    for (const auto& c : cases)
    {
        // 5 matches none of the expected types, so a mode that failed to reach the animation would
        // show up. The unknown name "Bouncy" ends as Loop, type 2.
        animator->GetAnimation()->SetPlaybackType(5);
        animator->SetPlaybackMode(c.set);
        EXPECT_EQ(animator->GetPlaybackMode(), c.mode) << c.set;
        EXPECT_EQ(animator->GetAnimation()->GetPlaybackType(), c.type) << c.set;
    }
    animator->SetPlaybackDirection("Backward");
    EXPECT_EQ(animator->GetPlaybackDirection(), "Backward");
    ZAnimation* before = animator->GetAnimation();
    animator->SetFilePath("anims/missing.zan");
    // A failed load keeps the previous animation but clears the reported name, so the name cannot
    // tell whether an animation is present.
    EXPECT_EQ(animator->GetAnimation(), before);
    EXPECT_EQ(animator->GetAnimationName(), "");
}
} // namespace
