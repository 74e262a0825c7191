// Textures: the load chain over converted forms, the upload with its flags, drawing through the textured
// material with the image's orientation checked in pixels, hit masks, reloads, and the texture cache.
#include "support/RenderTestFixture.h"

#include "core/NotificationManager.h"
#include "core/ZMD5.h"
#include "core/ZSecureContent.h"
#include "platform/ZPlatform.h"
#include "resources/BlockData.h"
#include "resources/ZResourceManager.h"
#include "resources/ZTexture.h"
#include "resources/ZTextureManager.h"
#include "support/CaptureOutput.h"
#include "support/TempFolder.h"

#include <cstring>
#include <string>

namespace
{
// Loads textures from small files built in memory and checks what reaches GL, the log, the screen
// and the manager's cache. Helpers encode or assemble the files, the tests mount them as content,
// and LoadNow loads one synchronously and keeps its log. A background load takes effect only when
// the resource manager's Update hands it back, so those tests call WaitUntilIdle first and Update
// second. The cache outlives each test, so the manager tests remove what they add, either
// themselves or through the fixture's teardown.
uint32_t RGBA(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255)
{
    // Red lands in the lowest byte: RGBA(1, 2, 3, 200) is 0xC8030201. The values compared with
    // Pixel() run the other way, with red in the highest byte.
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
}

// Encodes through the mounted writable folder (mounting other roots here would unmount the caller's).
std::string PngBytes(const ztest::MountedRoots& roots, ZImageData* image)
{
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value. Each call overwrites the same file, which does no harm since the bytes are
    // returned.
    EXPECT_TRUE(image->Save("fixture.png"));
    return roots.writable.Get("fixture.png");
}

// A 4 × 2 image: top row red, green, green, green; bottom row blue, white, white, white.
std::string CornerPng(const ztest::MountedRoots& roots)
{
    // The left column differs from the rest in both rows, so a vertical flip and a horizontal
    // mirror each change the corners.
    ptr<ZImageData> image = new ZImageData(4, 2, 4);
    for (int x = 0; x < 4; ++x)
    {
        image->SetPixel(x, 0, x == 0 ? RGBA(255, 0, 0) : RGBA(0, 255, 0));
        image->SetPixel(x, 1, x == 0 ? RGBA(0, 0, 255) : RGBA(255, 255, 255));
    }
    return PngBytes(roots, image);
}

// Builds the packed form of a converted file: four bytes with the unpacked size, lowest byte
// first, then the compressed data. The 84-byte KTX fixture therefore starts with 54 00 00 00 in
// hex.
std::string Pack(const std::vector<uint8_t>& bytes)
{
    ZByteBuffer packed = CompressBytes(bytes.data(), bytes.size());
    std::string out(4, '\0');
    const uint32_t n = static_cast<uint32_t>(bytes.size());
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<char>(n >> (8 * i));
    out.append(reinterpret_cast<const char*>(packed.GetData()), packed.GetSize());
    return out;
}

// Writes v with its lowest byte first. There is no bounds check, so at + 4 must not exceed the
// vector's size.
void LE32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// A KTX container of one ETC2 RGBA8 EAC block: alpha 255, individual-mode colour (0x88, 0x44, 0x22) + 2.
std::vector<uint8_t> EtcKtx()
{
    std::vector<uint8_t> b(68 + 16, 0);
    LE32(b, 0, 0x58544BAB);
    LE32(b, 28, 0x9278);
    // Width and height. The container is 4 × 4 while the PNG beside it is 4 × 2, so the height
    // tells which of the two was loaded.
    LE32(b, 36, 4);
    LE32(b, 40, 4);
    const uint8_t block[16] = {255, 0, 0, 0, 0, 0, 0, 0, 0x88, 0x44, 0x22, 0, 0, 0, 0, 0};
    std::memcpy(b.data() + 68, block, 16);
    return b;
}

// Builds a 4 × 4 DXT5 file: 128 bytes of signature and header, then one 16-byte block. The block
// stays zero because the test using it looks at format and size, not at pixels.
std::vector<uint8_t> Dxt5Dds()
{
    std::vector<uint8_t> b(128 + 16, 0);
    LE32(b, 0, 0x20534444);
    LE32(b, 4, 124);
    LE32(b, 8, 0x1007);
    LE32(b, 12, 4);
    LE32(b, 16, 4);
    LE32(b, 76, 32);
    LE32(b, 80, 0x4);
    std::memcpy(b.data() + 84, "DXT5", 4);
    LE32(b, 108, 0x1000);
    return b;
}

// Counts occurrences of the text anywhere, not only at line starts. Callers include the closing
// newline, so a longer line with the same beginning is not counted.
size_t CountLines(const std::string& text, const std::string& line)
{
    size_t count = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
        ++count;
    return count;
}

// Built from the whole range, so the zero bytes that fill much of these fixtures are kept instead
// of ending the string.
std::string AsString(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// Converted .pkm and packed .bin fixtures are mounted under this folder; without a platform object
// the name falls back to "data".
std::string DataFolder()
{
    return gPlatform ? gPlatform->GetPlatformDataDirectory() : std::string("data");
}

class TextureTest : public RenderTest
{
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        // A skip in the base SetUp returns only from that function, so this one has to stop by
        // itself before it asserts anything.
        if (IsSkipped())
            return;
        // The expectations on decoding ETC in software and passing over ASTC hold only under the
        // PC rules.
        ASSERT_TRUE(gPlatform && gPlatform->IsPC()) << "the Linux build runs the PC rules";
    }

    // Load mode 0 finishes the load before returning, so the texture can be examined at once.
    ptr<ZTexture> LoadNow(const std::string& path, int maskMode = 0)
    {
        ztest::CaptureStdout capture;
        ptr<ZTexture> texture = ZTexture::CreateFromFile(path, 0, maskMode);
        mOutput = capture.Finish();
        return texture;
    }

    // Log of the latest LoadNow call only; the next call replaces it.
    std::string mOutput;
};
} // namespace

