// The wind area: the vector it hands out, its pacing on the game clock, the debug switch, and the
// one push rule every wind listener uses.
#include "support/MathPrinters.h"

#include "core/ZClock.h"
#include "physics/ZColliderQuad.h"
#include "physics/ZParticle.h"
#include "physics/ZWindController.h"
#include "physics/components/ZComponentWindArea.h"
#include "render/ZEngineStats.h"
#include "scene/ZNode2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
struct RecordingListener : ZWindInterface
{
    void ApplyWind(ZNode2D* area, const vec2& force) override { calls.push_back({ area, force }); }
    std::vector<std::pair<ZNode2D*, vec2>> calls;
};

// A 10 x 10 area whose top-left corner is at (-5, 5), with a listener registered for its life.
struct WindScene
{
    WindScene() : area(new ZColliderQuad()), wind(new ZComponentWindArea())
    {
        ZClock::GetGlobal().Reset();
        area->Setup(vec2(10, 10), vec3(-5, 5, 0));
        area->AddComponent(wind.get());
        ZWindController::Instance()->Add(&listener);
    }
    ~WindScene()
    {
        ZWindController::Instance()->Remove(&listener);
        ZEngineStats::Instance()->DisableWind = false;
        area->Stop();
    }
    // One frame of dt on the game clock.
    void Frame(float dt)
    {
        ZClock::GetGlobal().Advance(dt);
        area->Update(dt);
    }

    ptr<ZColliderQuad> area;
    ptr<ZComponentWindArea> wind;
    RecordingListener listener;
};
} // namespace

TEST(WindArea, HandsOutDirectionTimesForceToEveryListenerOnlyWhilePlaying)
{
    WindScene scene;
    EXPECT_EQ(scene.wind->mCollider, scene.area.get());
    EXPECT_EQ(scene.wind->GetWind(), vec2(0, 0));
    scene.wind->mWindDirection = vec2(2, 0);
    scene.wind->mWindForce = 3.0f;
    // Stopped (the editor): nobody is called.
    scene.Frame(0.1f);
    EXPECT_TRUE(scene.listener.calls.empty());
    scene.area->Start();
    scene.Frame(0.02f);
    ASSERT_EQ(scene.listener.calls.size(), 1u);
    EXPECT_EQ(scene.listener.calls[0].first, scene.area.get());
    EXPECT_EQ(scene.listener.calls[0].second, vec2(6, 0));
    scene.area->Stop();
    scene.Frame(0.1f);
    EXPECT_EQ(scene.listener.calls.size(), 1u);
}

// A listener's push may take other listeners away (a wind-reacting component removed): one destroyed
// before its turn is not pushed, one added meanwhile waits for the next push.
TEST(WindArea, AListenerThatTakesAnotherAwayDuringThePushLeavesOnlyLiveOnesPushed)
{
    struct TakingListener : ZWindInterface
    {
        void ApplyWind(ZNode2D*, const vec2&) override
        {
            ++calls;
            victim.reset();
            if (!added)
            {
                added = std::make_unique<RecordingListener>();
                ZWindController::Instance()->Add(added.get());
            }
        }
        std::unique_ptr<RecordingListener> victim;
        std::unique_ptr<RecordingListener> added;
        int calls = 0;
    };
    WindScene scene;
    scene.wind->mWindDirection = vec2(1, 0);
    scene.wind->mWindForce = 1.0f;
    TakingListener taker;
    taker.victim = std::make_unique<RecordingListener>();
    ZWindController::Instance()->Add(&taker);
    ZWindController::Instance()->Add(taker.victim.get());
    scene.area->Start();
    scene.Frame(0.02f);
    EXPECT_EQ(taker.calls, 1);
    EXPECT_EQ(taker.victim, nullptr);
    ASSERT_NE(taker.added, nullptr);
    EXPECT_TRUE(taker.added->calls.empty());
    EXPECT_EQ(scene.listener.calls.size(), 1u);
    scene.Frame(0.02f);
    EXPECT_EQ(taker.added->calls.size(), 1u);
    ZWindController::Instance()->Remove(&taker);
}

