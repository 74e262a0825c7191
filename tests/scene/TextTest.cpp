// Bitmap text nodes: defaults, the size measured from the text, a font the cache lacks, the stored
// state read back from object JSON, and glyph quads drawn into the headless frame.
#include "scene/DrawableTestFixture.h"

#include "resources/ZResourceManager.h"
#include "scene/ZBitmapFont.h"
#include "scene/ZBitmapFontCache.h"
#include "scene/ZText.h"
#include "support/CaptureOutput.h"
#include "support/DemoLevel.h"

#include <string>
#include <vector>

namespace
{
constexpr uint32_t kRedPixel = 0xFF0000FFu;

// Size 2: glyph 'A' is 4 x 2 units and samples the left half of a 4 x 2 white page, 'B' is 2 x 2
// and samples its right half, which is transparent. Blank advance 1, line height 3; "A" kerns +1
// before "B".
const char* const kFont = "page text.png\r\n"
                          "info size 2px\r\n"
                          "65\t0\t0\t4\t2\t0\t0\t1\t3\t0\t0\t0\t0\t0.5\t1\t0\t0\r\n"
                          "66\t0\t0\t2\t2\t0\t1\t1\t3\t0\t0\t0.5\t0\t1\t1\t0\t0\r\n"
                          "32\t0\t0\t0\t0\t0\t0\t1\t3\t0\t0\t0\t0\t0\t0\t0\t0\r\n"
                          "kerning pairs:\r\n"
                          "65\t66\t1\r\n";

class TextTest : public DrawableTest
{
protected:
    void SetUp() override
    {
        DrawableTest::SetUp();
        if (IsSkipped())
            return;
        PutImage("fonts/text.png", 4, 2, [](int x, int) { return x < 2 ? 0xFFFFFFFFu : 0u; });
        mRoots.content.Put("fonts/text.fnt", kFont);
        ztest::CaptureStdout quiet;
        ZBitmapFontCache::LoadFont("TextTestFont", "fonts/text.fnt");
        FinishLoads();
    }
};
} // namespace

TEST_F(TextTest, NewTextIsBlackAndMeasuresFromItsFont)
{
    ptr<ZText> text(new ZText("score"));
    EXPECT_EQ(text->GetName(), "score");
    EXPECT_EQ(text->GetText(), "text");
    EXPECT_EQ(text->GetWideText(), L"text");
    EXPECT_EQ(text->GetColor(), ZColor(0, 0, 0, 1));
    EXPECT_FLOAT_EQ(text->GetFontSize(), 10.0f);
    EXPECT_EQ(text->GetFont(), ZBitmapFontCache::GetFont("TavikBigFont"));

    text->SetFont("TextTestFont");
    ASSERT_NE(text->GetFont(), nullptr);
    text->SetFontSize(4);
    text->SetText("A B\nAB");
    // Scale 2: "A B" = 8 + 2 + 4 and "AB" = 8 + 2 (the pair) + 4: both 14; two lines of 6.
    EXPECT_EQ(text->GetSize(), vec2(14, 12));
    EXPECT_EQ(text->mSize, vec2(14, 12)) << "written into the node";
    text->SetKerning(1);
    text->mLineOffset = 5;
    // One step after each glyph but the line's last; the line offset once.
    EXPECT_EQ(text->GetSize(), vec2(15, 17)) << "spacing and line offset stay unscaled";

    text->SetFont("NoSuchFont");
    EXPECT_EQ(text->GetFont(), nullptr);
    EXPECT_EQ(text->GetSize(), vec2(0, 0));
    text->Visit();
    gRender.Flush();
    EXPECT_EQ(Pixel(0, 255), kBlack) << "draws nothing";
}

TEST_F(TextTest, StoredTextReadsBackWithTheDefaultFont)
{
    ptr<ZText> text(new ZText());
    text->SetFont("TextTestFont");
    text->SetText("\xC3\xA9t\xC3\xA9");
    text->SetFontSize(32);
    text->SetKerning(2);
    text->mLineOffset = 3;
    Any read = DeserializeFromJson(SerializeToJson(Any(text.get())));
    auto* back = AnyCast<ZText*>(read);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetText(), "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(back->GetWideText(), L"\u00e9t\u00e9");
    EXPECT_FLOAT_EQ(back->GetFontSize(), 32.0f);
    EXPECT_FLOAT_EQ(back->GetKerning(), 2.0f);
    EXPECT_FLOAT_EQ(back->mLineOffset, 3.0f);
    EXPECT_EQ(back->GetFont(), ZBitmapFontCache::GetFont("TavikBigFont"));
}