TEST_F(TextureTest, PngDrawnThroughTheTexturedMaterialKeepsItsOrientation)
{
    ztest::MountedRoots roots;
    roots.content.Put("textures/corners.png", CornerPng(roots));
    ptr<ZTexture> texture = LoadNow("textures/corners.png");
    ASSERT_TRUE(texture->IsLoaded());
    EXPECT_TRUE(texture->IsPremultiplied());
    EXPECT_TRUE(texture->GetFlipOnUpload());
    EXPECT_FALSE(texture->GetPremultiplyOnUpload());
    EXPECT_NE(texture->GetId(), 0u);
    EXPECT_EQ(texture->GetPixels(), nullptr) << "the CPU copy is dropped after the upload";
    // 4 × 2 pixels of 4 bytes each, 32 bytes: the size is still reported although the CPU copy is
    // gone.
    EXPECT_EQ(texture->GetMemorySize(), 4 * 2 * 4);
    EXPECT_NE(mOutput.find("Loaded texture from: 'textures/corners.png'\n"), std::string::npos) << mOutput;

    // The quad spans x 0..4 and y -2..0; scaled ×16 and moved to (50, 150) it covers GL x 50..114, y 118..150.
    mat4x4 model = mat4x4::MakeScale(16, 16, 1);
    model *= mat4x4::MakeTranslation(50, 150, 0);
    gRender.SetMatrix(ZMatrixType::Model, model);
    gRender.SetShader(gRender.mMaterialTextured);
    gRender.BindTexture(texture, 0);
    texture->GetMesh(0).Draw();
    gRender.Flush();
    // Each sample lies 4 screen pixels inside a corner. At 16 pixels per texel, x 54 is (54 - 50)
    // / 16 = 0.25, in the first column, and x 110 is 3.75, in the last. Likewise y 146 is 0.25
    // below the top edge, in the top row, and y 122 is 1.75, in the bottom row.
    EXPECT_EQ(Pixel(54, 146), kRed) << "image top-left at the quad's top-left";
    EXPECT_EQ(Pixel(110, 146), kGreen) << "top-right";
    EXPECT_EQ(Pixel(54, 122), kBlue) << "bottom-left";
    EXPECT_EQ(Pixel(110, 122), 0xFFFFFFFFu) << "bottom-right";
    EXPECT_EQ(Pixel(40, 130), kBlack) << "outside the quad";
    // gRender outlives the test, so the texture is unbound before the local reference to it goes.
    gRender.BindTexture(nullptr, 0);
}

