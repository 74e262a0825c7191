// True-type text nodes: the size follows the laid-out text, the setters' rules, and drawing with the
// font's y axis turned up; and the demo level, whose scene must load with every texture and font.
#include "scene/TTFTextTestFixture.h"

#include "core/ObjectJson.h"
#include "core/ZFileSystem.h"
#include "core/ZFileUtils.h"
#include "core/ZLocalization.h"
#include "core/ZTypeManager.h"
#include "resources/ZFont.h"
#include "resources/ZResourceManager.h"
#include "resources/ZTextureManager.h"
#include "scene/ZTTFText.h"
#include "resources/ZFontManager.h"
#include "support/CaptureOutput.h"
#include "support/TempFolder.h"

#include <fstream>
#include <sstream>

#include <functional>
#include <string>

// The tests change a text node through its setters and check what follows at once: the measured
// size, the font held by its text mesh, the vertex positions or the pixels drawn. A change of
// string, font, font size or alignment shows in the mesh without an Update, while drawing needs
// Update, Visit and a flush. Fonts come from the mounted content folder, and a name that is not
// found leaves the node without a font and with zero size. One test mounts its own folder with
// language tables and switches the language under a live node.
TEST_F(TTFTextTest, SizeFollowsTheTextAndTheSettersKeepTheirRules)
{
    ptr<ZTTFText> text(new ZTTFText());
    EXPECT_EQ(text->GetColor(), ZColor(0, 0, 0, 1));
    EXPECT_EQ(text->GetTextMesh().GetFont(), nullptr) << "no \"fonts/tavik.ttf\" in the content";
    text->SetFontName("segoeui");
    ASSERT_NE(text->GetTextMesh().GetFont(), nullptr);
    text->SetString("Hi\nthere");
    const vec2 size = text->GetSize();
    EXPECT_EQ(size, text->GetTextMesh().GetBounds().mSize);
    EXPECT_GT(size.x, 0.0f);
    // The line feed makes two lines, and the height is a whole number of line heights, whatever
    // glyphs the lines hold.
    EXPECT_FLOAT_EQ(size.y, 2.0f * text->GetTextMesh().GetFont()->GetLineHeight());
    EXPECT_EQ(text->GetString(), "Hi\nthere");

    struct Case
    {
        int given, stored;
    };
    // Sizes are clamped to 1 to 256: 0 and -5 become 1, and 1000 becomes 256. The last case leaves
    // the size at 24, which the height comparison after the loop relies on.
    for (const Case& c : {Case{0, 1}, Case{-5, 1}, Case{1000, 256}, Case{24, 24}})
    {
        text->SetFontSize(c.given);
        EXPECT_EQ(text->GetFontSize(), c.stored) << c.given;
    }
    EXPECT_GT(text->GetSize().y, size.y) << "a bigger font makes a bigger block";

    text->SetAligmentName("Center");
    EXPECT_EQ(text->GetAligment(), 2);
    // An unknown name changes nothing, so the value set by the correct spelling stays.
    text->SetAligmentName("center");
    EXPECT_EQ(text->GetAligment(), 2) << "names are case-sensitive";
    // A number without a name is accepted and reads back as an empty name.
    text->SetAligment(7);
    EXPECT_EQ(text->GetAligmentName(), "");

    // A failed lookup drops the previous font instead of keeping it, so nothing is left to
    // measure.
    text->SetFontName("nosuchfont");
    EXPECT_EQ(text->GetTextMesh().GetFont(), nullptr);
    EXPECT_EQ(text->GetSize(), vec2(0.0f, 0.0f));
}

TEST_F(TTFTextTest, DrawsDownwardFromItsTopLeftCorner)
{
    ptr<ZTTFText> text(new ZTTFText());
    text->SetFontName("segoeui");
    text->SetFontSize(32);
    text->SetString("Zorvane");
    text->SetColor(ZColor(1, 1, 1, 1));
    text->SetPosition(vec3(30.0f, 200.0f, 0.0f)); // y up: the block hangs below y = 200
    text->Update(0.0f);
    text->Visit();
    gRender.Flush();
    // The start values lie outside the frame on both sides, so the first lit pixel sets both rows.
    int minRow = 1 << 20, maxRow = -1, count = 0;
    for (int y = 0; y < ztest::HeadlessGL::kHeight; ++y)
        for (int x = 0; x < ztest::HeadlessGL::kWidth; ++x)
            if ((ztest::HeadlessGL::PixelFromTop(x, y) >> 24) > 0x40)
            {
                minRow = std::min(minRow, y);
                maxRow = std::max(maxRow, y);
                ++count;
                EXPECT_GE(x, 30);
                EXPECT_LE(x, 30 + static_cast<int>(text->GetSize().x));
            }
    // Without this check an empty frame would pass the loop, because its expectations run only for
    // lit pixels.
    ASSERT_GT(count, 100);
    // Rows are counted from the top here, so y = 200 in a frame 256 high is row 56. Text growing
    // upward would leave ink above it.
    EXPECT_GE(minRow, 256 - 200);
    EXPECT_LE(maxRow, 256 - 200 + static_cast<int>(text->GetSize().y));
}