TEST_F(TextTest, GlyphQuadsHangBelowTheOrigin)
{
    ptr<ZText> text(new ZText());
    text->SetFont("TextTestFont");
    text->SetColor(ZColor(1, 0, 0, 1));
    // Scale 16: "A" spans x 64..128 and y 192 down to 160; "B" after the kerning pair starts at
    // 128 + 16, is 32 wide, 16 lower and samples the transparent half.
    text->SetFontSize(32);
    text->SetText("AB");
    text->SetPosition(vec3(64, 192, 0));
    text->Update(0);
    text->Visit();
    gRender.Flush();
    EXPECT_EQ(Pixel(80, 176), kRedPixel);
    EXPECT_EQ(Pixel(110, 166), kRedPixel);
    EXPECT_EQ(Pixel(96, 196), kBlack) << "nothing above the origin";
    EXPECT_EQ(Pixel(60, 176), kBlack);
    EXPECT_EQ(Pixel(136, 176), kBlack) << "the kerning gap";
    EXPECT_EQ(Pixel(160, 150), kBlack) << "B samples transparent texels";
}

// The demo's HUD text, in the bitmap font the build renders from the free font.
TEST(DemoBitmapFont, HudTextDrawsInTheGeneratedFont)
{
    ztest::HeadlessGL::MountContent();
    ZTypeManager::Instance().ReflectAllTypes();
    {
        ztest::CaptureStdout quiet;
        ZBitmapFontCache::LoadFont("TavikBigFont", "fonts/TavikBigFont.fnt");
        ZResourceManager::Instance().WaitUntilIdle();
        ZResourceManager::Instance().Update();
    }
    ZBitmapFont* font = ZBitmapFontCache::GetFont("TavikBigFont");
    ASSERT_NE(font, nullptr);
    EXPECT_FLOAT_EQ(font->GetSize(), 48.0f);
    ASSERT_NE(font->GetTexture(), nullptr);
    EXPECT_TRUE(font->GetTexture()->IsLoaded());
    EXPECT_GE(font->GetGlyphs().size(), 96u) << "printable ASCII and the line feed";

    Any loaded = ztest::LoadDemoLevel();
    auto* root = AnyCast<ZNode2D*>(loaded);
    ASSERT_NE(root, nullptr);
    std::vector<ZNode2D*> texts = root->FindNodes([](ZNode2D* n) { return dynamic_cast<ZText*>(n) != nullptr; });
    ASSERT_EQ(texts.size(), 1u);
    auto* hud = static_cast<ZText*>(texts[0]);
    EXPECT_EQ(hud->GetFont(), font);
    const vec2 size = hud->GetSize();
    EXPECT_GT(size.x, 100.0f);
    EXPECT_NEAR(size.y, 36.0f * 56.0f / 48.0f, 1.0f) << "one line of the font's line height";
}

TEST_F(TextTest, GeneratedFontDrawsLegibleInk)
{
    ztest::HeadlessGL::MountContent();
    {
        ztest::CaptureStdout quiet;
        ZBitmapFontCache::LoadFont("TavikBigFont", "fonts/TavikBigFont.fnt");
        ZResourceManager::Instance().WaitUntilIdle();
        ZResourceManager::Instance().Update();
    }
    ptr<ZText> text(new ZText());
    ASSERT_NE(text->GetFont(), nullptr);
    text->SetColor(ZColor(1, 1, 1, 1));
    text->SetFontSize(48);
    text->SetText("Il");
    text->SetPosition(vec3(20, 200, 0));
    text->Update(0);
    text->Visit();
    gRender.Flush();
    const vec2 size = text->GetSize();
    // Count lit pixels inside the measured box and outside it.
    int inside = 0, outside = 0;
    for (int y = 0; y < 256; ++y)
    {
        for (int x = 0; x < 256; ++x)
        {
            if ((Pixel(x, y) >> 24) < 128)
                continue;
            const bool in = x >= 20 && x < 20 + size.x && y <= 200 && y > 200 - size.y;
            ++(in ? inside : outside);
        }
    }
    EXPECT_GT(inside, 200) << "two upright strokes about 5 x 35 pixels each";
    EXPECT_EQ(outside, 0);
}
