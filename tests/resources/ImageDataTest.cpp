/*
 * Exercises image loading, saving and in-memory pixel editing. File tests mount a writable and a
 * content root first, since Save writes to the former and loading searches both; a test either
 * saves an image and loads it back, or puts hand-made bytes into a root and loads those. Most
 * pictures come from a gradient whose pixels encode their own position, so a misplaced pixel shows
 * up as a wrong value. Loading reports through standard output, so a capture must be started
 * before the load and finished before its text is examined. The crop, copy, paste, fill and bleed
 * tests need no files at all.
 */
#include "resources/ZImageData.h"
#include "resources/BlockData.h"
#include "resources/ZResourceManager.h"
#include "support/CaptureOutput.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>

namespace
{
// Packs red into the lowest byte and alpha into the highest: RGBA(10, 20, 30, 255) is 0xFF1E140A.
// Tests therefore use `>> 24` for alpha and `& 0xFFFFFF` for colour. The conversion to uint32_t
// comes before the shift because a promoted int would overflow for an alpha of 128 or more.
uint32_t RGBA(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
}

// A 4-channel image whose pixel (x, y) is (x, y, x + y, 255 - x).
ptr<ZImageData> Gradient(int w, int h)
{
    ptr<ZImageData> image = new ZImageData(w, h, 4);
    // Red and green hold the coordinates, so no two pixels are alike while both sides are at most
    // 256; (3, 2) becomes (3, 2, 5, 252). Alpha stays above zero for x below 255, which the
    // CopyRect test relies on to tell copied pixels from blank ones.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image->SetPixel(x, y, RGBA(uint8_t(x), uint8_t(y), uint8_t(x + y), uint8_t(255 - x)));
    return image;
}

// Mode 0 finishes the load inside the constructor, so callers can check the result at once; the
// asynchronous test passes 1 instead.
ptr<ZImageData> LoadNow(const std::string& path)
{
    return ptr<ZImageData>(new ZImageData(path, 0));
}

// Overwrites four bytes in place, highest byte first as PNG stores its numbers: 1 << 20 becomes 00
// 10 00 00. The string must already reach to at + 4.
void PutBE32(std::string& s, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s[at + i] = static_cast<char>(v >> (24 - 8 * i));
}
} // namespace

TEST(ImageData, PngSaveAndLoadRoundTrip)
{
    ztest::MountedRoots roots;
    ptr<ZImageData> image = Gradient(7, 5);
    ASSERT_TRUE(image->Save("pictures/../round.png") == false) << "a path leaving the writable folder is refused";
    ASSERT_TRUE(image->Save("round.png"));
    EXPECT_TRUE(roots.writable.Exists("round.png"));
    ptr<ZImageData> loaded = LoadNow("round.png");
    ASSERT_TRUE(loaded->IsLoaded());
    EXPECT_FALSE(loaded->IsFailed());
    EXPECT_EQ(loaded->GetLoadState(), 1);
    ASSERT_EQ(loaded->GetWidth(), 7);
    ASSERT_EQ(loaded->GetHeight(), 5);
    EXPECT_EQ(loaded->GetChannelCount(), 4);
    // All 140 bytes must match, so alpha and row order survive the round trip as well as colour.
    EXPECT_EQ(0, std::memcmp(loaded->GetPixels(), image->GetPixels(), 7 * 5 * 4));
}

TEST(ImageData, RgbFileLoadsAsFourChannelsWithOpaqueAlpha)
{
    ztest::MountedRoots roots;
    uint8_t rgb[2 * 2 * 3] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120};
    ptr<ZImageData> image = new ZImageData(rgb, 2, 2, 3, true);
    ASSERT_TRUE(image->Save("rgb.png"));
    ptr<ZImageData> loaded = LoadNow("rgb.png");
    ASSERT_TRUE(loaded->IsLoaded());
    EXPECT_EQ(loaded->GetChannelCount(), 4);
    // Pixel (1, 1) starts at byte (1 × 2 + 1) × 3 = 9 of the source, which holds 100, 110, 120;
    // the missing alpha is filled in as 255.
    EXPECT_EQ(loaded->GetPixel(1, 1), RGBA(100, 110, 120, 255));
    EXPECT_EQ(loaded->GetPixel(0, 0), RGBA(10, 20, 30, 255));
}

