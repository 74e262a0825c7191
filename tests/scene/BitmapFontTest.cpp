// Bitmap fonts: the description file (carriage returns, field counts, the kerning section and where
// the file ends), the layout that measuring and drawing share, and the cache by name.
#include "resources/ZResourceManager.h"
#include "resources/ZTextureManager.h"
#include "scene/ZBitmapFont.h"
#include "scene/ZBitmapFontCache.h"
#include "support/CaptureOutput.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// A glyph record: code, then 16 numbers; width w, height h, top offset top, blank advance 5,
// line height 12, the quad's uv from (0.1, 0.2) to (0.3, 0.4).
std::string Record(int code, float w, float h, float top)
{
    return std::to_string(code) + "\t0\t0\t" + std::to_string(w) + "\t" + std::to_string(h) + "\t0\t" +
           std::to_string(top) + "\t5\t12\t0\t0\t0.1\t0.2\t0.3\t0.4\t0\t0";
}

// Font size 10: metrics scale by size / 10.
std::string SampleFont(const std::string& eol)
{
    return "page my glyphs.png" + eol + "info face=Sample size 10px" + eol + Record(65, 8, 9, 1) + eol +
           Record(66, 6, 9, 2) + eol + Record(32, 0, 0, 0) + eol + eol +
           // 16 fields, then 18 fields: not glyphs.
           "67\t0\t0\t1\t1\t0\t0\t5\t12\t0\t0\t0\t0\t1\t1\t0" + eol + Record(68, 1, 1, 0) + "\t0" + eol +
           "kerning pairs:" + eol + "65\t66\t-2" + eol + "65\t65\t1.5" + eol + "90\t65\t3" + eol + "66\t65" + eol +
           "66\t66\t4" + eol + eol + Record(69, 1, 1, 0) + eol;
}

const ZBitmapGlyph* Find(const ZBitmapFont& font, int code)
{
    for (const ZBitmapGlyph& g : font.GetGlyphs())
        if (g.mCode == code)
            return &g;
    return nullptr;
}
} // namespace

TEST(BitmapFont, DescriptionFileParsesWithEitherLineEnd)
{
    for (const char* eol : { "\n", "\r\n" })
    {
        ZBitmapFont font;
        font.Parse(SampleFont(eol));
        EXPECT_EQ(font.GetTextureName(), "my glyphs.png") << "blanks kept in the name";
        EXPECT_EQ(font.GetHeader(), "info face=Sample size 10px");
        EXPECT_FLOAT_EQ(font.GetSize(), 10.0f);
        // A, B, blank, and the line feed appended last; no 16- or 18-field lines, nothing after kerning.
        ASSERT_EQ(font.GetGlyphs().size(), 4u) << (eol[0] == '\r' ? "CRLF" : "LF");
        EXPECT_EQ(Find(font, 67), nullptr);
        EXPECT_EQ(Find(font, 68), nullptr);
        EXPECT_EQ(Find(font, 69), nullptr);
        const ZBitmapGlyph& lineFeed = font.GetGlyphs().back();
        EXPECT_EQ(lineFeed.mCode, 10);
        EXPECT_FLOAT_EQ(lineFeed.mLineHeight, 12.0f);

        const ZBitmapGlyph* a = Find(font, 65);
        ASSERT_NE(a, nullptr);
        EXPECT_FLOAT_EQ(a->mWidth, 8.0f);
        EXPECT_FLOAT_EQ(a->mHeight, 9.0f);
        EXPECT_FLOAT_EQ(a->mOffsetY, 1.0f);
        EXPECT_FLOAT_EQ(a->mU0, 0.1f);
        EXPECT_FLOAT_EQ(a->mV0, 0.2f);
        EXPECT_FLOAT_EQ(a->mU1, 0.3f);
        EXPECT_FLOAT_EQ(a->mV1, 0.4f);
        // The pair of an unknown first code and the two-field line are dropped.
        ASSERT_EQ(a->mKerning.size(), 2u);
        EXPECT_EQ(a->mKerning[0].first, 66);
        EXPECT_FLOAT_EQ(a->mKerning[0].second, -2.0f);
        EXPECT_FLOAT_EQ(a->mKerning[1].second, 1.5f);
        const ZBitmapGlyph* b = Find(font, 66);
        ASSERT_EQ(b->mKerning.size(), 1u);
        EXPECT_FLOAT_EQ(b->mKerning[0].second, 4.0f);
    }
}

TEST(BitmapFont, EmptyColumnsBetweenTabsCountAsOneSeparator)
{
    ZBitmapFont font;
    // A record with one doubled tab still has 17 fields; a line that leaves a column empty between
    // two tabs has one field fewer and is no glyph.
    std::string doubled = Record(70, 1, 1, 0);
    doubled.insert(doubled.find('\t'), 1, '\t');
    font.Parse("page p.png\nsize 10px\n" + doubled + "\n71\t\t0\t1\t1\t0\t0\t5\t12\t0\t0\t0\t0\t1\t1\t0\n");
    EXPECT_NE(Find(font, 70), nullptr);
    EXPECT_EQ(Find(font, 71), nullptr);
}

