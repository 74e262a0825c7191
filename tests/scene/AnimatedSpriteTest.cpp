// Animated sprites: the frame table of a sheet, timing, looping and its end, play, pause, stop and
// rewind, a paused node, the frame rate set to 0, the sheet loading in the background, the frame drawn
// in pixels, picking by rectangle and the object JSON.
#include "scene/DrawableTestFixture.h"

#include "scene/ZAnimatedSprite2D.h"

#include <cmath>
#include <limits>

namespace
{
// The eight frames' colours of the 256 x 128 sheet, row by row from the top.
const uint32_t kFrameColors[8] = { 0xFF0000FFu, 0x00FF00FFu, 0x0000FFFFu, 0xFFFFFFFFu,
                                   0xFFFF00FFu, 0x00FFFFFFu, 0xFF00FFFFu, 0x808080FFu };

class AnimatedSpriteTest : public DrawableTest
{
protected:
    // Frame k of 64 x 64 pixels at column k % 4, row k / 4, filled with kFrameColors[k].
    std::string PutSheet(const std::string& path)
    {
        return PutImage(path, 256, 128, [](int x, int row) {
            const uint32_t c = kFrameColors[(row / 64) * 4 + x / 64];
            return RGBA(uint8_t(c >> 24), uint8_t(c >> 16), uint8_t(c >> 8));
        });
    }

    // 10 frames requested of 64 x 64 at 10 frames per second, the sheet loaded, frames built.
    ptr<ZAnimatedSprite2D> MakePlayer(bool loop = true)
    {
        ptr<ZAnimatedSprite2D> sprite(new ZAnimatedSprite2D());
        sprite->SetFrameSize(vec2(64.0f, 64.0f));
        sprite->SetFrameCount(10);
        sprite->SetFPS(10);
        sprite->SetLoop(loop);
        sprite->SetTextureSync(PutSheet("anim/sheet" + std::to_string(mPaths.size()) + ".png"));
        sprite->Update(0.0f);
        return sprite;
    }

    static void ExpectRect(const ZRectF& r, float u0, float v0, float u1, float v1, int k)
    {
        EXPECT_FLOAT_EQ(r.mPosition.x, u0) << "frame " << k;
        EXPECT_FLOAT_EQ(r.mPosition.y, v0) << "frame " << k;
        EXPECT_FLOAT_EQ(r.mSize.x, u1) << "frame " << k;
        EXPECT_FLOAT_EQ(r.mSize.y, v1) << "frame " << k;
    }
};
} // namespace

TEST_F(AnimatedSpriteTest, SheetGivesTheFramesThatFitRowByRowFromTheTop)
{
    ptr<ZAnimatedSprite2D> sprite = MakePlayer();
    EXPECT_EQ(sprite->GetRealFrameCount(), 8);
    EXPECT_EQ(sprite->GetFrameCount(), 10);
    ASSERT_EQ(sprite->GetFrames().size(), 8u);
    ExpectRect(sprite->GetFrames()[0], 0.0f, 0.5f, 0.25f, 1.0f, 0);
    ExpectRect(sprite->GetFrames()[3], 0.75f, 0.5f, 1.0f, 1.0f, 3);
    ExpectRect(sprite->GetFrames()[5], 0.25f, 0.0f, 0.5f, 0.5f, 5);
    EXPECT_FLOAT_EQ(sprite->GetDuration(), 0.8f);
    // The node is the frame's size whatever the sheet's, with its quad below the origin.
    EXPECT_EQ(sprite->GetSize(), vec2(64.0f, 64.0f));
    EXPECT_EQ(sprite->mBoundingBox.mMin, vec2(0.0f, -64.0f));
    EXPECT_EQ(sprite->mBoundingBox.mMax, vec2(64.0f, 0.0f));

    sprite->SetFrameCount(3);
    sprite->Update(0.0f);
    EXPECT_EQ(sprite->GetRealFrameCount(), 3);
    ExpectRect(sprite->GetFrames()[2], 0.5f, 0.5f, 0.75f, 1.0f, 2);

    // Frames wider than the sheet, or without width, give none.
    for (const vec2& size : { vec2(300.0f, 64.0f), vec2(0.0f, 64.0f), vec2(-5.0f, 64.0f) })
    {
        sprite->SetFrameSize(size);
        sprite->Update(0.0f);
        EXPECT_EQ(sprite->GetRealFrameCount(), 0) << size.x;
        EXPECT_EQ(sprite->GetCurrentFrame(), 0) << size.x;
    }
    EXPECT_EQ(sprite->GetFrameSize(), vec2(0.0f, 64.0f)) << "negative sizes are stored as 0";
}

