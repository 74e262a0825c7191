// The laser: a trace of at most mMaxReflections + 1 casts over the colliders with the node's tag,
// mirrored at each hit, and the script's "OnRayCast" after every trace, even one without casts.
#include "game/ZComponentLaser.h"
#include "physics/ZColliderQuad.h"
#include "scene/ZNode2D.h"
#include "script/ZComponentScript.h"
#include "support/CaptureOutput.h"
#include "support/LuaTest.h"
#include "support/MathPrinters.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
// The node with the laser and the walls are children of one root, and the untouched beam starts at
// the origin and runs along +x. Tests change walls or settings, then call UpdateLaserPoints by
// hand and read Points and Infos, which hold one entry per cast at the same index.
class LaserTest : public ztest::LuaTest
{
protected:
    void SetUp() override
    {
        // The counter must exist before a script's OnRayCast adds to it, since adding to nil would
        // be an error.
        Run("casts = 0");
        mRoot = new ZNode2D();
        mNode = new ZNode2D();
        mRoot->AttachChild(mNode.get());
        mLaser = new ZComponentLaser();
        mNode->AddComponent(mLaser);
    }
    void TearDown() override
    {
        mNode.reset();
        mRoot.reset();
        Run("casts = nil");
    }
    // A 1-wide wall whose left or right face is at x, 20 high around y = 0.
    ZColliderQuad* AddWall(float left, int tag = -1)
    {
        auto* quad = new ZColliderQuad();
        mRoot->AttachChild(quad);
        // The position is the wall's top left corner: 5 gives a wall from x = 5 to 6, -6 one from
        // -6 to -5, both from y = 10 down to -10. The default tag of -1 matches a node whose tag
        // was never set.
        quad->Setup(vec2(1.0f, 20.0f), vec3(left, 10.0f, 0.0f));
        quad->SetTag(tag);
        return quad;
    }
    void AttachScript(const std::string& text)
    {
        mRoots.content.Put("scripts/beam.lua", text);
        ptr<ZComponentScript> script(new ZComponentScript());
        script->SetScript("scripts/beam.lua");
        mNode->AddComponent(script.get());
    }

    ztest::MountedRoots mRoots;
    ptr<ZNode2D> mRoot;
    ptr<ZNode2D> mNode;
    // A plain pointer: the node holds the component, so it may be used only while mNode is alive.
    ZComponentLaser* mLaser = nullptr;
};
} // namespace

TEST_F(LaserTest, CastsOnceMoreThanItsReflectionsAndBouncesHeadOnBetweenMirrors)
{
    AddWall(5.0f);   // face at x = 5
    AddWall(-6.0f);  // face at x = -5
    struct Case
    {
        int reflections;
        std::vector<vec2> points;
    } cases[] = {
        { 0, { vec2(5.0f, 0.0f) } },
        { 1, { vec2(5.0f, 0.0f), vec2(-5.0f, 0.0f) } },
        { 3, { vec2(5.0f, 0.0f), vec2(-5.0f, 0.0f), vec2(5.0f, 0.0f), vec2(-5.0f, 0.0f) } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.reflections);
        mLaser->SetMaxReflections(c.reflections);
        // The same laser serves all cases, so each trace must start from empty lists: the sizes
        // are 1, 2 and 4, not running totals.
        mLaser->UpdateLaserPoints();
        ASSERT_EQ(mLaser->Infos.size(), c.points.size());
        ASSERT_EQ(mLaser->Points.size(), c.points.size());
        for (size_t i = 0; i < c.points.size(); ++i)
        {
            EXPECT_NEAR(mLaser->Points[i].x, c.points[i].x, 1e-4f) << i;
            EXPECT_NEAR(mLaser->Points[i].y, c.points[i].y, 1e-4f) << i;
            EXPECT_FALSE(mLaser->Infos[i].IsNull);
            EXPECT_NE(mLaser->Infos[i].Collider.Get(), nullptr);
        }
    }
}

// A beam trapped between mirrors with a count past the bound (the largest int) ends after the bound's
// reflections, and the setter says so once.
TEST_F(LaserTest, ABeamTrappedBetweenMirrorsStopsAtTheReflectionBound)
{
    AddWall(5.0f);
    AddWall(-6.0f);
    ztest::CaptureStdout capture;
    // The setter keeps the number as given, as the getter shows below; the bound applies to the
    // trace. Only this call is captured, so the printed text must be the one message.
    mLaser->SetMaxReflections(2147483647);
    EXPECT_EQ(capture.Finish(),
              "[ERR] ZComponentLaser: 2147483647 reflections asked for; the beam stops after 256\n");
    EXPECT_EQ(mLaser->GetMaxReflections(), 2147483647);
    mLaser->UpdateLaserPoints();
    ASSERT_EQ(mLaser->Points.size(), size_t(ZComponentLaser::kReflectionBound) + 1);
    // 256 reflections make 257 casts. Those with an even index end at x = 5 and the odd ones at
    // -5, so the last, index 256, ends at 5. The tolerance is wider than elsewhere because
    // rounding can add up over so many bounces.
    EXPECT_NEAR(mLaser->Points.back().x, 5.0f, 1e-3f);
    EXPECT_FALSE(mLaser->Infos.back().IsNull);
}