TEST(BitmapFont, LayoutMeasuresLinesBlanksAndKerning)
{
    ZBitmapFont font;
    font.Parse(SampleFont("\n"));
    struct Case
    {
        const wchar_t* text;
        float size, spacing, lineSpacing;
        float width, height;
    };
    const Case cases[] = {
        // One blank: its scaled advance less one spacing wide, no height.
        { L" ", 20, 1, 0, 2 * 5 - 1, 0 },
        { L"A", 10, 0, 0, 8, 12 },
        // A kerns -2 before B; twice the size doubles every metric but the spacing.
        { L"AB", 10, 0, 0, 8 - 2 + 6, 12 },
        { L"AB", 20, 3, 0, 16 + 3 - 4 + 12, 24 },
        // Characters without a glyph are dropped before kerning looks at the next one.
        { L"AxB", 10, 0, 0, 12, 12 },
        // No kerning after a line feed; the widest line; two line heights plus one line spacing.
        { L"B\nAB", 10, 0, 7, 12, 12 + 7 + 12 },
        { L"AA\nB", 10, 1, 0, 8 + 1 + 1.5f + 8, 24 },
        { L"\n\n", 10, 0, 0, 0, 0 },
    };
    for (const Case& c : cases)
    {
        const ZRectF r = font.MeasureText(c.text, vec2(3, 4), c.size, c.spacing, c.lineSpacing);
        EXPECT_EQ(r.mPosition, vec2(3, 4));
        EXPECT_FLOAT_EQ(r.mSize.x, c.width) << &c - cases;
        EXPECT_FLOAT_EQ(r.mSize.y, c.height) << &c - cases;
    }
}

TEST(BitmapFont, HeaderWithoutSizeScalesAsSizeOne)
{
    ZBitmapFont font;
    font.Parse("page p.png\nno size here\n" + Record(65, 8, 9, 1) + "\n");
    EXPECT_EQ(font.GetSize(), 0.0f);
    const ZRectF r = font.MeasureText(L"A", vec2(0, 0), 2, 0, 0);
    EXPECT_FLOAT_EQ(r.mSize.x, 16.0f);
    EXPECT_FLOAT_EQ(r.mSize.y, 24.0f);
}

TEST(BitmapFont, CacheLoadsFilesAndKeepsTheFirstFontOfAName)
{
    ztest::MountedRoots roots;
    roots.content.Put("fonts/one.fnt", SampleFont("\r\n"));
    roots.content.Put("fonts/two.fnt", "page other.png\nsize 20px\n" + Record(65, 1, 1, 0) + "\n");
    roots.content.Put("fonts/empty.fnt", "");
    {
        ztest::CaptureStdout quiet;
        EXPECT_FALSE(ZBitmapFontCache::LoadFont("CacheTestMissing", "fonts/none.fnt"));
        EXPECT_TRUE(ZBitmapFontCache::LoadFont("CacheTestFont", "fonts/one.fnt"));
        EXPECT_TRUE(ZBitmapFontCache::LoadFont("CacheTestFont", "fonts/two.fnt"));
        EXPECT_TRUE(ZBitmapFontCache::LoadFont("CacheTestEmpty", "fonts/empty.fnt")) << "a file that opens loads";
        ZResourceManager::Instance().WaitUntilIdle();
        ZResourceManager::Instance().Update();
    }
    EXPECT_EQ(ZBitmapFontCache::GetFont("CacheTestMissing"), nullptr);
    ZBitmapFont* font = ZBitmapFontCache::GetFont("CacheTestFont");
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->IsLoaded());
    EXPECT_FLOAT_EQ(font->GetSize(), 10.0f) << "the first load stays";
    ASSERT_NE(font->GetTexture(), nullptr);
    EXPECT_EQ(font->GetTexture()->GetSourcePath(), "fonts/my glyphs.png") << "beside the font file";
    EXPECT_TRUE(ZBitmapFontCache::GetFont("CacheTestEmpty")->GetGlyphs().empty());
    ZTextureManager::Instance().RemoveTextureByName("fonts/my glyphs.png");
}

TEST(BitmapFont, PageNameThatClimbsOutOfTheContentIsNotFollowed)
{
    ztest::MountedRoots roots;
    roots.content.Put("fonts/escape.fnt", "page ../../outside.png\nsize 10px\n" + Record(65, 1, 1, 0) + "\n");
    ZBitmapFont font;
    EXPECT_TRUE(font.Load("fonts/escape.fnt"));
    EXPECT_EQ(font.GetTexture(), nullptr);
    EXPECT_EQ(font.GetGlyphs().size(), 2u) << "the glyphs still load";
}