// Frames smaller than a pixel of the 256 x 128 sheet count as one pixel: the sheet holds at most one
// frame per pixel, and sizes that would give columns beyond any integer give that many.
TEST_F(AnimatedSpriteTest, SubPixelFramesAreBoundByTheSheetsPixels)
{
    ptr<ZAnimatedSprite2D> sprite = MakePlayer();
    struct Case
    {
        vec2 size;
        int count;
        int real;
    };
    const Case cases[] = {
        { vec2(1e-8f, 128.0f), 10, 10 },
        { vec2(1e-8f, 128.0f), 1000, 256 },
        { vec2(0.001f, 0.001f), 2147483647, 256 * 128 },
        { vec2(1e-30f, 1e-30f), 2147483647, 256 * 128 },
        { vec2(0.5f, 64.0f), 2147483647, 256 * 2 },
    };
    for (const Case& c : cases)
    {
        sprite->SetFrameSize(c.size);
        sprite->SetFrameCount(c.count);
        sprite->Update(0.0f);
        EXPECT_EQ(sprite->GetRealFrameCount(), c.real) << c.size.x;
        EXPECT_EQ(sprite->GetFrames().size(), size_t(c.real)) << c.size.x;
        EXPECT_LT(sprite->GetCurrentFrame(), c.real) << c.size.x;
    }
}

TEST_F(AnimatedSpriteTest, TimeSelectsTheFrameAndLoopsOrStops)
{
    ptr<ZAnimatedSprite2D> looping = MakePlayer(true);
    for (float dt : { 0.1f, 0.1f, 0.15f })
        looping->Update(dt);
    EXPECT_EQ(looping->GetCurrentFrame(), 3) << "0.35 s";
    looping->Rewind(0.75f);
    looping->Update(0.1f);
    EXPECT_NEAR(looping->GetTime(), 0.05f, 1e-5f);
    EXPECT_EQ(looping->GetCurrentFrame(), 0) << "wrapped";
    EXPECT_TRUE(looping->IsActive());

    ptr<ZAnimatedSprite2D> once = MakePlayer(false);
    once->Rewind(0.75f);
    once->Update(0.1f);
    EXPECT_EQ(once->GetCurrentFrame(), 7);
    EXPECT_FLOAT_EQ(once->GetTime(), 0.8f);
    EXPECT_FALSE(once->IsActive());
    once->Update(0.1f);
    EXPECT_EQ(once->GetCurrentFrame(), 7) << "stays on the last frame";
}

// A step longer than the animation, as a script may give, wraps into it; a step back before the start
// or one that is not a number starts it again. The frame stays one of the eight.
TEST_F(AnimatedSpriteTest, LongOddStepsOfALoopWrapIntoTheAnimation)
{
    struct Case
    {
        float dt;
        int frame;
    };
    const Case cases[] = {
        { 8.35f, 3 },
        { 1e12f, -1 },
        { std::numeric_limits<float>::infinity(), 0 },
        { std::numeric_limits<float>::quiet_NaN(), 0 },
        { -5.0f, 0 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.dt);
        ptr<ZAnimatedSprite2D> sprite = MakePlayer();
        sprite->Update(c.dt);
        EXPECT_TRUE(sprite->IsActive());
        EXPECT_GE(sprite->GetTime(), 0.0f);
        EXPECT_LE(sprite->GetTime(), 0.8f);
        EXPECT_GE(sprite->GetCurrentFrame(), 0);
        EXPECT_LT(sprite->GetCurrentFrame(), 8);
        if (c.frame >= 0)
        {
            EXPECT_EQ(sprite->GetCurrentFrame(), c.frame);
        }
        // And plays on from there.
        const float time = sprite->GetTime();
        sprite->Update(0.1f);
        const float next = time + 0.1f > 0.8f ? time + 0.1f - 0.8f : time + 0.1f;
        EXPECT_NEAR(sprite->GetTime(), next, 1e-4f);
        EXPECT_EQ(sprite->GetCurrentFrame(), static_cast<int>(std::floor(next * 10.0f)) % 8);
    }
}

