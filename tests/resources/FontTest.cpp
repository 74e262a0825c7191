// Fonts: the font table, the glyph atlas's placement rules, text layout in its three forms, text meshes
// and the distance field, on DejaVu Sans (copied into a scratch content root).
#include "support/RenderTestFixture.h"

#include "core/NotificationManager.h"
#include "resources/ZDynamicAtlas.h"
#include "resources/ZFont.h"
#include "resources/ZFontManager.h"
#include "resources/ZTextMesh.h"
#include "support/CaptureOutput.h"
#include "support/TempFolder.h"

#include <fstream>
#include <sstream>
#include <string>

namespace
{
const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Returns an empty string when the font is not installed at that path, which SetUp turns into a
// failure naming the path.
std::string FontBytes()
{
    std::ifstream in(kDejaVu, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Font files are cached by path for the whole run, so every test puts the same bytes under a name.
class FontTest : public RenderTest
{
protected:
    // A skip in the base SetUp returns from that function alone, so it has to be checked here
    // before going on. The font bytes are put in place under four names: the tests need a default
    // font, and "a" and "a1" for the key check.
    void SetUp() override
    {
        RenderTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(ZFont::InitLibrary());
        const std::string bytes = FontBytes();
        ASSERT_FALSE(bytes.empty()) << kDejaVu;
        for (const char* name : {"fonts/DejaVuSans.ttf", "fonts/segoeui.ttf", "fonts/a.ttf", "fonts/a1.ttf"})
            mRoots.content.Put(name, bytes);
    }

    // The font comes from the manager, so callers asking for the same size share one object with
    // its glyphs and atlas. Tests that change a font in a lasting way load their own or use a size
    // no other test asks for.
    ZFont* Font(int size = 24) { return ZFontManager::Instance().GetFont("DejaVuSans", size); }

    // A one-channel image filled with one value. With a zero width or height there are no pixels
    // to fill, which gives the blank image the atlas has to refuse.
    static ZImageData Image(int w, int h, uint8_t value = 255)
    {
        ZImageData image(w, h, 1);
        if (w > 0 && h > 0)
            image.Fill(value);
        return image;
    }

    // Covered pixels of the frame (any red above the threshold), as a bounding box in rows from the top.
    struct Coverage
    {
        // The bounds start inside out, so the first covered pixel sets all four. On an empty frame
        // they keep these values, so check count before trusting the box.
        int minX = 1 << 20, minY = 1 << 20, maxX = -1, maxY = -1, count = 0;
    };
    // Reads the frame buffer pixel by pixel, so drawing must be flushed first. The threshold of 64
    // out of 255 ignores faint antialiased edges, so the box may be slightly tighter than the
    // glyphs, and dark text is not found at all.
    static Coverage FindCoverage()
    {
        Coverage c;
        for (int y = 0; y < ztest::HeadlessGL::kHeight; ++y)
            for (int x = 0; x < ztest::HeadlessGL::kWidth; ++x)
                if ((ztest::HeadlessGL::PixelFromTop(x, y) >> 24) > 0x40)
                {
                    c.minX = std::min(c.minX, x);
                    c.maxX = std::max(c.maxX, x);
                    c.minY = std::min(c.minY, y);
                    c.maxY = std::max(c.maxY, y);
                    ++c.count;
                }
        return c;
    }

    // Layout coordinates are pixels with y down from the top of the frame.
    static void UseTopDownPixels()
    {
        // Bottom and top are swapped, 256 and 0, which makes y grow downwards. One unit equals one
        // pixel as long as the frame is 256 by 256.
        gRender.SetMatrix(ZMatrixType::Projection, mat4x4::MakeOrtho(0.0f, 256.0f, 256.0f, 0.0f, -1.0f, 1.0f));
        gRender.SetBlendMode(ZBlendMode::Normal);
    }

    ztest::MountedRoots mRoots;
};
} // namespace

// Covers lookup by name and size, including what happens on a repeated key, a missing file and a
// file that is not a font.
TEST_F(FontTest, FontTableByNameAndSize)
{
    ZFontManager& fonts = ZFontManager::Instance();
    ZFont* byName = fonts.GetFont("segoeui", 9);
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(fonts.GetDefaultFont(), byName);
    EXPECT_EQ(byName->GetSize(), 9);
    EXPECT_EQ(byName->GetPath(), "fonts/segoeui.ttf");
    EXPECT_GT(byName->GetLineHeight(), 9);

    // The size is not run into the name: "a" at 12 and "a1" at 2 are different fonts.
    ZFont* a12 = fonts.GetFont("a", 12);
    // Joined without a separator, both keys would read "a12" and the second request would return
    // the first font.
    ZFont* a1_2 = fonts.GetFont("a1", 2);
    ASSERT_NE(a12, nullptr);
    ASSERT_NE(a1_2, nullptr);
    EXPECT_NE(a12, a1_2);
    EXPECT_EQ(a1_2->GetSize(), 2);
    EXPECT_EQ(fonts.GetFont("a", 12), a12);

    // A second load under a taken key keeps the first font, and the new one lets its face go.
    const int faces = ZFont::GetLiveFaceCount();
    // LoadFont reports success for a key that is already taken, even with another path. The
    // unchanged face count shows that the font it loaded and then dropped released its FreeType
    // face.
    EXPECT_TRUE(fonts.LoadFont("a", 12, "fonts/DejaVuSans.ttf"));
    EXPECT_EQ(fonts.GetFont("a", 12), a12);
    EXPECT_EQ(ZFont::GetLiveFaceCount(), faces);

    // The capture ends before the junk file is tried, so the check for no error output applies to
    // the missing font alone.
    ztest::CaptureStdout capture;
    EXPECT_EQ(fonts.GetFont("missing", 12), nullptr);
    EXPECT_EQ(capture.Finish().find("[ERR]"), std::string::npos);
    mRoots.content.Put("fonts/junk.ttf", "not a font");
    EXPECT_EQ(fonts.GetFont("junk", 12), nullptr);
}

// The positions follow from one rule: an image takes its size plus a one-pixel border on every
// side, and rows fill from left to right.
TEST_F(FontTest, AtlasPlacesImagesInRowsWithABorder)
{
    ZDynamicAtlas atlas;
    ASSERT_TRUE(atlas.Add("first", Image(10, 20)));
    ZDynamicAtlasItem* first = atlas.Find("first");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->mRect, ZRectI(1, 1, 10, 20));
    EXPECT_FLOAT_EQ(first->mUV.mPosition.x, 1.0f / 1024);
    EXPECT_FLOAT_EQ(first->mUV.mPosition.y, 1.0f / 1024);
    // mSize of the UV rectangle holds the far corner, not an extent: the image starts at 1 and is
    // 10 wide, so its right edge is 11 / 1024.
    EXPECT_FLOAT_EQ(first->mUV.mSize.x, 11.0f / 1024);
    EXPECT_FLOAT_EQ(first->mUV.mSize.y, 21.0f / 1024);
    EXPECT_EQ(atlas.GetImage()->GetPixels()[1 * 1024 + 1], 255);
    EXPECT_EQ(atlas.GetImage()->GetPixels()[0], 0);
    // Pixel (11, 1) is the first one to the right of the image, which covers columns 1 to 10.
    EXPECT_EQ(atlas.GetImage()->GetPixels()[1 * 1024 + 11], 0) << "the border stays clear";

    ASSERT_TRUE(atlas.Add("second", Image(5, 5)));
    // The next image starts at 1 + 10 + 2 = 13: past the first image, its right border and its own
    // left border.
    EXPECT_EQ(atlas.Find("second")->mRect.mPosition, vec2i(13, 1));

    // Fill the rest of the first row; the next image opens a row under the tallest one so far.
    ASSERT_TRUE(atlas.Add("wide", Image(1024 - 19 - 2, 4)));
    // The first two images use 12 and 7 columns with their borders, and 19 + 1003 + 2 = 1024 fills
    // the row exactly. The new row begins below the tallest image, 20 + 2 rows down, so its first
    // image sits at y = 23.
    ASSERT_TRUE(atlas.Add("row2a", Image(30, 8)));
    EXPECT_EQ(atlas.Find("row2a")->mRect, ZRectI(1, 23, 30, 8));
    ASSERT_TRUE(atlas.Add("row2b", Image(3, 3)));
    EXPECT_EQ(atlas.Find("row2b")->mRect.mPosition, vec2i(33, 23)) << "every image keeps the two-pixel step";

    // Refusals change nothing.
    const size_t items = atlas.GetItemCount();
    // The refusals in order: a name already in use, an image without width, one needing 1023 + 2 =
    // 1025 columns, and one needing 1024 + 2 = 1026 rows.
    EXPECT_FALSE(atlas.Add("first", Image(2, 2)));
    EXPECT_FALSE(atlas.Add("space", Image(0, 12)));
    EXPECT_FALSE(atlas.Add("huge", Image(1023, 2)));
    EXPECT_FALSE(atlas.Add("tall", Image(4, 1024)));
    EXPECT_EQ(atlas.GetItemCount(), items);
    EXPECT_EQ(atlas.Find("space"), nullptr);
}

// Adding an image changes the CPU copy and marks the atlas dirty; the texture follows later,
// either through Find or through an explicit Upload.
TEST_F(FontTest, AtlasUploadsOnlyAfterAChangeAndAgainAfterContextLoss)
{
    ZDynamicAtlas atlas;
    ASSERT_TRUE(atlas.Add("g", Image(4, 4)));
    EXPECT_TRUE(atlas.IsDirty());
    // Called for its side effect: looking up an item uploads pending changes, so the returned item
    // can be drawn at once.
    atlas.Find("g");
    EXPECT_FALSE(atlas.IsDirty());
    const GLuint id = atlas.GetTexture()->GetId();
    EXPECT_NE(id, 0u);
    // A recreated GL context has lost its textures, so the atlas must mark itself dirty on this
    // notification even though no image changed. The new texture id is checked for non-zero only,
    // since GL may hand out the same number again.
    NotificationManager::Instance().Notify("ContextRecreated");
    EXPECT_TRUE(atlas.IsDirty());
    atlas.Upload();
    EXPECT_FALSE(atlas.IsDirty());
    EXPECT_NE(atlas.GetTexture()->GetId(), 0u);
}

TEST_F(FontTest, MissingCharactersShareTheSpaceGlyph)
{
    ZFont* font = Font(20);
    ASSERT_NE(font, nullptr);
    ZFontGlyph* space = font->GetGlyph(' ');
    ASSERT_NE(space, nullptr);
    EXPECT_EQ(space->mWidth, 0);
    EXPECT_GT(space->mAdvance, 0);
    ZFontGlyph* letter = font->GetGlyph('H');
    ASSERT_NE(letter, nullptr);
    // Counted after the space and the "H" have been requested, so any growth would have to come
    // from the missing characters.
    const size_t items = font->GetAtlas()->GetItemCount();
    ZFontGlyph* missingA = font->GetGlyph(0xE123);
    ZFontGlyph* missingB = font->GetGlyph(0xF8FE);
    ASSERT_NE(missingA, nullptr);
    ASSERT_NE(missingB, nullptr);
    // Sharing the glyph index keeps missing characters from taking atlas space of their own; the
    // item count below stays as it was.
    EXPECT_EQ(missingA->mIndex, space->mIndex);
    EXPECT_EQ(missingB->mIndex, space->mIndex);
    EXPECT_EQ(font->GetAtlas()->GetItemCount(), items);
    // Atlas items are named by the glyph index in decimal, not by the character code.
    EXPECT_NE(font->GetAtlas()->Find(std::to_string(letter->mIndex)), nullptr);
    EXPECT_GT(letter->mWidth, 0);
    EXPECT_EQ(letter->mTexture->GetWidth(), letter->mWidth);
}

TEST_F(FontTest, MeasureFollowsTheLayoutRules)
{
    ZFont* font = Font(24);
    ASSERT_NE(font, nullptr);
    const float line = static_cast<float>(font->GetLineHeight());

    // The origin loses its fraction, (3.7, 5.2) becoming (3, 5), and an empty text still has the
    // height of one line.
    const ZRectF empty = font->MeasureText(L"", vec2(3.7f, 5.2f));
    EXPECT_EQ(empty, ZRectF(3.0f, 5.0f, 0.0f, line));

    struct Case
    {
        std::wstring text;
        int lines;
    };
    // The height is one line more than the number of line feeds, so a trailing feed adds an empty
    // line.
    for (const Case& c : {Case{L"Hi", 1}, Case{L"Hi\nthere", 2}, Case{L"Hi\n", 2}, Case{L"\n\n", 3}})
        EXPECT_FLOAT_EQ(font->MeasureText(c.text, vec2(0, 0)).mSize.y, line * c.lines) << c.lines;

    // A space widens the text by its advance, a letter by its bitmap.
    ZFontGlyph* space = font->GetGlyph(' ');
    ZFontGlyph* h = font->GetGlyph('H');
    EXPECT_FLOAT_EQ(font->MeasureText(L"H", vec2(0, 0)).mSize.x, static_cast<float>(h->mWidth));
    const float withSpace = font->MeasureText(L"H ", vec2(0, 0)).mSize.x;
    // The pen starts at minus the first glyph's bearing, which puts its bitmap at x = 0. With an
    // advance of 18 and a bearing of 2 the pen stands at 16 after the "H", and the space then adds
    // its own bearing and advance.
    EXPECT_FLOAT_EQ(withSpace, static_cast<float>(h->mAdvance - h->mBearingX + space->mBearingX + space->mAdvance));
    // The widest line decides.
    EXPECT_FLOAT_EQ(font->MeasureText(L"H\nHHH", vec2(0, 0)).mSize.x, font->MeasureText(L"HHH", vec2(0, 0)).mSize.x);
}

// Four vertices and six indices are made per character, line feeds included, so "Ab\nc" gives 16
// and 24 and the "c" begins at vertex 12. Keeping a quad for the feed lets a character's position
// in the text serve as its quad number.
TEST_F(FontTest, MeshQuadsStartAtTheOriginAndSampleTheAtlas)
{
    ZFont* font = Font(24);
    ASSERT_NE(font, nullptr);
    ZMesh mesh;
    const ZRectF bounds = font->BuildTextMesh(&mesh, L"Ab\nc", vec2(10.4f, 20.0f), 0);
    ASSERT_EQ(mesh.GetVertexCount(), 16u);
    ASSERT_EQ(mesh.GetIndexCount(), 24u);
    EXPECT_EQ(bounds.mPosition, vec2(10.0f, 20.0f));
    // First glyph of each line at x0 whatever its bearing.
    EXPECT_FLOAT_EQ(mesh.GetVertex(0)->mPosition.x, 10.0f);
    EXPECT_FLOAT_EQ(mesh.GetVertex(12)->mPosition.x, 10.0f);
    // The line feed is a degenerate quad at the origin.
    for (int k = 8; k < 12; ++k)
        EXPECT_EQ(mesh.GetVertex(k)->mPosition, vec3(0, 0, 0));
    // The corners run around the quad from vertex 0, and both triangles share the diagonal from 1
    // to 3.
    EXPECT_EQ((std::vector<uint16_t>(mesh.GetIndices().begin(), mesh.GetIndices().begin() + 6)),
              (std::vector<uint16_t>{0, 1, 3, 3, 2, 1}));
    // The glyph's corners take its atlas rectangle.
    ZFontGlyph* a = font->GetGlyph('A');
    ZDynamicAtlasItem* item = font->GetAtlas()->Find(std::to_string(a->mIndex));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(mesh.GetVertex(0)->mTexCoord, item->mUV.mPosition);
    // Vertex 2 is the corner opposite vertex 0, and the item's mUV.mSize is that far corner, not
    // an extent.
    EXPECT_EQ(mesh.GetVertex(2)->mTexCoord, item->mUV.mSize);
    // The second line sits one line lower.
    const float line = static_cast<float>(font->GetLineHeight());
    // Adding the bearing to the top of the quad cancels the different heights of "A" and "c", so
    // the two lines can be compared.
    const float topA = mesh.GetVertex(0)->mPosition.y + static_cast<float>(a->mBearingY);
    ZFontGlyph* c = font->GetGlyph('c');
    EXPECT_FLOAT_EQ(mesh.GetVertex(12)->mPosition.y + static_cast<float>(c->mBearingY), topA + line);

    // Without a mesh nothing is laid out and the result is the box of an empty text. An empty text
    // given a mesh that was used before clears its old quads.
    EXPECT_EQ(font->BuildTextMesh(nullptr, L"x", vec2(1, 2), 0), ZRectF(1, 2, 0, line));
    font->BuildTextMesh(&mesh, L"", vec2(0, 0), 0);
    EXPECT_EQ(mesh.GetVertexCount(), 0u);
}

// The last argument is the alignment: 0 for left, 2 for centre, 1 for right. Lines are placed
// relative to the widest one, which therefore does not move.
TEST_F(FontTest, AlignmentShiftsShorterLinesOnly)
{
    ZFont* font = Font(24);
    ASSERT_NE(font, nullptr);
    ZMesh left, centre, right, single;
    const ZRectF bounds = font->BuildTextMesh(&left, L"HHHH\nH", vec2(0, 0), 0);
    font->BuildTextMesh(&centre, L"HHHH\nH", vec2(0, 0), 2);
    font->BuildTextMesh(&right, L"HHHH\nH", vec2(0, 0), 1);
    ZFontGlyph* h = font->GetGlyph('H');
    // Alignment measures the short line by where the pen ends, advance minus first bearing, and
    // not by the bitmap width that MeasureText reports for a lone "H".
    const float lineWidth = static_cast<float>(h->mAdvance - h->mBearingX);
    const float difference = bounds.mSize.x - lineWidth;
    ASSERT_GT(difference, 0.0f);
    // Four letters and the line feed come before it, so the quad starts at vertex 20.
    const size_t second = 5 * 4; // the quad of the second line's "H"
    EXPECT_FLOAT_EQ(centre.GetVertex(second)->mPosition.x - left.GetVertex(second)->mPosition.x, difference * 0.5f);
    EXPECT_FLOAT_EQ(right.GetVertex(second)->mPosition.x - left.GetVertex(second)->mPosition.x, difference);
    EXPECT_FLOAT_EQ(centre.GetVertex(0)->mPosition.x, 0.0f) << "the widest line stays";

    // A single line is its own widest line, so centring leaves it at the origin.
    font->BuildTextMesh(&single, L"HH", vec2(0, 0), 2);
    EXPECT_FLOAT_EQ(single.GetVertex(0)->mPosition.x, 0.0f);
}

// Writing 999 into a vertex serves as a marker: it survives calls that leave the layout alone and
// disappears when the mesh is rebuilt.
TEST_F(FontTest, TextMeshRebuildsOnlyOnChanges)
{
    ZFont* font = Font(24);
    ASSERT_NE(font, nullptr);
    ZTextMesh text;
    text.SetText(L"Hello");
    EXPECT_EQ(text.GetBounds(), ZRectF(0, 0, 0, 0)) << "no font, no layout";
    EXPECT_EQ(text.GetMesh().GetVertexCount(), 0u);
    text.SetFont(font);
    // Setting the font lays out the text given earlier: five characters, 20 vertices. Until a
    // colour is set the text is opaque black.
    EXPECT_EQ(text.GetMesh().GetVertexCount(), 20u);
    EXPECT_EQ(text.GetBounds(), font->MeasureText(L"Hello", vec2(0, 0)));
    EXPECT_EQ(text.GetMesh().GetVertex(0)->mColor, vec4(0, 0, 0, 1));

    // Same text: nothing happens, so an edit of the mesh survives; the same font rebuilds.
    text.GetMesh().GetVertex(0)->mPosition.x = 999.0f;
    EXPECT_FALSE(text.SetTextW(L"Hello"));
    EXPECT_FLOAT_EQ(text.GetMesh().GetVertex(0)->mPosition.x, 999.0f);
    text.SetFont(font);
    EXPECT_FLOAT_EQ(text.GetMesh().GetVertex(0)->mPosition.x, 0.0f);

    // A colour change rewrites the colours without a rebuild.
    text.GetMesh().GetVertex(0)->mPosition.x = 999.0f;
    text.SetColor(vec4(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(text.GetMesh().GetVertex(0)->mPosition.x, 999.0f);
    EXPECT_EQ(text.GetMesh().GetVertex(19)->mColor, vec4(1, 0, 0, 1));
    text.SetAlignment(0);
    EXPECT_FLOAT_EQ(text.GetMesh().GetVertex(0)->mPosition.x, 999.0f) << "same alignment";
    EXPECT_TRUE(text.SetTextW(L"Hi\nthere"));
    // Eight characters counting the line feed, so 32 vertices; the rebuilt mesh takes the colour
    // set before.
    EXPECT_EQ(text.GetMesh().GetVertexCount(), 32u);
    EXPECT_EQ(text.GetMesh().GetVertex(0)->mColor, vec4(1, 0, 0, 1));
    // Removing the font empties the mesh, so no quads are left pointing at its atlas.
    text.SetFont(nullptr);
    EXPECT_EQ(text.GetMesh().GetVertexCount(), 0u);
}

// The two paths treat long text differently: the mesh builder cuts it at its limit, while DrawText
// refuses the whole string.
TEST_F(FontTest, OverlongTextsStayWithinTheirBuffers)
{
    ZFont* font = Font(12);
    ASSERT_NE(font, nullptr);
    ZMesh mesh;
    const std::wstring huge(20000, L'x');
    font->BuildTextMesh(&mesh, huge, vec2(0, 0), 0);
    EXPECT_EQ(mesh.GetVertexCount(), ZFont::kMaxMeshCharacters * 4);
    // A quad's last index is its second corner. The last quad starts at 4n - 4 for n characters,
    // so the final index is 4n - 3.
    EXPECT_EQ(mesh.GetIndices().back(), ZFont::kMaxMeshCharacters * 4 - 3);

    UseTopDownPixels();
    // One character over the limit of 341 stated below; the returned width of 0 tells the caller
    // that nothing was drawn.
    const std::wstring longer(342, L'H');
    const ZRectF rect = font->DrawText(longer, vec2(0, 0), vec4(1, 1, 1, 1));
    gRender.Flush();
    EXPECT_EQ(rect.mSize.x, 0.0f);
    EXPECT_EQ(FindCoverage().count, 0) << "texts over 341 characters are not drawn";
}

TEST_F(FontTest, DrawnTextCoversTheMeasuredBox)
{
    ZFont* font = Font(32);
    ASSERT_NE(font, nullptr);
    UseTopDownPixels();
    const ZRectF box = font->DrawText(L"\nHT", vec2(40, 60), vec4(1, 1, 1, 1));
    gRender.Flush();
    const Coverage c = FindCoverage();
    // Without covered pixels the box holds its start values, so the count has to pass before the
    // edges are compared.
    ASSERT_GT(c.count, 50);
    EXPECT_GE(c.minX, 40);
    EXPECT_LE(c.maxX, 40 + static_cast<int>(box.mSize.x));
    // The leading line feed moves the text to the second line.
    EXPECT_GE(c.minY, 60 + font->GetLineHeight());
    EXPECT_LE(c.maxY, 60 + static_cast<int>(box.mSize.y));
    EXPECT_LE(c.minX, 42) << "the first glyph starts at the pen";
}

TEST_F(FontTest, TextMeshDrawsFromTheAtlas)
{
    ZFont* font = Font(32);
    ASSERT_NE(font, nullptr);
    ZTextMesh text;
    text.SetFont(font);
    text.SetText(L"Zorvane");
    // The default black has no red and FindCoverage would not see it, so the text is drawn in
    // white.
    text.SetColor(vec4(1, 1, 1, 1));
    UseTopDownPixels();
    // The mesh is laid out at the origin and the model matrix moves it to (20, 100), which is why
    // the expected edges add those offsets. The matrix is reset after the flush so that later
    // drawing does not inherit it.
    gRender.SetMatrix(ZMatrixType::Model, mat4x4::MakeTranslation(20.0f, 100.0f, 0.0f));
    gRender.SetShader(gRender.mMaterialFont);
    gRender.BindTexture(font->GetAtlasTexture(), 0);
    text.GetMesh().Draw();
    gRender.Flush();
    gRender.ResetMatrix(ZMatrixType::Model);
    const Coverage c = FindCoverage();
    ASSERT_GT(c.count, 100);
    EXPECT_GE(c.minX, 20);
    EXPECT_LE(c.maxX, 20 + static_cast<int>(text.GetBounds().mSize.x));
    EXPECT_GE(c.minY, 100);
    EXPECT_LE(c.maxY, 100 + static_cast<int>(text.GetBounds().mSize.y));
}

// The padded field is 32 by 32 with the square in columns and rows 10 to 21. The expected values
// fit 128 at the edge and 16 per pixel: half a pixel inside gives 136, half a pixel outside 120,
// and the centre, 5.5 pixels from the nearest edge, 216. The corner is over 13 pixels away, which
// falls below zero and is clamped to 0.
TEST_F(FontTest, DistanceFieldFallsAcrossTheEdge)
{
    const int size = 12, pad = 10;
    std::vector<uint8_t> square(size * size, 255);
    uint8_t* field = MakeDistanceField(square.data(), size, size, pad);
    const int w = size + 2 * pad;
    auto at = [&](int x, int y) { return int(field[y * w + x]); };
    EXPECT_GT(at(w / 2, w / 2), 200) << "deep inside";
    EXPECT_EQ(at(0, 0), 0) << "far outside saturates";
    EXPECT_NEAR(at(pad, w / 2), 136, 12) << "half a pixel inside the edge";
    EXPECT_NEAR(at(pad - 1, w / 2), 120, 12) << "half a pixel outside";
    // Values fall monotonically from the centre outward along a row.
    for (int x = w / 2; x > 0; --x)
        EXPECT_GE(at(x, w / 2), at(x - 1, w / 2)) << x;
    // The caller owns the field and releases it with free, not with delete[].
    std::free(field);

    ZFont* font = Font(40);
    ASSERT_NE(font, nullptr);
    // A font of its own, so that switching to distance fields leaves the manager's font at size 40
    // plain for the comparison. The switch is made before the first glyph is requested.
    ZFont sdf;
    ASSERT_TRUE(sdf.Load("fonts/DejaVuSans.ttf", 40));
    sdf.SetDistanceField(true);
    ZFontGlyph* plain = font->GetGlyph('O');
    ZFontGlyph* spread = sdf.GetGlyph('O');
    ASSERT_NE(spread, nullptr);
    const int spreadPixels = 5;
    // The atlas image grows by five pixels on every side to hold the falloff: a 20 by 30 bitmap
    // would take 30 by 40.
    EXPECT_EQ(sdf.GetAtlas()->Find(std::to_string(spread->mIndex))->mRect.mSize,
              vec2i(int(plain->mWidth) + 2 * spreadPixels, int(plain->mHeight) + 2 * spreadPixels));
    EXPECT_EQ(spread->mTexture->GetWidth(), plain->mWidth) << "the glyph's own texture stays the plain bitmap";
}

// A kerning vector is stored on the right-hand glyph under the character to its left, so the pair
// "AV" is found in the "V" at key 'A'.
TEST_F(FontTest, KerningPullsPairsTogetherAndIsAskedOncePerPair)
{
    ZFont* font = Font(48);
    ASSERT_NE(font, nullptr);
    if (!font->HasKerning())
        GTEST_SKIP() << "the face has no kerning table";
    ZFontGlyph* a = font->GetGlyph('A');
    ZFontGlyph* v = font->GetGlyph('V');
    const float unkerned = static_cast<float>(a->mAdvance - a->mBearingX + v->mBearingX + v->mWidth);
    const float kerned = font->MeasureText(L"AV", vec2(0, 0)).mSize.x;
    EXPECT_LT(kerned, unkerned);
    ASSERT_EQ(v->mKerning.count('A'), 1u);
    EXPECT_LT(v->mKerning.at('A').first, 0);
    // The cached vector is what later layouts use.
    v->mKerning['A'].first = 0;
    // If layout asked the face again, the width would still be the kerned one. The edit stays in
    // the shared font, which is why this test uses size 48, requested nowhere else in these tests.
    EXPECT_FLOAT_EQ(font->MeasureText(L"AV", vec2(0, 0)).mSize.x, unkerned);
}

// A font of its own is loaded here because the test fills its atlas for good; a shared font could
// place no further glyphs afterwards.
TEST_F(FontTest, GlyphThatNoLongerFitsSamplesTheAtlasCorner)
{
    ZFont font;
    ASSERT_TRUE(font.Load("fonts/DejaVuSans.ttf", 30));
    ASSERT_NE(font.GetGlyph('H'), nullptr);
    // Fill the atlas to the bottom: nothing more fits.
    ZDynamicAtlas* atlas = font.GetAtlas();
    // With its border a filler takes 1022 of the 1024 columns and 62 rows, so none fit side by
    // side. The loop ends when Add first refuses.
    for (int row = 0; atlas->Add("filler" + std::to_string(row), Image(1020, 60)); ++row)
    {
    }
    ZMesh mesh;
    // The "H" was placed before the fillers, while the "W" is requested here for the first time
    // and finds no room.
    font.BuildTextMesh(&mesh, L"HW", vec2(0, 0), 0);
    ASSERT_EQ(mesh.GetVertexCount(), 8u);
    EXPECT_NE(mesh.GetVertex(0)->mTexCoord, vec2(0.0f, 0.0f)) << "the glyph placed before keeps its item";
    // All four corners point at texel (0, 0), part of the border that stays clear, so the glyph
    // samples nothing visible instead of a neighbour's pixels.
    for (int k = 4; k < 8; ++k)
        EXPECT_EQ(mesh.GetVertex(k)->mTexCoord, vec2(0.0f, 0.0f));
    // The quad keeps its width, so a glyph without atlas space does not pull the following text
    // out of place.
    EXPECT_GT(mesh.GetVertex(5)->mPosition.x, mesh.GetVertex(4)->mPosition.x) << "it is still laid out";
    EXPECT_EQ(atlas->GetImage()->GetPixels()[0], 0) << "the corner texel stays empty";
}