TEST(ImageData, OneChannelImageSavesAsGreyPng)
{
    ztest::MountedRoots roots;
    ptr<ZImageData> glyphs = new ZImageData(3, 2, 1);
    // Byte 4 is pixel (1, 1) of a 3-wide, one-byte-per-pixel image. The remaining bytes are
    // expected to be zero from construction, which the check of (0, 0) confirms for its pixel.
    glyphs->GetPixels()[4] = 200;
    ASSERT_TRUE(glyphs->Save("glyphs.png"));
    ptr<ZImageData> loaded = LoadNow("glyphs.png");
    ASSERT_TRUE(loaded->IsLoaded());
    EXPECT_EQ(loaded->GetPixel(1, 1), RGBA(200, 200, 200, 255));
    EXPECT_EQ(loaded->GetPixel(0, 0), RGBA(0, 0, 0, 255));
}

TEST(ImageData, SaveChoosesTheFormatByExactExtension)
{
    ztest::MountedRoots roots;
    ptr<ZImageData> image = Gradient(5, 4);
    EXPECT_TRUE(image->Save("atlas.pvr"));
    EXPECT_TRUE(roots.writable.Exists("atlas.png")) << ".pvr is written as the same path ending in .png";
    EXPECT_FALSE(roots.writable.Exists("atlas.pvr"));
    // The extension is compared with its case, and a refused save must leave no file under either
    // spelling.
    EXPECT_FALSE(image->Save("upper.PNG"));
    EXPECT_FALSE(roots.writable.Exists("upper.PNG"));
    EXPECT_FALSE(roots.writable.Exists("upper.png"));
    EXPECT_FALSE(image->Save("picture.jpg"));
    EXPECT_FALSE(image->Save("noextension"));

    for (const char* name : {"a.tga", "a.bmp"})
    {
        ASSERT_TRUE(image->Save(name)) << name;
        ptr<ZImageData> loaded = LoadNow(name);
        ASSERT_TRUE(loaded->IsLoaded()) << name;
        ASSERT_EQ(loaded->GetWidth(), 5);
        // TGA has to give back all 80 bytes. For BMP one pixel is compared with its alpha masked
        // out, so the test does not depend on that format keeping alpha.
        if (std::string(name) == "a.tga")
            EXPECT_EQ(0, std::memcmp(loaded->GetPixels(), image->GetPixels(), 5 * 4 * 4)) << name;
        else
            EXPECT_EQ(loaded->GetPixel(3, 2) & 0xFFFFFF, image->GetPixel(3, 2) & 0xFFFFFF) << name;
    }

    ASSERT_TRUE(image->Save("a.dds"));
    std::string dds = roots.writable.Get("a.dds");
    // 128 bytes are the four-byte magic plus the 124-byte DDS header, the least a valid file can
    // hold.
    ASSERT_GE(dds.size(), 128u);
    EXPECT_EQ(dds.substr(0, 4), "DDS ");
    DDSData parsed;
    EXPECT_TRUE(ReadDDS(reinterpret_cast<const uint8_t*>(dds.data()), dds.size(), parsed));
    EXPECT_EQ(parsed.width, 5);
    EXPECT_EQ(parsed.height, 4);
}

TEST(ImageData, BrokenOrMissingFilesFailWithAMessage)
{
    ztest::MountedRoots roots;
    // The PNG signature is intact and garbage follows, so the file is recognised as a PNG and then
    // fails while being decoded. The missing file fails earlier, yet both must end in the same
    // state with the same messages.
    roots.content.Put("broken.png", "\x89PNG\r\n\x1a\nthis is not an image");
    for (const std::string name : {"broken.png", "missing.png"})
    {
        ztest::CaptureStdout capture;
        ptr<ZImageData> image = LoadNow(name);
        const std::string out = capture.Finish();
        EXPECT_FALSE(image->IsLoaded()) << name;
        EXPECT_TRUE(image->IsFailed()) << name;
        EXPECT_EQ(image->GetPixels(), nullptr);
        // The load state is 1 after a failure just as after a success; it is IsLoaded and IsFailed
        // that tell the two apart.
        EXPECT_EQ(image->GetLoadState(), 1);
        EXPECT_NE(out.find("Loading image: " + name + "\n"), std::string::npos) << out;
        EXPECT_NE(out.find("Loading failed: '" + name + "'!\n"), std::string::npos) << out;
    }
}