TEST(WindArea, PushesAtMostOncePerFrameAndAtLeastASixtiethApart)
{
    struct Case
    {
        float dt;
        int frames;
        int pushes;
    };
    // 30 frames a second push every frame; 120 a second about every second frame.
    for (const Case& c : { Case{ 1.0f / 30.0f, 10, 10 }, Case{ 1.0f / 120.0f, 12, 6 } })
    {
        WindScene scene;
        scene.wind->mWindForce = 1.0f;
        scene.area->Start();
        for (int i = 0; i < c.frames; ++i)
            scene.Frame(c.dt);
        EXPECT_NEAR(static_cast<int>(scene.listener.calls.size()), c.pushes, 1) << "dt " << c.dt;
    }
}

TEST(WindArea, TheDebugSwitchSilencesEveryAreaAndClearingItPushesAtOnce)
{
    WindScene scene;
    scene.wind->mWindForce = 1.0f;
    scene.area->Start();
    ZEngineStats::Instance()->DisableWind = true;
    for (int i = 0; i < 5; ++i)
        scene.Frame(0.02f);
    EXPECT_TRUE(scene.listener.calls.empty());
    ZEngineStats::Instance()->DisableWind = false;
    scene.Frame(0.001f);
    EXPECT_EQ(scene.listener.calls.size(), 1u);
}

TEST(WindArea, ThePushRule)
{
    WindScene scene;
    // At x = 0 and game time 0 the wind is not turned, only scaled by a factor in [0.5, 1].
    for (int i = 0; i < 20; ++i)
    {
        ZParticle particle(vec2(0, 0), false);
        ASSERT_TRUE(PushParticleByWind(scene.area.get(), vec2(6, 0), particle));
        EXPECT_FLOAT_EQ(particle.mPosition.y, 0.0f);
        EXPECT_GE(particle.mPosition.x, 3.0f);
        EXPECT_LE(particle.mPosition.x, 6.0f);
        // Only the position moves: the push becomes velocity.
        EXPECT_EQ(particle.mPrevPosition, vec2(0, 0));
    }
    // Elsewhere the push swings at most 25 degrees from the wind.
    ZClock::GetGlobal().Advance(0.3f);
    ZParticle swung(vec2(1.2f, 0), false);
    ASSERT_TRUE(PushParticleByWind(scene.area.get(), vec2(6, 0), swung));
    const vec2 d = swung.mPosition - vec2(1.2f, 0);
    EXPECT_GT(d.x, 0.0f);
    EXPECT_LE(std::fabs(d.y / d.x), std::tan(25.0f * 3.1415925f / 180.0f) + 1e-4f);
    EXPECT_GT(std::fabs(d.y), 0.0f);

    // Outside the polygon, a zero wind, and an area that is no collider.
    ZParticle outside(vec2(20, 0), false);
    EXPECT_FALSE(PushParticleByWind(scene.area.get(), vec2(6, 0), outside));
    EXPECT_EQ(outside.mPosition, vec2(20, 0));
    ZParticle still(vec2(0, 0), false);
    EXPECT_TRUE(PushParticleByWind(scene.area.get(), vec2(0, 0), still));
    EXPECT_EQ(still.mPosition, vec2(0, 0));
    ptr<ZNode2D> plain(new ZNode2D());
    ZParticle untouched(vec2(0, 0), false);
    EXPECT_FALSE(PushParticleByWind(plain.get(), vec2(6, 0), untouched));
    EXPECT_FALSE(PushParticleByWind(nullptr, vec2(6, 0), untouched));
    EXPECT_EQ(untouched.mPosition, vec2(0, 0));
}

TEST(WindArea, AnAreaOnAPlainNodeHandsOutNoColliderAndPushesNothing)
{
    ptr<ZNode2D> node(new ZNode2D());
    ptr<ZComponentWindArea> wind(new ZComponentWindArea());
    node->AddComponent(wind.get());
    EXPECT_EQ(wind->mCollider, nullptr);
    RecordingListener listener;
    ZWindController::Instance()->Add(&listener);
    wind->mWindForce = 2.0f;
    node->Start();
    ZClock::GetGlobal().Advance(0.02f);
    node->Update(0.02f);
    ZWindController::Instance()->Remove(&listener);
    node->Stop();
    ASSERT_EQ(listener.calls.size(), 1u);
    ZParticle particle(vec2(0, 0), false);
    EXPECT_FALSE(PushParticleByWind(listener.calls[0].first, listener.calls[0].second, particle));
}