TEST_F(TextureTest, MissingFileFailsOnceAndDrawsWithNoTexture)
{
    ztest::MountedRoots roots;
    ptr<ZTexture> texture = LoadNow("textures/none.png");
    EXPECT_TRUE(texture->IsFailed());
    EXPECT_FALSE(texture->IsLoaded());
    // Both messages are searched as one string, so the error has to follow directly on the
    // attempt.
    EXPECT_NE(mOutput.find("Loading image: textures/none.png\nLoading ERROR: textures/none.png\n"), std::string::npos)
        << mOutput;
    EXPECT_EQ(mOutput.find("Loaded texture"), std::string::npos);
    // A fresh capture, so that only output from the GetId calls below can appear in it.
    ztest::CaptureStdout capture;
    EXPECT_EQ(texture->GetId(), 0u);
    EXPECT_EQ(texture->GetId(), 0u);
    EXPECT_EQ(capture.Finish(), "") << "binding a failed texture retries nothing and logs nothing";
    EXPECT_EQ(texture->GetMemorySize(), 0);
}

TEST_F(TextureTest, EtcContainerIsDecodedInSoftwareOnPcAndUploadedUnflipped)
{
    ztest::MountedRoots roots;
    // The PNG is present and readable, so loading the container shows a preference and not a
    // fallback.
    roots.content.Put("textures/hero.png", CornerPng(roots));
    roots.content.Put(DataFolder() + "/hero.pkm", AsString(EtcKtx()));
    ptr<ZTexture> texture = LoadNow("textures/hero.png");
    ASSERT_TRUE(texture->IsLoaded());
    EXPECT_EQ(mOutput.find("Loading image:"), std::string::npos) << "the source image is not read: " << mOutput;
    EXPECT_FALSE(texture->IsCompressed());
    // An image read from PNG is flipped on upload; the decoded container goes up with its rows as
    // stored.
    EXPECT_FALSE(texture->GetFlipOnUpload());
    EXPECT_EQ(texture->GetWidth(), 4);
    EXPECT_EQ(texture->GetHeight(), 4);

    gRender.SetShader(gRender.mMaterialTextured);
    // The 4 × 4 quad hangs below its origin, so it covers x 10..14 and y 16..20, and the pixel
    // (12, 18) is its middle.
    gRender.SetMatrix(ZMatrixType::Model, mat4x4::MakeTranslation(10, 20, 0));
    gRender.BindTexture(texture, 0);
    texture->GetMesh(0).Draw();
    gRender.Flush();
    // The block's colour with 2 added to each channel: 0x88 becomes 0x8A, 0x44 becomes 0x46 and
    // 0x22 becomes 0x24, with alpha 255.
    EXPECT_EQ(Pixel(12, 18), 0x8A4624FFu);
    gRender.BindTexture(nullptr, 0);
}

TEST_F(TextureTest, PackedEtcContainerUnderItsMd5NameIsPreferred)
{
    ztest::MountedRoots roots;
    roots.content.Put("textures/a.b/c", CornerPng(roots));
    // A dot in a folder name is not an extension: the converted name is the whole path plus ".pkm".
    const std::string packedName = DataFolder() + "/" + MD5HexOfString("textures/a.b/c.pkm") + ".bin";
    // The hash is taken over the converted path without the data folder; the folder and ".bin" are
    // added around it.
    roots.content.Put(packedName, Pack(EtcKtx()));
    ptr<ZTexture> texture = LoadNow("textures/a.b/c");
    ASSERT_TRUE(texture->IsLoaded());
    EXPECT_EQ(texture->GetWidth(), 4);
    EXPECT_EQ(texture->GetHeight(), 4) << "the container, not the 4 × 2 PNG";
}