TEST(ImageData, HostileHeaderSizeIsRefusedWithoutAllocating)
{
    ztest::MountedRoots roots;
    ptr<ZImageData> image = Gradient(2, 2);
    ASSERT_TRUE(image->Save("small.png"));
    std::string png = roots.writable.Get("small.png");
    // IHDR starts at byte 8: length, "IHDR", width, height, ...; its CRC covers type and data.
    ASSERT_EQ(png.substr(12, 4), "IHDR");
    // Width and height sit at bytes 16 and 20, after the 8-byte signature, the length and the
    // type. 2^20 × 2^20 pixels of four bytes would need 4 TiB.
    PutBE32(png, 16, 1u << 20);
    PutBE32(png, 20, 1u << 20);
    // The checksum is made to fit the new sides, so the refusal must come from the size and not
    // from a damaged chunk. It covers 17 bytes, the four of the type and 13 of data, and is stored
    // right behind them at byte 12 + 17 = 29.
    uint32_t crc = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17));
    PutBE32(png, 29, crc);
    roots.content.Put("hostile.png", png);
    ztest::CaptureStdout capture;
    ptr<ZImageData> loaded = LoadNow("hostile.png");
    capture.Finish();
    EXPECT_TRUE(loaded->IsFailed());
    EXPECT_EQ(loaded->GetPixels(), nullptr);
}

TEST(ImageData, AsynchronousLoadIsUsableAfterUpdate)
{
    ztest::MountedRoots roots;
    ASSERT_TRUE(Gradient(3, 3)->Save("async.png"));
    ptr<ZImageData> image = new ZImageData("async.png", 1);
    int owner = 0, emitted = 0;
    // The address of `owner` merely identifies the subscriber. The lambda refers to locals of this
    // test, which are still alive when Update fires the signal below.
    image->GetListeners().Subscribe(&owner, [&](Any sender, const ZSignal::Arguments& arguments) {
        ++emitted;
        EXPECT_EQ(AnyCast<ZImageData*>(sender), image.get());
        EXPECT_TRUE(arguments.empty());
    });
    // Waiting finishes the background work but must not notify anyone; listeners are called from
    // Update, on the thread that calls it. Hence the count is still 0 here and 1 afterwards.
    ZResourceManager::Instance().WaitUntilIdle();
    EXPECT_EQ(emitted, 0);
    ztest::CaptureStdout capture;
    ZResourceManager::Instance().Update();
    EXPECT_EQ(capture.Finish(), "Loaded image from: 'async.png'\n");
    EXPECT_EQ(emitted, 1);
    EXPECT_TRUE(image->IsLoaded());
    EXPECT_EQ(image->GetWidth(), 3);
}

TEST(ImageData, CopyConstructorIsANewResourceWithTheSamePixels)
{
    ptr<ZImageData> a = Gradient(4, 3);
    a->SetSourcePath("a.png");
    ptr<ZImageData> b = new ZImageData(*a);
    EXPECT_NE(a->GetPixels(), b->GetPixels());
    EXPECT_EQ(0, std::memcmp(a->GetPixels(), b->GetPixels(), 4 * 3 * 4));
    // Ids are handed out in sequence, so the copy gets the next one as long as no other resource
    // is created between the two.
    EXPECT_EQ(b->GetUniqueId(), a->GetUniqueId() + 1);
    EXPECT_TRUE(b->GetSourcePath().empty());
    EXPECT_TRUE(b->IsChanged());
}

TEST(ImageData, FillWritesEveryByte)
{
    ptr<ZImageData> image = Gradient(4, 4);
    // Only the low byte of the value is used, as with memset: 0x12345678 writes 0x78 everywhere.
    image->Fill(0x12345678);
    for (int i = 0; i < 4 * 4 * 4; ++i)
        ASSERT_EQ(image->GetPixels()[i], 0x78) << i;
    ptr<ZImageData> single = new ZImageData(3, 3, 1);
    single->Fill(7);
    for (int i = 0; i < 9; ++i)
        ASSERT_EQ(single->GetPixels()[i], 7);
}

// One row of the crop table. `rect` is the request as x, y, width and height, and `expected` is
// left blank where `empty` is set, because no image comes back then.
struct CropCase
{
    const char* name;
    ZRectI rect;
    bool empty;
    ZRectI expected; // the part of the source that was copied
    // GoogleTest finds this by argument lookup and prints the case's name in place of its raw
    // bytes.
    friend void PrintTo(const CropCase& c, std::ostream* os) { *os << c.name; }
};