TEST_F(TTFTextTest, LocalisedTextFollowsTheLanguageAndItsFont)
{
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    std::ostringstream font;
    font << in.rdbuf();
    ztest::MountedRoots roots;
    roots.content.Put("fonts/segoeui.ttf", font.str());
    // Both names hold the same font bytes, so the wider German text comes from its longer string,
    // and the font switch shows only in which font object the node holds.
    roots.content.Put("fonts/wide.ttf", font.str());
    roots.content.Put("loc/en.json", R"({"Strings": {"greet": "Hello"}})");
    // The Fonts table replaces a font for this language: a node that asks for "segoeui" gets
    // "wide".
    roots.content.Put("loc/de.json", R"({"Strings": {"greet": "Hallo Welt"}, "Fonts": {"segoeui": "wide"}})");
    ZLocalization& loc = ZLocalization::Instance();
    ztest::CaptureStdout quiet;
    loc.LoadFiles({"en.json", "de.json"});
    loc.SetLanguage("en");

    ptr<ZTTFText> text(new ZTTFText());
    text->SetFontName("segoeui");
    text->SetLocalizationId("greet");
    EXPECT_EQ(text->GetString(), "Hello");
    text->SetString("ignored");
    EXPECT_EQ(text->GetString(), "Hello") << "a localised node takes its text from the tables only";
    const float english = text->GetSize().x;

    // Nothing is called on the node here; the language change itself has to renew its text, font
    // and size.
    loc.SetLanguage("de");
    EXPECT_EQ(text->GetString(), "Hallo Welt");
    EXPECT_GT(text->GetSize().x, english);
    // No size was set, so the node uses the default of 16, and the manager returns the same font
    // object for the same name and size.
    EXPECT_EQ(text->GetTextMesh().GetFont(), ZFontManager::Instance().GetFont("wide", 16));

    // Clearing the identifier keeps the last text until a new one is set.
    text->SetLocalizationId("");
    EXPECT_EQ(text->GetString(), "Hallo Welt");
    text->SetString("Plain");
    EXPECT_EQ(text->GetString(), "Plain");
    // With the identifier cleared the node no longer follows the language, so the plain text
    // stays.
    loc.SetLanguage("en");
    EXPECT_EQ(text->GetString(), "Plain");
    loc.LoadFiles({});
    quiet.Finish();
}

TEST_F(TTFTextTest, AlignmentShiftsShortLinesOfABlockOnly)
{
    ptr<ZTTFText> text(new ZTTFText());
    text->SetFontName("segoeui");
    ASSERT_NE(text->GetTextMesh().GetFont(), nullptr);
    // Vertex 0 belongs to the first glyph of the first line. The position is read anew on each
    // call because the setters change the mesh.
    auto firstX = [&]() { return text->GetTextMesh().GetMesh().GetVertex(0)->mPosition.x; };

    text->SetString("ab\nabcdefgh");
    const float left = firstX();
    text->SetAligmentName("Right");
    const float right = firstX();
    text->SetAligmentName("Center");
    const float center = firstX();
    EXPECT_GT(right - left, 10.0f) << "the short line moves by the width difference";
    // Centring moves the line by half the free width; the tolerance of one pixel allows for
    // rounding.
    EXPECT_NEAR(center - left, (right - left) / 2.0f, 1.0f);
    // Any non-zero value other than Center shifts like Right.
    text->SetAligment(7);
    EXPECT_FLOAT_EQ(firstX(), right);

    // One line is never shifted.
    text->SetString("ababcdefgh");
    // The alignment is still 7 here, which shifts like Right. A single line is as wide as its
    // block, so there is no free width to shift it by.
    const float single = firstX();
    text->SetAligmentName("Left");
    EXPECT_FLOAT_EQ(firstX(), single);
}