TEST_F(TextureTest, DdsWinsWhereTheGlTakesS3tcAndIsUploaded)
{
    // Support for S3TC depends on the driver, so the test is skipped where the extension is
    // absent.
    if (!gRender.HasExtension("GL_EXT_texture_compression_s3tc"))
        GTEST_SKIP() << "no S3TC on this GL";
    ztest::MountedRoots roots;
    roots.content.Put("textures/stone.png", CornerPng(roots));
    // The .dds sits beside the source image, not in the data folder as the .pkm does.
    roots.content.Put("textures/stone.dds", AsString(Dxt5Dds()));
    ptr<ZTexture> texture = LoadNow("textures/stone.png");
    ASSERT_TRUE(texture->IsLoaded());
    EXPECT_TRUE(texture->IsCompressed());
    EXPECT_EQ(texture->GetCompressedFormat(), static_cast<GLenum>(0x83F3));
    EXPECT_NE(texture->GetId(), 0u) << "S3TC blocks are uploaded, not dropped";
    // One 4 × 4 block takes 16 bytes; the same pixels uncompressed would take 64.
    EXPECT_EQ(texture->GetMemorySize(), 16);
}

TEST_F(TextureTest, AstcIsSkippedOnPcAndThePngLoads)
{
    ztest::MountedRoots roots;
    roots.content.Put("textures/sky.png", CornerPng(roots));
    std::vector<uint8_t> astc(16 + 16, 0);
    astc[4] = astc[5] = 6;
    astc[6] = 1;
    // The header gives 6 × 6 pixels, so a load of this file could not pass for the 4 × 2 PNG.
    astc[7] = 6, astc[10] = 6, astc[13] = 1;
    roots.content.Put(DataFolder() + "/" + MD5HexOfString("textures/sky.astc") + ".bin", Pack(astc));
    ptr<ZTexture> texture = LoadNow("textures/sky.png");
    ASSERT_TRUE(texture->IsLoaded());
    EXPECT_FALSE(texture->IsCompressed());
    EXPECT_EQ(texture->GetWidth(), 4);
    EXPECT_EQ(texture->GetHeight(), 2);
}

TEST_F(TextureTest, HitMaskOnlyInMaskModeTwo)
{
    ztest::MountedRoots roots;
    ptr<ZImageData> image = new ZImageData(3, 2, 4);
    image->SetPixel(2, 1, RGBA(1, 2, 3, 200));
    // An alpha of 1 already counts as a hit, so the mask is not cut at half opacity.
    image->SetPixel(0, 0, RGBA(1, 2, 3, 1));
    roots.content.Put("mask.png", PngBytes(roots, image));
    ptr<ZTexture> masked = LoadNow("mask.png", 2);
    // Two CreateFromFile calls on one path give separate textures, each with its own mask mode,
    // unlike the manager's shared ones.
    ptr<ZTexture> plain = LoadNow("mask.png", 0);
    struct Case
    {
        int x, y;
        // (2, 1) hits while (2, 0) misses, so y counts rows from the top, as SetPixel does. The
        // last three points lie just outside the 3 × 2 image, at x = -1, x = 3 and y = 2, and must
        // answer false.
        bool hit;
    } cases[] = {{2, 1, true}, {0, 0, true}, {1, 0, false}, {2, 0, false}, {-1, 0, false}, {3, 1, false}, {0, 2, false}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(masked->HitTest(c.x, c.y), c.hit) << c.x << "," << c.y;
        EXPECT_FALSE(plain->HitTest(c.x, c.y)) << "no mask in mode 0";
    }
}

// Follows one background load through its stages: requested, finished by the loader, and handed
// back by Update. Only the last gives the texture a GL name, a log line and a signal to its
// listeners.
TEST_F(TextureTest, AsynchronousTextureIsNotUploadedBeforeUpdate)
{
    ztest::MountedRoots roots;
    roots.content.Put("async.png", CornerPng(roots));
    ptr<ZTexture> texture = ZTexture::CreateFromFile("async.png", 1, 0);
    int owner = 0, emitted = 0;
    texture->GetListeners().Subscribe(&owner, [&](Any sender, const ZSignal::Arguments&) {
        ++emitted;
        EXPECT_EQ(AnyCast<ZTexture*>(sender), texture.get());
    });
    // Asking for the name neither waits for the load nor forces it.
    EXPECT_EQ(texture->GetId(), 0u);
    ZResourceManager::Instance().WaitUntilIdle();
    EXPECT_EQ(texture->GetId(), 0u) << "the load is not handed back until Update";
    ztest::CaptureStdout capture;
    ZResourceManager::Instance().Update();
    EXPECT_EQ(capture.Finish(), "Loaded texture from: 'async.png'\n");
    // One signal for the load, with the texture itself as the sender, as checked in the listener.
    EXPECT_EQ(emitted, 1);
    EXPECT_NE(texture->GetId(), 0u);
}