TEST_F(AnimatedSpriteTest, RewindPlayPauseStopAndActive)
{
    ptr<ZAnimatedSprite2D> sprite = MakePlayer();
    const struct
    {
        float time;
        int frame;
        float stored;
    } rewinds[] = { { 0.35f, 3, 0.35f }, { 0.75f, 7, 0.75f }, { -1.0f, 0, 0.0f }, { 5.0f, 0, 0.8f },
                    { std::nanf(""), 0, 0.0f } };
    for (const auto& r : rewinds)
    {
        sprite->Rewind(r.time);
        EXPECT_EQ(sprite->GetCurrentFrame(), r.frame) << r.time;
        EXPECT_FLOAT_EQ(sprite->GetTime(), r.stored) << r.time;
        EXPECT_TRUE(sprite->IsActive()) << "rewinding keeps the playing state";
    }

    sprite->Rewind(0.2f);
    sprite->Pause();
    sprite->Update(0.3f);
    EXPECT_EQ(sprite->GetCurrentFrame(), 2) << "paused";
    sprite->Play();
    sprite->Update(0.15f);
    EXPECT_EQ(sprite->GetCurrentFrame(), 3) << "continues where it paused";

    sprite->StopPlayback();
    EXPECT_FALSE(sprite->IsActive());
    EXPECT_EQ(sprite->GetCurrentFrame(), 0);
    EXPECT_FLOAT_EQ(sprite->GetTime(), 0.0f);

    sprite->Rewind(0.5f);
    sprite->SetActive(true);
    EXPECT_TRUE(sprite->IsActive());
    EXPECT_EQ(sprite->GetCurrentFrame(), 0) << "Active restarts";
    sprite->SetActive(false);
    EXPECT_FALSE(sprite->IsActive());
}

TEST_F(AnimatedSpriteTest, PausedNodeNeitherAdvancesNorAppliesAndRateZeroHolds)
{
    ptr<ZAnimatedSprite2D> sprite = MakePlayer();
    sprite->Update(0.25f);
    const vec2 uv = sprite->GetMesh().GetVertex(0)->mTexCoord;
    sprite->OnPause();
    ASSERT_TRUE(sprite->IsPaused());
    sprite->Rewind(0.55f);
    sprite->Update(0.1f);
    EXPECT_FLOAT_EQ(sprite->GetTime(), 0.55f);
    EXPECT_EQ(sprite->GetMesh().GetVertex(0)->mTexCoord, uv) << "the frame is not applied";
    sprite->OnResume();
    sprite->Update(0.0f);
    EXPECT_EQ(sprite->GetMesh().GetVertex(0)->mTexCoord, vec2(0.25f, 0.0f)) << "frame 5";

    sprite->SetFPS(0);
    sprite->Update(0.1f);
    EXPECT_FLOAT_EQ(sprite->GetDuration(), 0.0f);
    EXPECT_EQ(sprite->GetCurrentFrame(), 0);
    sprite->Update(0.3f);
    EXPECT_EQ(sprite->GetCurrentFrame(), 0) << "no longer advances";
}

TEST_F(AnimatedSpriteTest, SheetLoadingInTheBackgroundGivesFramesWhenDone)
{
    ptr<ZAnimatedSprite2D> sprite(new ZAnimatedSprite2D());
    sprite->SetFrameSize(vec2(64.0f, 64.0f));
    sprite->SetFrameCount(8);
    sprite->SetFPS(10);
    sprite->SetTexture(PutSheet("anim/async.png"));
    sprite->Update(0.0f);
    EXPECT_EQ(sprite->GetRealFrameCount(), 0);
    EXPECT_EQ(sprite->GetSize(), vec2(64.0f, 64.0f)) << "the texture does not size the node";
    FinishLoads();
    sprite->Update(0.0f);
    EXPECT_EQ(sprite->GetRealFrameCount(), 8);

    // A playing sprite that takes a sheet still loading keeps its frames and its time until the sheet
    // arrives; then the new sheet's frames (a 128 x 64 sheet holds two) replace them.
    sprite->SetActive(true);
    sprite->SetTexture(PutImage("anim/next.png", 128, 64, [](int, int) { return RGBA(1, 2, 3); }));
    sprite->Update(0.35f);
    EXPECT_EQ(sprite->GetFrames().size(), 8u);
    EXPECT_EQ(sprite->GetCurrentFrame(), 3);
    EXPECT_NEAR(sprite->GetTime(), 0.35f, 1e-6f);
    FinishLoads();
    sprite->Update(0.0f);
    EXPECT_EQ(sprite->GetRealFrameCount(), 2);
    EXPECT_EQ(sprite->GetCurrentFrame(), 1);

    ztest::CaptureStdout quiet;
    sprite->SetTextureSync("anim/missing.png");
    sprite->Update(0.0f);
    quiet.Finish();
    EXPECT_EQ(sprite->GetRealFrameCount(), 2) << "a failed sheet builds nothing";
    EXPECT_TRUE(sprite->GetFrames().empty());
}