TEST_F(LaserTest, AMissEndsAtFullReachAndOtherTagsAreSeenThrough)
{
    AddWall(5.0f, 7);
    // Three reflections are allowed, yet one point comes out: a miss has no surface to mirror at,
    // so it is recorded at full reach and ends the trace.
    mLaser->SetMaxReflections(3);
    mLaser->mMaxReflectionLength = 40.0f;
    mLaser->UpdateLaserPoints();
    ASSERT_EQ(mLaser->Points.size(), 1u);
    EXPECT_TRUE(mLaser->Infos[0].IsNull);
    EXPECT_NEAR(mLaser->Points[0].x, 40.0f, 1e-4f);
    // The same tag on the laser's node makes the wall visible.
    mNode->SetTag(7);
    mLaser->UpdateLaserPoints();
    EXPECT_NEAR(mLaser->Points[0].x, 5.0f, 1e-4f);
}

TEST_F(LaserTest, TheBeamTurnsWithTheNodeAndWithItsOwnRotation)
{
    // Without walls the only point is the beam's direction times this length, so it shows the
    // direction directly: 90 degrees turns (10, 0) into (0, 10).
    mLaser->mMaxReflectionLength = 10.0f;
    mLaser->SetRotation(90.0f);
    mLaser->UpdateLaserPoints();
    ASSERT_EQ(mLaser->Points.size(), 1u);
    EXPECT_NEAR(mLaser->Points[0].x, 0.0f, 1e-4f);
    EXPECT_NEAR(mLaser->Points[0].y, 10.0f, 1e-4f);
    mLaser->SetRotation(0.0f);
    mNode->SetScaleXY(-1.0f, 1.0f); // a mirrored node mirrors the beam
    // The matrix is brought up to date before tracing, so that the beam meets the new scale.
    mNode->UpdateMatrixIfNeeded();
    mLaser->UpdateLaserPoints();
    EXPECT_NEAR(mLaser->Points[0].x, -10.0f, 1e-4f);
}

TEST_F(LaserTest, OnRayCastFollowsEveryTraceWhileTheLaserIsActive)
{
    // The count is written through _G so that it lands in the globals, where the test reads it.
    AttachScript("function OnRayCast() _G.casts = casts + 1 end");
    AddWall(5.0f);
    // -1 reflections means -1 + 1 = 0 casts: both lists stay empty, but the script is still called
    // once.
    mLaser->SetMaxReflections(-1);
    mLaser->UpdateLaserPoints();
    EXPECT_TRUE(mLaser->Points.empty());
    EXPECT_TRUE(mLaser->Infos.empty());
    EXPECT_EQ(Global<int>("casts"), 1);
    mLaser->SetActive(false);
    mLaser->UpdateLaserPoints();
    EXPECT_EQ(Global<int>("casts"), 1);
    // Disabling clears the beam at once.
    mLaser->SetActive(true);
    mLaser->SetMaxReflections(0);
    mLaser->UpdateLaserPoints();
    EXPECT_EQ(mLaser->Points.size(), 1u);
    mLaser->SetEnabled(false);
    EXPECT_TRUE(mLaser->Points.empty());
    // The two calls are the trace without casts and the one with a single cast. Neither the update
    // while inactive nor the disabling added one.
    EXPECT_EQ(Global<int>("casts"), 2);
}

TEST_F(LaserTest, AnErrorInOnRayCastIsReportedAndTheTraceKept)
{
    AttachScript("function OnRayCast() error('beam broke') end");
    AddWall(5.0f);
    ztest::CaptureStdout capture;
    mLaser->UpdateLaserPoints();
    const std::string printed = capture.Finish();
    EXPECT_NE(printed.find("LUA ERROR: "), std::string::npos) << printed;
    EXPECT_NE(printed.find("beam broke"), std::string::npos) << printed;
    // The points are stored before the script is called, so its error cannot undo them. One point
    // also shows that a new laser makes a single cast: a reflection off the wall would have added
    // a second point.
    EXPECT_EQ(mLaser->Points.size(), 1u);
}