TEST_F(TextureTest, ContextRecreatedReloadsLoadedTexturesOnce)
{
    ztest::MountedRoots roots;
    roots.content.Put("ctx.png", CornerPng(roots));
    ptr<ZTexture> texture = LoadNow("ctx.png");
    // Stands by as the counterpart: the notification must pass over a texture whose load has
    // failed.
    ptr<ZTexture> failed = LoadNow("ctx-missing.png");
    ztest::CaptureStdout capture;
    NotificationManager::Instance().Notify("ContextRecreated");
    const std::string out = capture.Finish();
    // Checked with no Update in between, so the reload has to be complete when Notify returns.
    EXPECT_TRUE(texture->IsLoaded());
    EXPECT_NE(texture->GetId(), 0u);
    EXPECT_EQ(CountLines(out, "Loaded texture from: 'ctx.png'\n"), 1u) << out;
    EXPECT_EQ(out.find("Texture unloaded"), std::string::npos) << out;
    EXPECT_EQ(out.find("ctx-missing"), std::string::npos) << "a failed texture does not reload";
}

TEST_F(TextureTest, CreateFromPixelsAndFromId)
{
    const uint8_t alpha[6] = {0, 50, 100, 150, 200, 250};
    // Rows are 3 bytes long. With an alignment of 4, GL would look for the second row at byte 4
    // and read up to byte 7, past the end of the six-byte array.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    ptr<ZTexture> glyphs = ZTexture::CreateFromPixels(GL_ALPHA, GL_ALPHA, 3, 2, alpha);
    // Back to GL's default, since this setting belongs to the context and would affect later
    // uploads.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    EXPECT_TRUE(glyphs->IsLoaded());
    EXPECT_EQ(glyphs->GetLoadState(), 0);
    EXPECT_EQ(glyphs->GetChannelCount(), 1);
    EXPECT_NE(glyphs->GetId(), 0u);
    EXPECT_EQ(glyphs->GetUVRect().mSize.x, 1.0f);
    EXPECT_EQ(glyphs->GetMesh(0).GetVertexCount(), 4u);
    EXPECT_EQ(glyphs->GetMemorySize(), 6);

    GLuint name = 0;
    glGenTextures(1, &name);
    // Nothing was uploaded under this name, so the 8 × 4 × 4 = 128 bytes reported can only come
    // from the numbers passed here.
    ptr<ZTexture> wrapped = ZTexture::CreateFromId(name, 8, 4, 4);
    EXPECT_EQ(wrapped->GetId(), name);
    EXPECT_EQ(wrapped->GetMemorySize(), 8 * 4 * 4);
    wrapped->Unload();
    EXPECT_EQ(wrapped->GetId(), 0u);
    EXPECT_FALSE(glIsTexture(name));
}

// A plain TEST without the fixture, because the function only works on strings and needs no GL
// context.
TEST(TextureExtension, ReplacesOnlyTheFileNamesExtension)
{
    EXPECT_EQ(ReplaceTextureExtension("textures/hero.png", "pkm"), "textures/hero.pkm");
    // Cutting at the last dot of the whole path would give "textures/a.dds"; a dot before the last
    // separator must not count.
    EXPECT_EQ(ReplaceTextureExtension("textures/a.b/c", "dds"), "textures/a.b/c.dds");
    EXPECT_EQ(ReplaceTextureExtension("noext", "astc"), "noext.astc");
    EXPECT_EQ(ReplaceTextureExtension("a.b\\c.png", "pkm"), "a.b\\c.pkm");
}

// Adds nothing to the base fixture; it groups the cache tests under a suite name of their own.
class TextureManagerTest : public TextureTest
{
};

