// Fillable sprites: the fill value and its clamping, the gradient window, drawing only with both
// textures loaded, the threshold seen in pixels, the size from the main texture and the object JSON.
#include "scene/DrawableTestFixture.h"

#include "resources/ZTextureAtlasFrame.h"
#include "scene/ZSpriteFillable.h"

#include <cmath>

namespace
{
class SpriteFillableTest : public DrawableTest
{
protected:
    // A white 4 x 2 picture and a gradient whose red grows by column: 0, 85, 170, 255.
    void PutTextures(const std::string& main, const std::string& gradient)
    {
        PutImage(main, 4, 2, [](int, int) { return RGBA(255, 255, 255); });
        PutImage(gradient, 4, 2, [](int x, int) { return RGBA(uint8_t(85 * x), 0, 0); });
    }

    // Scaled 16 times with its top-left at (64.5, 192.5): image pixel (x, row) covers the frame pixels
    // from (64 + 16x, 192 - 16(row + 1)).
    static void Place(ZSpriteFillable* sprite)
    {
        sprite->SetPosition(vec3(64.5f, 192.5f, 0.0f));
        sprite->SetScale(vec2(16.0f, 16.0f));
        sprite->GetSize();
        sprite->Update(0.0f);
    }

    static uint32_t ImagePixel(int x, int row) { return Pixel(64 + 16 * x + 8, 192 - 16 * row - 8); }

    // Which of the four columns show, drawn afresh at the fill value.
    static std::string ShownColumns(ZSpriteFillable* sprite, float fill)
    {
        gRender.Clear(GL_COLOR_BUFFER_BIT);
        sprite->SetFillValue(fill);
        sprite->Visit();
        gRender.Flush();
        std::string shown;
        for (int x = 0; x < 4; ++x)
            shown += ImagePixel(x, 0) == 0xFFFFFFFFu && ImagePixel(x, 1) == 0xFFFFFFFFu ? '#' : '.';
        return shown;
    }
};
} // namespace

TEST_F(SpriteFillableTest, NewSpriteHasItsDefaultsAndClampsTheFillValue)
{
    ptr<ZSpriteFillable> sprite(new ZSpriteFillable("bar"));
    EXPECT_EQ(sprite->GetName(), "bar");
    EXPECT_FLOAT_EQ(sprite->GetFillValue(), 0.0f);
    EXPECT_FLOAT_EQ(sprite->mMinGradient, 0.001f);
    EXPECT_FLOAT_EQ(sprite->mMaxGradient, 0.99f);
    EXPECT_EQ(sprite->GetMainTex(), "");
    EXPECT_EQ(sprite->GetGradientTex(), "");
    EXPECT_EQ(sprite->GetSize(), vec2(0.0f, 0.0f));

    const struct
    {
        float given, stored;
    } cases[] = { { 1.5f, 1.0f }, { -0.2f, 0.0f }, { 0.37f, 0.37f }, { 1.0f, 1.0f }, { std::nanf(""), 0.0f } };
    for (const auto& c : cases)
    {
        sprite->SetFillValue(c.given);
        EXPECT_FLOAT_EQ(sprite->GetFillValue(), c.stored) << c.given;
    }
    // Animation channels set the value through the reflected property, so they are clamped too.
    Any reflected(sprite.get());
    Any member = reflected.GetMember("FillValue");
    member = Any(2.0f);
    EXPECT_FLOAT_EQ(sprite->GetFillValue(), 1.0f);
}

TEST_F(SpriteFillableTest, FillValueDecidesWhichTexelsShow)
{
    PutTextures("bar/main.png", "bar/gradient.png");
    ptr<ZSpriteFillable> sprite(new ZSpriteFillable());
    sprite->SetMainTex("bar/main.png");
    sprite->SetGradientTex("bar/gradient.png");
    FinishLoads();
    EXPECT_EQ(sprite->mSize, vec2(4.0f, 2.0f)) << "the drawn size follows the load, asked for or not";
    EXPECT_EQ(sprite->GetSize(), vec2(4.0f, 2.0f));
    Place(sprite.get());

    EXPECT_EQ(ShownColumns(sprite.get(), 0.0f), "....");
    EXPECT_EQ(ShownColumns(sprite.get(), 1.0f), "####");
    EXPECT_EQ(ShownColumns(sprite.get(), 0.5f), "##..");
    EXPECT_EQ(ShownColumns(sprite.get(), 0.7f), "###.");
    EXPECT_EQ(Pixel(60, 180), kBlack) << "left of the sprite";
    EXPECT_EQ(Pixel(80, 196), kBlack) << "above the sprite";

    // A narrower window stretches the gradient: 0.34..0.99 puts column 1 at the start.
    sprite->mMinGradient = 0.34f;
    EXPECT_EQ(ShownColumns(sprite.get(), 0.05f), "##..");
}