class CropCases : public ::testing::TestWithParam<CropCase>
{
};

TEST_P(CropCases, ClipsToTheImage)
{
    const CropCase& c = GetParam();
    ptr<ZImageData> image = Gradient(10, 8);
    // Crop hands back a raw pointer to a reference-counted image. The deleter wraps it in a ptr,
    // which releases it on leaving the lambda, so every exit from the test frees the crop;
    // unique_ptr does not call the deleter for null.
    std::unique_ptr<ZImageData, void (*)(ZImageData*)> crop(image->Crop(c.rect),
                                                             [](ZImageData* i) { ptr<ZImageData> release = i; });
    if (c.empty)
    {
        EXPECT_EQ(crop.get(), nullptr);
        return;
    }
    ASSERT_NE(crop.get(), nullptr);
    ASSERT_EQ(crop->GetWidth(), c.expected.GetWidth());
    ASSERT_EQ(crop->GetHeight(), c.expected.GetHeight());
    EXPECT_TRUE(crop->IsChanged());
    // Cropped pixel (x, y) must equal the source pixel offset by the clipped corner, not by the
    // requested one.
    for (int y = 0; y < crop->GetHeight(); ++y)
        for (int x = 0; x < crop->GetWidth(); ++x)
            ASSERT_EQ(crop->GetPixel(x, y), image->GetPixel(c.expected.GetX() + x, c.expected.GetY() + y));
}