TEST_F(TextureManagerTest, PathsAreSharedAfterNormalisation)
{
    ztest::MountedRoots roots;
    roots.content.Put("textures/shared.png", CornerPng(roots));
    ZTextureManager& manager = ZTextureManager::Instance();
    ptr<ZTexture> a = manager.GetTexture("textures/shared.png", 0, 0);
    // Different separators, mask mode and load mode are asked for here and below, yet a path
    // already cached returns the existing texture and the new modes are not applied.
    ptr<ZTexture> b = manager.GetTexture("textures\\shared.png", 0, 2);
    ptr<ZTexture> c = manager.GetTexture("textures//shared.png", 1, 0);
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(a.get(), c.get());
    EXPECT_EQ(a->GetMaskMode(), 0) << "the cached texture keeps the mask mode it was made with";
    EXPECT_EQ(manager.FindTexture("textures\\shared.png").get(), a.get());
    EXPECT_EQ(manager.FindTexture("textures/other.png").get(), nullptr);
    // FindTexture normalises its path but RemoveTextureByName takes the key as it stands, so
    // callers must pass the normalised form.
    EXPECT_FALSE(manager.RemoveTextureByName("textures\\shared.png")) << "the key is not normalised here";
    manager.RemoveTexture(a);
    EXPECT_EQ(manager.FindTexture("textures/shared.png").get(), nullptr);

    ptr<ZTexture> first = ZTexture::Create();
    ptr<ZTexture> second = ZTexture::Create();
    manager.AddTexture("frames/one", first);
    manager.AddTexture("frames/one", second);
    // The first texture stays under a key; adding another with the same key does not replace it.
    EXPECT_EQ(manager.FindTexture("frames/one").get(), first.get());
    EXPECT_TRUE(manager.RemoveTextureByName("frames/one"));
}

TEST_F(TextureManagerTest, RemoveUnusedKeepsHeldAndLoadingTextures)
{
    ztest::MountedRoots roots;
    roots.content.Put("u/held.png", CornerPng(roots));
    roots.content.Put("u/free.png", CornerPng(roots));
    roots.content.Put("u/loading.png", CornerPng(roots));
    ZTextureManager& manager = ZTextureManager::Instance();
    ptr<ZTexture> held = manager.GetTexture("u/held.png", 0, 0);
    // This result and the two below are dropped at once, leaving a loaded, a failed and a still
    // loading texture that the test does not hold.
    manager.GetTexture("u/free.png", 0, 0);
    manager.GetTexture("u/failed.png", 0, 0);
    manager.GetTexture("u/loading.png", 1, 0);
    ztest::CaptureStdout capture;
    manager.RemoveUnused();
    const std::string out = capture.Finish();
    EXPECT_NE(out.find("Removing unused textures...\n"), std::string::npos);
    EXPECT_NE(out.find("Texture unloaded: 'u/free.png'\n"), std::string::npos) << out;
    EXPECT_TRUE(manager.FindTexture("u/held.png"));
    EXPECT_FALSE(manager.FindTexture("u/free.png"));
    EXPECT_FALSE(manager.FindTexture("u/failed.png")) << "failed textures go too";
    EXPECT_TRUE(manager.FindTexture("u/loading.png")) << "a load still in flight is never removed";
    ZResourceManager::Instance().WaitUntilIdle();
    // Update hands the load back, after which nothing protects the texture and the next
    // RemoveUnused takes it.
    ZResourceManager::Instance().Update();
    manager.RemoveUnused();
    EXPECT_FALSE(manager.FindTexture("u/loading.png"));
    held.reset();
    manager.RemoveUnused();
    EXPECT_FALSE(manager.FindTexture("u/held.png"));
}

TEST_F(TextureManagerTest, BudgetRemovesOnlyAboveTheLimit)
{
    ztest::MountedRoots roots;
    ZTextureManager& manager = ZTextureManager::Instance();
    // The limit is tested to the byte, so anything left unused in the cache has to go first.
    manager.RemoveUnused();
    ASSERT_EQ(manager.GetMemoryUsage(), 0u) << "other textures are still held";
    ptr<ZImageData> big = new ZImageData(512, 512, 4); // exactly 1 MiB once uploaded
    roots.content.Put("budget/big.png", PngBytes(roots, big));
    ptr<ZImageData> small = new ZImageData(1, 1, 4);
    roots.content.Put("budget/small.png", PngBytes(roots, small));
    // The limit is a global setting, so it is put back at the end for the tests that follow.
    const int32_t saved = ZEngineStats::Instance()->DesiredVRAMUsageMb;
    ZEngineStats::Instance()->DesiredVRAMUsageMb = 1;
    ptr<ZTexture> keep = manager.GetTexture("budget/big.png", 0, 0);
    keep.reset(); // held by the cache only
    // 512 × 512 × 4 = 1048576 bytes, the same as the limit of 1 MB set above.
    EXPECT_EQ(manager.GetMemoryUsage(), 1u << 20);
    ZResourceManager::Instance().CheckMemoryBudget();
    EXPECT_TRUE(manager.FindTexture("budget/big.png")) << "exactly at the limit nothing is removed";
    // One pixel adds 4 bytes, which makes 1048580 against a limit of 1048576, so the unheld big
    // texture has to go.
    manager.GetTexture("budget/small.png", 0, 0); // its synchronous load checks the budget: 4 bytes over
    EXPECT_FALSE(manager.FindTexture("budget/big.png"));
    ZEngineStats::Instance()->DesiredVRAMUsageMb = saved;
    manager.RemoveUnused();
}