TEST_F(AnimatedSpriteTest, CurrentFrameIsDrawn)
{
    ptr<ZAnimatedSprite2D> sprite = MakePlayer();
    sprite->SetPosition(vec3(64.0f, 192.0f, 0.0f));
    for (int frame : { 0, 3, 5, 7 })
    {
        sprite->Rewind(frame * 0.1f + 0.05f);
        sprite->Update(0.0f);
        gRender.Clear(GL_COLOR_BUFFER_BIT);
        sprite->Visit();
        gRender.Flush();
        EXPECT_EQ(Pixel(96, 160), kFrameColors[frame]) << "frame " << frame;
        EXPECT_EQ(Pixel(96, 196), kBlack) << "above the 64 x 64 quad";
        EXPECT_EQ(Pixel(132, 160), kBlack) << "right of the quad";
    }
}

TEST_F(AnimatedSpriteTest, PicksByTheNodeRectangle)
{
    // A sheet transparent everywhere still picks by the rectangle.
    ptr<ZAnimatedSprite2D> sprite(new ZAnimatedSprite2D());
    sprite->SetFrameSize(vec2(10.0f, 10.0f));
    sprite->SetTextureSync(PutImage("anim/clear.png", 20, 20, [](int, int) { return RGBA(0, 0, 0, 0); }));
    sprite->Update(0.0f);
    EXPECT_EQ(sprite->PickNode(vec2(5.0f, -5.0f), false), sprite.get());
    EXPECT_EQ(sprite->PickNode(vec2(15.0f, -5.0f), false), nullptr);
    std::vector<ZNode2D::RayHit> hits;
    EXPECT_EQ(sprite->PickNodesByRay(vec3(5.0f, -5.0f, 10.0f), vec3(5.0f, -5.0f, -10.0f), hits, false, 0),
              sprite.get());
}

TEST_F(AnimatedSpriteTest, ObjectJsonStartsTheStoredAnimationFromItsFirstFrame)
{
    ptr<ZAnimatedSprite2D> sprite = MakePlayer(false);
    sprite->Rewind(0.4f);
    EXPECT_EQ(OwnJsonMembers(sprite.get()),
              (std::vector<std::string>{ "Texture", "FrameSize", "FrameCount", "FPS", "Loop", "Active" }));
    Any back = DeserializeFromJson(SerializeToJson(MakeObjectValue(sprite.get())));
    auto* read = AnyCast<ZAnimatedSprite2D*>(back);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetFrameSize(), vec2(64.0f, 64.0f));
    EXPECT_EQ(read->GetSize(), vec2(64.0f, 64.0f));
    EXPECT_EQ(read->GetFrameCount(), 10);
    EXPECT_EQ(read->GetFPS(), 10);
    EXPECT_FALSE(read->IsLoop());
    EXPECT_TRUE(read->IsActive());
    read->Update(0.0f);
    EXPECT_EQ(read->GetRealFrameCount(), 8);
    EXPECT_EQ(read->GetCurrentFrame(), 0);
}

TEST_F(AnimatedSpriteTest, TheScenesStopLeavesPlaybackAlone)
{
    ptr<ZNode2D> root(new ZNode2D());
    ptr<ZAnimatedSprite2D> sprite = MakePlayer();
    root->AttachChild(sprite.get());
    root->Start();
    ASSERT_TRUE(sprite->IsStarted());
    root->Stop();
    EXPECT_FALSE(sprite->IsStarted()) << "the node's own stop ran";
    EXPECT_TRUE(sprite->IsActive()) << "the frame strip still plays, as authored";
}