// Edges are clipped against the 10 × 8 image. NegativeCorner runs from -2 to -2 + 5 = 3, leaving 3
// columns and 3 rows; PastRightAndBottom would end at 13 and 11, so 2 columns and 2 rows remain.
// In HostileExtremes x + width exceeds the int range, so the sum must not be formed in 32 bits.
// HugeSizeFromNegative ends at INT_MIN + INT_MAX = -1, just left of the image.
INSTANTIATE_TEST_SUITE_P(
    Table, CropCases,
    ::testing::Values(CropCase{"Inside", {2, 3, 4, 2}, false, {2, 3, 4, 2}},
                      CropCase{"NegativeCorner", {-2, -2, 5, 5}, false, {0, 0, 3, 3}},
                      CropCase{"PastRightAndBottom", {8, 6, 5, 5}, false, {8, 6, 2, 2}},
                      CropCase{"WholeAndMore", {-100, -100, 1000, 1000}, false, {0, 0, 10, 8}},
                      CropCase{"EntirelyOutside", {20, 0, 4, 4}, true, {}},
                      CropCase{"NegativeSize", {2, 2, -3, 4}, true, {}},
                      CropCase{"ZeroSize", {2, 2, 0, 4}, true, {}},
                      CropCase{"HostileExtremes", {INT_MAX, INT_MIN, INT_MAX, INT_MAX}, true, {}},
                      CropCase{"HugeSizeFromNegative", {INT_MIN, 0, INT_MAX, 3}, true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ImageData, CopyRectClipsSourceAndDestination)
{
    // The destination is where the corner of the unclipped rectangle would land, so clipping one
    // side shifts the other. With the destination at x = -3 and a width of 4, only source column 3
    // arrives, in column 0. With a source rectangle starting at -2 and 3 wide, only source column
    // 0 exists, and it arrives in column 2.
    struct Case
    {
        const char* name;
        vec2i destination;
        ZRectI rect;
        int copiedCount; // pixels that must change
    } cases[] = {
        {"inside", {1, 1}, {0, 0, 2, 2}, 4},
        {"destination past the right edge", {5, 5}, {0, 0, 4, 4}, 1},
        {"destination left of the image", {-3, 0}, {0, 0, 4, 1}, 1},
        {"source rect beyond the source", {0, 0}, {2, 2, 10, 10}, 2 * 2},
        {"source rect left of the source", {0, 0}, {-2, 0, 3, 1}, 1},
        {"entirely outside", {100, 100}, {0, 0, 4, 4}, 0},
        {"hostile", {INT_MAX, INT_MIN}, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, 0},
    };
    for (const Case& c : cases)
    {
        ptr<ZImageData> source = Gradient(4, 4);
        // A new, blank page for each case, so every non-zero pixel found below was written by this
        // one CopyRect.
        ptr<ZImageData> page = new ZImageData(6, 6, 4);
        page->CopyRect(c.destination, c.rect, source);
        int changed = 0;
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x)
                if (uint32_t p = page->GetPixel(x, y))
                {
                    ++changed;
                    // Every written pixel carries the source pixel it came from.
                    int sx = x - c.destination.x + c.rect.GetX(), sy = y - c.destination.y + c.rect.GetY();
                    // Checked before GetPixel is called, so a stray write is reported instead of
                    // reading outside the source.
                    ASSERT_TRUE(sx >= 0 && sx < 4 && sy >= 0 && sy < 4) << c.name;
                    EXPECT_EQ(p, source->GetPixel(sx, sy)) << c.name;
                }
        EXPECT_EQ(changed, c.copiedCount) << c.name;
    }
}

TEST(ImageData, PasteChannelReadsTheBitmapWithItsOwnWidth)
{
    // A 3 × 2 glyph with distinct bytes, pasted so that its first column falls off the left edge.
    uint8_t glyph[6] = {1, 2, 3, 4, 5, 6};
    ptr<ZImageData> source = new ZImageData(glyph, 3, 2, 1, true);
    ptr<ZImageData> atlas = new ZImageData(4, 4, 1);
    // Glyph column 0 would land at x = -1 and is cut, leaving 2, 3 in atlas row 1 and 5, 6 in row
    // 2. Stepping through the glyph with the atlas's width of 4 instead of its own 3 would put 6,
    // not 5, at the start of row 2.
    atlas->PasteChannel(ZRectI(-1, 1, 3, 2), source);
    const uint8_t* p = atlas->GetPixels();
    EXPECT_EQ(p[1 * 4 + 0], 2);
    EXPECT_EQ(p[1 * 4 + 1], 3);
    EXPECT_EQ(p[2 * 4 + 0], 5);
    EXPECT_EQ(p[2 * 4 + 1], 6);
    int nonZero = 0;
    for (int i = 0; i < 16; ++i)
        nonZero += p[i] != 0;
    // Four bytes and no more: nothing wrapped round to the end of a neighbouring row.
    EXPECT_EQ(nonZero, 4);

    // A rectangle larger than the source reads no further than the source.
    ptr<ZImageData> atlas2 = new ZImageData(8, 8, 1);
    // The rectangle asks for 8 × 8 but the source holds 3 × 2, so column 3 and row 2 of the atlas
    // must stay zero.
    atlas2->PasteChannel(ZRectI(0, 0, 8, 8), source);
    EXPECT_EQ(atlas2->GetPixels()[2], 3);
    EXPECT_EQ(atlas2->GetPixels()[3], 0);
    EXPECT_EQ(atlas2->GetPixels()[8 + 2], 6);
    EXPECT_EQ(atlas2->GetPixels()[16], 0);
    atlas2->PasteChannel(ZRectI(100, 0, 3, 2), source); // entirely outside: nothing
}

TEST(ImageData, BleedColorsSpreadsOnePassAtATime)
{
    ptr<ZImageData> strip = new ZImageData(3, 1, 4);
    strip->SetPixel(0, 0, RGBA(255, 0, 0, 255));
    // The first pass colours pixel 1 from the opaque pixel, the second colours pixel 2 from pixel
    // 1. Colour spreads while alpha stays 0, so the visible picture is unchanged.
    strip->BleedColors();
    EXPECT_EQ(strip->GetPixel(1, 0), RGBA(255, 0, 0, 0));
    EXPECT_EQ(strip->GetPixel(2, 0), RGBA(255, 0, 0, 0));
    EXPECT_EQ(strip->GetPixel(0, 0), RGBA(255, 0, 0, 255));

    // Two opaque neighbours average; a pixel reached in the second pass averages the first pass's colours.
    ptr<ZImageData> mix = new ZImageData(3, 2, 4);
    mix->SetPixel(0, 0, RGBA(200, 0, 0, 255));
    mix->SetPixel(2, 0, RGBA(0, 100, 0, 255));
    mix->BleedColors();
    // The average counts only neighbours that have a colour to give: (200 + 0) / 2 = 100 red and
    // (0 + 100) / 2 = 50 green. Blank pixels in the row below would darken it if they counted.
    EXPECT_EQ(mix->GetPixel(1, 0), RGBA(100, 50, 0, 0));
    EXPECT_EQ(mix->GetPixel(1, 1) >> 24, 0u);
}

TEST(ImageData, BleedColorsLeavesOpaqueAndFullyTransparentImagesAlone)
{
    // The gradient's alpha runs from 252 to 255 here, so no pixel is transparent and there is
    // nothing to fill.
    ptr<ZImageData> opaque = Gradient(4, 4);
    ptr<ZImageData> before = new ZImageData(*opaque);
    opaque->BleedColors();
    EXPECT_EQ(0, std::memcmp(opaque->GetPixels(), before->GetPixels(), 64));

    ptr<ZImageData> clear = new ZImageData(4, 4, 4);
    for (int i = 0; i < 16; ++i)
        clear->GetPixels()[i * 4] = 9; // colour without alpha
    // Without a single visible pixel there is no colour to spread from, so the 9 stored in each
    // red byte must remain.
    clear->BleedColors();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(clear->GetPixel(i % 4, i / 4), RGBA(9, 0, 0, 0));
}

TEST(ImageData, WritableFolderShadowsTheContentRoot)
{
    ztest::MountedRoots roots;
    ASSERT_TRUE(Gradient(2, 2)->Save("shadow.png"));
    const std::string writableCopy = roots.writable.Get("shadow.png");
    // Save writes to the writable folder alone, so the 5 × 3 file is made there, its bytes are
    // moved to the content root, and the 2 × 2 file is put back. The loaded width, 2 or 5, then
    // tells which root was read.
    ASSERT_TRUE(Gradient(5, 3)->Save("shadow.png"));
    roots.content.Put("shadow.png", roots.writable.Get("shadow.png"));
    roots.writable.Put("shadow.png", writableCopy);
    roots.content.Put("only-content.png", writableCopy);
    EXPECT_EQ(LoadNow("shadow.png")->GetWidth(), 2) << "the file saved in the writable folder wins";
    EXPECT_EQ(LoadNow("only-content.png")->GetWidth(), 2) << "a file only in the bundle is still found";
    // A path with redundant `.` and `/` parts has to reach the same writable file.
    EXPECT_EQ(LoadNow(".//shadow.png")->GetWidth(), 2);
}

namespace
{
// Stores the low 16 bits, lowest byte first, as TGA and BMP do: 16384 (0x4000) becomes 00 40.
// Higher bits are dropped.
void PutLE16(std::string& s, size_t at, uint32_t v)
{
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>(v >> 8);
}
void PutLE32(std::string& s, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s[at + i] = static_cast<char>(v >> (8 * i));
}

// An 18-byte TGA header of the given type, sides and bits per pixel, followed by `payload` bytes.
std::string Tga(int type, uint32_t width, uint32_t height, int bits, size_t payload)
{
    // Everything not set below stays zero, including the id length and the colour-map fields, so
    // the pixels begin right at byte 18.
    std::string file(18 + payload, '\0');
    file[2] = static_cast<char>(type);
    PutLE16(file, 12, width);
    PutLE16(file, 14, height);
    file[16] = static_cast<char>(bits);
    return file;
}

// A 54-byte BMP header (BITMAPINFOHEADER, uncompressed) followed by `payload` bytes.
std::string Bmp(int32_t width, int32_t height, int bits, size_t payload)
{
    // 54 is the 14-byte file header plus the 40-byte info header. Compression at byte 30 stays 0,
    // meaning uncompressed. Negative sides are stored as two's complement; a negative height is
    // legal and means rows run from top to bottom, while a negative width is not.
    std::string file(54 + payload, '\0');
    file[0] = 'B';
    file[1] = 'M';
    PutLE32(file, 2, static_cast<uint32_t>(file.size()));
    PutLE32(file, 10, 54);
    PutLE32(file, 14, 40);
    PutLE32(file, 18, static_cast<uint32_t>(width));
    PutLE32(file, 22, static_cast<uint32_t>(height));
    PutLE16(file, 26, 1);
    PutLE16(file, 28, static_cast<uint32_t>(bits));
    return file;
}
// The BMP with its compression field set.
std::string BmpCompressed(std::string file, uint32_t compression)
{
    PutLE32(file, 30, compression);
    return file;
}
} // namespace

TEST(ImageData, HostileFilesAreRefusedWithOneLineBeforeDecoding)
{
    ztest::MountedRoots roots;
    ASSERT_TRUE(Gradient(2, 2)->Save("small.png"));
    const std::string png = roots.writable.Get("small.png");
    // Pins the layout the edits below depend on: the signature (8) and the IHDR chunk (25) end at
    // byte 33, where the next chunk's length stands, followed by its type at 37.
    ASSERT_EQ(png.substr(37, 4), "IDAT");
    std::string hugeChunk = png;
    PutBE32(hugeChunk, 33, 1270000000u);
    std::string hugeSides = png;
    // The IHDR checksum is left stale this time. The expected lines still speak of the sides, so
    // the size check must not wait for the checksum to be verified.
    PutBE32(hugeSides, 16, 16384);
    PutBE32(hugeSides, 20, 16384);
    std::string zeroSides = png;
    PutBE32(zeroSides, 16, 0);
    // An empty IDAT chunk (with its CRC) before the real one.
    const std::string emptyFirstData = png.substr(0, 33) + std::string("\0\0\0\0IDAT\xAE\x42\x60\x82", 12) + png.substr(33);
    // Start of image, a 4-byte APP0, a one-component baseline frame of 16384×16384, end of image.
    static const char kJpeg[] = "\xFF\xD8\xFF\xE0\x00\x04JF\xFF\xC0\x00\x0B\x08\x40\x00\x40\x00\x01\x01\x11\x00\xFF\xD9";

    struct Case
    {
        const char* name;
        std::string file;
        // Searched for as a part of the output, so it may stop early: the PNG line ends before the
        // byte count, which depends on how well the file was compressed.
        std::string line;
    };
    // The byte counts follow from the headers. TGA: 16384 × 16384 × 4 + 18 = 1073741842;
    // run-length coded, at best 128 pixels per 5-byte packet, 2097152 × 5 + 18 = 10485778. At 15
    // bits a pixel takes 2 bytes. BMP at 4 bits: 12544 / 2 × 10240 = 64225280. PNM: 16384 × 16384
    // × 3 plus the 23 header bytes = 805306391. Literals with zero bytes inside are given an
    // explicit length, as the string would otherwise end at the first one.
    const Case cases[] = {
        {"TGA header only", Tga(2, 16384, 16384, 32, 0),
         "TGA: an image of 16384x16384 needs at least 1073741842 bytes, the file holds 18"},
        {"TGA run-length header only", Tga(10, 16384, 16384, 32, 0),
         "TGA: an image of 16384x16384 needs at least 10485778 bytes, the file holds 18"},
        {"TGA short payload", Tga(3, 4, 4, 8, 15), "TGA: an image of 4x4 needs at least 34 bytes, the file holds 33"},
        {"TGA zero width", Tga(2, 0, 4, 32, 64), "TGA: an image of 0x4 has no pixels"},
        // The decoder reads the missing descriptor byte as 0 and would make 11021x3586 pixels of nothing.
        {"TGA header one byte short", Tga(2, 11021, 3586, 15, 0).substr(0, 17),
         "TGA: an image of 11021x3586 needs at least 79042630 bytes, the file holds 17"},
        {"BMP zero height", Bmp(4, 0, 32, 64), "BMP: an image of 4x0 has no pixels"},
        {"BMP negative width", Bmp(-4, 4, 32, 64), "BMP: an image of -4x4 has no pixels"},
        {"BMP header only", Bmp(16384, -16384, 24, 0),
         "BMP: an image of 16384x-16384 needs 805306368 bytes of pixels, the file holds 54"},
        // The decoder reads the missing bytes as 0: an uncompressed 4-bit image.
        {"BMP header cut short", Bmp(12544, 10240, 4, 0).substr(0, 29),
         "BMP: an image of 12544x10240 needs 64225280 bytes of pixels, the file holds 29"},
        // A negative compression field, which the decoder reads as uncompressed.
        {"BMP negative compression", BmpCompressed(Bmp(13312, 3645, 8, 0), 0xffffff00u),
         "BMP: an image of 13312x3645 needs 48522240 bytes of pixels, the file holds 54"},
        {"PNG chunk beyond the file", hugeChunk,
         "PNG: chunk 'IDAT' at byte 33 declares 1270000000 bytes, beyond the file's " + std::to_string(png.size())},
        {"PNG sides beyond its data", hugeSides, "PNG: an image of 16384x16384 cannot come from "},
        {"PNG zero width", zeroSides, "PNG: an image of 0x2 has no pixels"},
        {"PNG empty first image data", emptyFirstData, "PNG: an empty IDAT chunk at byte 33 comes before any image data"},
        {"JPEG frame beyond its data",
         std::string(kJpeg, sizeof kJpeg - 1), "JPEG: an image of 16384x16384 cannot come from 23 bytes"},
        // 16 lengths of 17 codes each; the decoder's tables hold 256. Fill bytes come before the
        // start of the image and before the marker, which the decoder skips.
        {"JPEG Huffman table of too many codes",
         std::string("\xFF\xFF\xD8\xFF\xFF\xC4\x00\x13\x00", 9) + std::string(16, '\x11'),
         "JPEG: a Huffman table of 272 codes (at most 256)"},
        // The same behind an empty table segment and bytes the decoder skips before the next marker.
        {"JPEG Huffman table behind skipped bytes",
         std::string("\xFF\xD8\xFF\xC4\x00\x02junk\xFF\xC4\x00\x13\x00", 15) + std::string(16, '\x11'),
         "JPEG: a Huffman table of 272 codes (at most 256)"},
        {"GIF screen beyond its data", std::string("GIF89a\x00\x40\x00\x40\x00\x00\x00", 13),
         "GIF: an image of 16384x16384 cannot come from 13 bytes"},
        {"GIF zero height", std::string("GIF89a\x04\x00\x00\x00\x00\x00\x00", 13), "GIF: an image of 4x0 has no pixels"},
        {"PSD header only", std::string("8BPS\x00\x01\x00\x00\x00\x00\x00\x00\x00\x03\x00\x00\x40\x00\x00\x00\x40\x00\x00\x08\x00\x03", 26),
         "PSD: an image of 16384x16384 needs at least 12582912 bytes, the file holds 26"},
        {"PNM header only", "P6\n# c\n16384 16384\n255\n",
         "PNM: an image of 16384x16384 needs 805306391 bytes, the file holds 23"},
        {"PNM zero width", "P5 0 4 255\n1234", "PNM: an image of 0x4 has no pixels"},
        // The decoder's int would overflow on any of the three numbers.
        {"PNM width beyond 31 bits", "P6 6666666666666 4 255\n1234", "PNM: a number of the header does not fit in 31 bits"},
        {"PNM 16-bit samples", "P6 1 1 616\n123456", "PNM: an image of 1x1 has 16-bit samples (largest value 616), which are not read"},
        {"PNM largest value beyond 31 bits", "P5 4 4 2147483648\n1234", "PNM: a number of the header does not fit in 31 bits"},
    };
    for (const Case& c : cases)
    {
        roots.content.Put("hostile.img", c.file);
        ztest::CaptureStdout capture;
        ptr<ZImageData> image = LoadNow("hostile.img");
        const std::string out = capture.Finish();
        EXPECT_TRUE(image->IsFailed()) << c.name;
        EXPECT_EQ(image->GetPixels(), nullptr) << c.name;
        // The sides read from the header must not be left in an image that failed.
        EXPECT_EQ(image->GetWidth(), 0) << c.name;
        const std::string line = "[ERR] " + c.line;
        EXPECT_NE(out.find(line), std::string::npos) << c.name << "\n" << out;
        // Counts the error lines: a refusal prints exactly one, so a second message from a later
        // stage such as the decoder would fail the case.
        size_t errors = 0;
        for (size_t at = out.find("[ERR] "); at != std::string::npos; at = out.find("[ERR] ", at + 1))
            ++errors;
        EXPECT_EQ(errors, 1u) << c.name << "\n" << out;
    }
    // A well-formed file still loads.
    roots.content.Put("fine.tga", Tga(3, 2, 2, 8, 4));
    // The file holds 18 + 2 × 2 = 22 bytes, exactly the minimum for its sides, so a size check
    // that is off by one would refuse it. The grey PNM below is just as tight, with four samples
    // for four pixels.
    ztest::CaptureStdout capture;
    ptr<ZImageData> fine = LoadNow("fine.tga");
    capture.Finish();
    EXPECT_TRUE(fine->IsLoaded());
    EXPECT_EQ(fine->GetWidth(), 2);
    roots.content.Put("fine.pgm", std::string("P5 2 2 255\n\x01\x02\x03\x04"));
    ztest::CaptureStdout again;
    ptr<ZImageData> grey = LoadNow("fine.pgm");
    again.Finish();
    EXPECT_TRUE(grey->IsLoaded());
    EXPECT_EQ(grey->GetHeight(), 2);
}