TEST_F(TextureManagerTest, ReloadAllReloadsEveryTexture)
{
    ztest::MountedRoots roots;
    roots.content.Put("r/a.png", CornerPng(roots));
    ZTextureManager& manager = ZTextureManager::Instance();
    ptr<ZTexture> a = manager.GetTexture("r/a.png", 0, 0);
    ztest::CaptureStdout capture;
    manager.ReloadAll();
    const std::string out = capture.Finish();
    EXPECT_EQ(out.rfind("Reloading all textures...\n", 0), 0u) << out;
    EXPECT_NE(out.find("Loaded texture from: 'r/a.png'\n"), std::string::npos) << out;
    // The reload happens inside the same object, so references taken before it remain usable.
    EXPECT_TRUE(a->IsLoaded());
    manager.RemoveTexture(a);
}

// The loader thread's side of textures: these also run under the thread sanitizer.
class TextureLoadTest : public TextureTest
{
protected:
    void TearDown() override
    {
        // The cache is emptied before the base teardown runs, while the base fixture is still in
        // place.
        for (const std::string& path : mCached)
            ZTextureManager::Instance().RemoveTextureByName(path);
        TextureTest::TearDown();
    }

    ptr<ZTexture> Cached(const std::string& path, int loadMode)
    {
        // Recorded before the load is requested, so a path whose load fails is removed as well.
        mCached.push_back(path);
        return ZTextureManager::Instance().GetTexture(path, loadMode, 0);
    }

    std::vector<std::string> mCached;
};

TEST_F(TextureLoadTest, BackgroundLoadsAreReadOnlyOnceTheMainThreadHasThem)
{
    ztest::MountedRoots roots;
    const std::string png = CornerPng(roots);
    std::vector<ptr<ZTexture>> textures;
    ZTextureManager& manager = ZTextureManager::Instance();
    // A baseline, because the cache may already hold other textures; the later checks compare
    // against it and not against zero.
    const uint64_t usage = manager.GetMemoryUsage();
    for (int i = 0; i < 6; ++i)
    {
        const std::string path = "bg/" + std::to_string(i) + ".png";
        // The last path gets no file, so one load of the six fails.
        if (i != 5)
            roots.content.Put(path, png);
        textures.push_back(Cached(path, 1));
    }
    ztest::CaptureStdout capture;
    // The first pass may run while the loader is still working, the second runs after it has
    // finished. Both must see the same state, since the main thread may not see a result before
    // Update.
    for (int pass = 0; pass < 2; ++pass)
    {
        for (const ptr<ZTexture>& t : textures)
        {
            EXPECT_TRUE(t->IsLoadInFlight());
            EXPECT_FALSE(t->IsLoaded());
            EXPECT_FALSE(t->IsFailed());
            EXPECT_EQ(t->GetId(), 0u);
        }
        EXPECT_EQ(manager.GetMemoryUsage(), usage);
        // Finished by the loader but not yet handed back: still in flight.
        ZResourceManager::Instance().WaitUntilIdle();
    }
    ZResourceManager::Instance().Update();
    capture.Finish();
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_FALSE(textures[i]->IsLoadInFlight());
        EXPECT_EQ(textures[i]->IsLoaded(), i != 5) << i;
        EXPECT_EQ(textures[i]->IsFailed(), i == 5) << i;
        EXPECT_EQ(textures[i]->GetId() != 0, i != 5) << i;
    }
    // Five textures of 4 × 2 × 4 = 32 bytes add 160; the failed one adds nothing.
    EXPECT_EQ(manager.GetMemoryUsage(), usage + 5 * 4 * 2 * 4);
}