TEST_F(SpriteFillableTest, DrawsOnlyOnceBothTexturesHaveLoaded)
{
    PutTextures("bar/late_main.png", "bar/late_gradient.png");
    ptr<ZSpriteFillable> sprite(new ZSpriteFillable());
    sprite->SetMainTex("bar/late_main.png");
    FinishLoads();
    Place(sprite.get());
    EXPECT_EQ(ShownColumns(sprite.get(), 1.0f), "....") << "no gradient";

    sprite->SetGradientTex("bar/late_gradient.png");
    EXPECT_EQ(ShownColumns(sprite.get(), 1.0f), "....") << "gradient still loading";
    FinishLoads();
    EXPECT_EQ(ShownColumns(sprite.get(), 1.0f), "####") << "no further call needed";

    // A tint reaches the picture; the renderer's units hold the two textures afterwards.
    sprite->SetColor(ZColor(0.0f, 1.0f, 0.0f, 1.0f));
    sprite->Update(0.0f);
    sprite->Visit();
    gRender.Flush();
    EXPECT_EQ(ImagePixel(0, 0), kGreen);
    EXPECT_EQ(gRender.GetBoundTextureId(0), sprite->GetMainTexture()->GetId());
    EXPECT_EQ(gRender.GetBoundTextureId(1), sprite->GetGradientTexture()->GetId());
}

TEST_F(SpriteFillableTest, MissingFilesDrawNothingAndGiveNoSize)
{
    ztest::CaptureStdout quiet;
    ptr<ZSpriteFillable> sprite(new ZSpriteFillable());
    sprite->SetMainTex("bar/none.png");
    sprite->SetGradientTex("bar/none_either.png");
    FinishLoads();
    EXPECT_EQ(sprite->GetMainTex(), "bar/none.png");
    EXPECT_EQ(sprite->GetSize(), vec2(0.0f, 0.0f));
    Place(sprite.get());
    EXPECT_EQ(ShownColumns(sprite.get(), 1.0f), "....");
}

TEST_F(SpriteFillableTest, ObjectJsonKeepsTheTexturesTheWindowAndTheFill)
{
    PutTextures("bar/json_main.png", "bar/json_gradient.png");
    ptr<ZSpriteFillable> sprite(new ZSpriteFillable());
    sprite->SetMainTex("bar/json_main.png");
    sprite->SetGradientTex("bar/json_gradient.png");
    sprite->mMaxGradient = 0.5f;
    sprite->SetFillValue(0.25f);
    FinishLoads();
    EXPECT_EQ(OwnJsonMembers(sprite.get()),
              (std::vector<std::string>{ "mMinGradient", "mMaxGradient", "MainTex", "GradientTex", "FillValue" }));

    const std::string text = SerializeToJson(MakeObjectValue(sprite.get()));
    Any back = DeserializeFromJson(text);
    auto* read = AnyCast<ZSpriteFillable*>(back);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetMainTex(), "bar/json_main.png");
    EXPECT_EQ(read->GetGradientTex(), "bar/json_gradient.png");
    EXPECT_FLOAT_EQ(read->mMaxGradient, 0.5f);
    EXPECT_FLOAT_EQ(read->GetFillValue(), 0.25f);
    EXPECT_EQ(read->GetSize(), vec2(4.0f, 2.0f)) << "the saved size is the texture's";

    const ZClassMember* fill = sprite->GetMetaData()->FindMember("FillValue");
    ASSERT_NE(fill, nullptr);
    EXPECT_TRUE(fill->HasAttribute("CanBeAnimated"));
    EXPECT_TRUE(fill->HasAttribute("RangeBar"));
}

TEST_F(SpriteFillableTest, AtlasFramePictureWithAWholeGradient)
{
    // The page's left half is the 2 x 2 frame, white; its right half is blue. The gradient is a whole
    // 2 x 2 texture, red 0 on the left and 255 on the right.
    ptr<ZTexture> page = ZTextureManager::Instance().GetTexture(
        PutImage("bar/page.png", 4, 2, [](int x, int) { return x < 2 ? RGBA(255, 255, 255) : RGBA(0, 0, 255); }), 0,
        0);
    PutImage("bar/half_gradient.png", 2, 2, [](int x, int) { return RGBA(uint8_t(255 * x), 0, 0); });
    ZSpriteFrameInfo info;
    info.mFrame = ZRectI(0, 0, 2, 2);
    info.mSourceSize = vec2i(2, 2);
    ZTextureManager::Instance().AddTexture("bar/frame.png",
                                           ptr<ZTexture>(new ZTextureAtlasFrame("bar/frame.png", info, vec2i(4, 2), page)));
    mPaths.push_back("bar/frame.png");
    ptr<ZSpriteFillable> sprite(new ZSpriteFillable());
    sprite->SetMainTex("bar/frame.png");
    sprite->SetGradientTex("bar/half_gradient.png");
    FinishLoads();
    EXPECT_EQ(sprite->GetSize(), vec2(2.0f, 2.0f));
    Place(sprite.get());
    gRender.Clear(GL_COLOR_BUFFER_BIT);
    sprite->SetFillValue(0.5f);
    sprite->Visit();
    gRender.Flush();
    EXPECT_EQ(ImagePixel(0, 0), 0xFFFFFFFFu) << "the frame's picture where the gradient is low";
    EXPECT_EQ(ImagePixel(1, 0), kBlack) << "the gradient runs over its whole texture";
    EXPECT_EQ(ImagePixel(2, 0), kBlack) << "nothing beyond the frame's size";
}