TEST_F(TextureLoadTest, ReloadAllLeavesATextureInFlightToItsLoad)
{
    ztest::MountedRoots roots;
    roots.content.Put("rl/busy.png", CornerPng(roots));
    roots.content.Put("rl/rest.png", CornerPng(roots));
    ptr<ZTexture> rest = Cached("rl/rest.png", 0);
    ptr<ZTexture> busy = Cached("rl/busy.png", 1);
    // Starts after the first load of rest.png has been logged, so the one line counted for it
    // below comes from the reload.
    ztest::CaptureStdout capture;
    ZTextureManager::Instance().ReloadAll();
    ZResourceManager::Instance().WaitUntilIdle();
    ZResourceManager::Instance().Update();
    const std::string out = capture.Finish();
    // A second line would mean that ReloadAll had started another load on top of the one in
    // flight.
    EXPECT_EQ(CountLines(out, "Loaded texture from: 'rl/busy.png'\n"), 1u) << out;
    EXPECT_EQ(CountLines(out, "Loaded texture from: 'rl/rest.png'\n"), 1u) << "a texture at rest reloads\n" << out;
    EXPECT_TRUE(busy->IsLoaded());
    EXPECT_NE(busy->GetId(), 0u);
    EXPECT_EQ(busy->GetWidth(), 4);
    EXPECT_EQ(busy->GetReferencesCount(), 2) << "the cache's and ours: the request's was given back";
}

// One way of asking for a synchronous load while a background load of the same texture is still in
// flight.
struct SyncLoadCase
{
    const char* name;
    // A plain function pointer, so the lambdas passed below cannot capture anything.
    void (*load)(ZTexture* texture);
    size_t finishes; // loads handed back in all: the one in flight, then the one asked for
    // GoogleTest finds this function by its name and prints the case's name instead of its raw
    // bytes.
    friend void PrintTo(const SyncLoadCase& c, std::ostream* os) { *os << c.name; }
};

class TextureSyncLoadInFlight : public TextureLoadTest, public ::testing::WithParamInterface<SyncLoadCase>
{
};

TEST_P(TextureSyncLoadInFlight, WaitsForTheLoadInFlightAndIsReadyWhenItReturns)
{
    const SyncLoadCase& c = GetParam();
    ztest::MountedRoots roots;
    roots.content.Put("sync/t.png", CornerPng(roots));
    ptr<ZTexture> texture = Cached("sync/t.png", 1);
    ztest::CaptureStdout capture;
    // The background load requested above has not been handed back, as no Update has run, so the
    // call has to deal with it before returning.
    c.load(texture.get());
    EXPECT_FALSE(texture->IsLoadInFlight());
    EXPECT_TRUE(texture->IsLoaded());
    EXPECT_NE(texture->GetId(), 0u) << "ready without waiting for the next Update";
    // Drains whatever might still be queued, so a surplus load would show up in the count below.
    ZResourceManager::Instance().WaitUntilIdle();
    ZResourceManager::Instance().Update();
    const std::string out = capture.Finish();
    EXPECT_EQ(CountLines(out, "Loaded texture from: 'sync/t.png'\n"), c.finishes) << out;
    EXPECT_EQ(texture->GetWidth(), 4);
    // The cache's reference and the local one. A reference kept by either load request would raise
    // the count.
    EXPECT_EQ(texture->GetReferencesCount(), 2);
}

// Reload and Init complete the load in flight and then load again, which logs two lines; Load
// settles for the one in flight and logs one. The last argument uses the case names as test name
// suffixes, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextureSyncLoadInFlight,
    ::testing::Values(SyncLoadCase{"Reload", [](ZTexture* t) { t->Reload(0); }, 2},
                      SyncLoadCase{"Init", [](ZTexture* t) { t->Init("sync/t.png", 0, 0); }, 2},
                      SyncLoadCase{"Load", [](ZTexture* t) { ZResourceManager::Instance().Load(t, 0); }, 1}),
    [](const auto& info) { return std::string(info.param.name); });
