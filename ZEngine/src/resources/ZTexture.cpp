/*
 * Brings images into GL textures and looks after them until they are released. A load from a file
 * has two halves: Load tries the converted forms and then the source image, leaving pixels or
 * blocks in memory, and FinishLoad uploads them through CreateId and drops the memory copy. GetId
 * uploads whatever is still pending when the renderer asks for the name. Textures made from given
 * pixels or an existing GL name skip both halves. Unload waits for a running load before it
 * releases anything, and Init, Reload and the destructor rely on that.
 */
#include "resources/ZTexture.h"

#include "core/NotificationManager.h"
#include "core/ZFileSystem.h"
#include "core/ZFileUtils.h"
#include "core/ZMD5.h"
#include "core/ZPathUtils.h"
#include "platform/ZPlatform.h"
#include "render/ZRender.h"
#include "render/ZRenderHooks.h"
#include "resources/BlockData.h"
#include "resources/ZResourceManager.h"

#include <GLES2/gl2ext.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
constexpr GLenum kASTC6x6 = 0x93B4;
constexpr GLenum kETC2RGB8 = 0x9274;
constexpr GLenum kETC2RGBA8EAC = 0x9278;
constexpr const char* kS3TCExtension = "GL_EXT_texture_compression_s3tc";

bool IsPC()
{
    // Without a platform object the answer is false, so the device paths are taken.
    return gPlatform && gPlatform->IsPC();
}

std::string DataFolder()
{
    return gPlatform ? gPlatform->GetPlatformDataDirectory() : std::string("data");
}

// Whole file through the file system's roots, without ReadFile's protected-container fallback.
bool ReadPlainFile(const std::string& path, std::vector<uint8_t>& out)
{
    ZFileSystem* fs = ZFileSystem::Instance();
    ZFile* file = fs->Open(path.c_str(), "rb");
    if (!file)
        return false;
    bool ok = false;
    if (ZFile::Seek(file, 0, SEEK_END) == 0)
    {
        const int64_t size = ZFile::Tell(file);
        // An empty file counts as a failure, and so does one above INT32_MAX, because the size is
        // passed to Read as an int. On failure the contents of out are not to be used.
        if (size > 0 && size <= INT32_MAX && ZFile::Seek(file, 0, SEEK_SET) == 0)
        {
            out.resize(static_cast<size_t>(size));
            ok = ZFile::Read(out.data(), 1, static_cast<int>(size), file) == static_cast<int>(size);
        }
    }
    fs->Close(file);
    return ok;
}

bool IsS3TC(GLenum format)
{
    return format == GL_COMPRESSED_RGBA_S3TC_DXT1_EXT || format == GL_COMPRESSED_RGBA_S3TC_DXT3_EXT ||
           format == GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
}

GLenum PixelFormatFor(int channels)
{
    switch (channels)
    {
    case 1: return GL_LUMINANCE;
    case 2: return GL_LUMINANCE_ALPHA;
    case 3: return GL_RGB;
    // Any count other than 1, 2 or 3 is treated as four channels.
    default: return GL_RGBA;
    }
}
// The renderer binds textures by the name this gives.
const bool sTextureIdHookSet = [] {
    gTextureIdHook = [](ZTexture* texture) { return texture->GetId(); };
    return true;
}();
} // namespace

// "gui/icon.png" with "pkm" gives "gui/icon.pkm". In "a.b/icon" the last dot is at 1 but the name
// starts at 4, so the extension is appended: "a.b/icon.pkm".
std::string ReplaceTextureExtension(const std::string& path, const std::string& extension)
{
    // Only the file name's dot counts: a dot in a folder name is not an extension.
    const size_t slash = path.find_last_of("/\\");
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot < nameStart)
        return path + "." + extension;
    return path.substr(0, dot) + "." + extension;
}

ZTexture::ZTexture() = default;

ZTexture::~ZTexture()
{
    // The path is printed before Unload, which clears it.
    if (!mSourcePath.empty())
        std::printf("Texture unloaded: '%s'\n", mSourcePath.c_str());
    // The subscribed callback holds a bare this pointer, so it must be gone before the object is.
    NotificationManager::Instance().Unsubscribe("ContextRecreated", this);
    Unload();
    gRender.UnbindTexture(this);
}

ptr<ZTexture> ZTexture::Create()
{
    return ptr<ZTexture>(new ZTexture());
}

// The result is never null, even when the file cannot be loaded.
ptr<ZTexture> ZTexture::CreateFromFile(const std::string& path, int loadMode, int maskMode)
{
    ptr<ZTexture> texture = new ZTexture();
    texture->Init(path, loadMode, maskMode);
    return texture;
}

ptr<ZTexture> ZTexture::CreateFromPixels(GLenum internalFormat, GLenum format, int width, int height,
                                         const void* data)
{
    ptr<ZTexture> texture = new ZTexture();
    texture->CreateFromPixelsInPlace(internalFormat, format, width, height, data);
    return texture;
}

ptr<ZTexture> ZTexture::CreateFromId(GLuint name, int width, int height, int channels)
{
    ptr<ZTexture> texture = new ZTexture();
    texture->CreateFromIdInPlace(name, width, height, channels);
    return texture;
}

void ZTexture::Init(const std::string& path, int loadMode, int maskMode)
{
    // Unload comes first because it clears the path and the mask mode of a loaded texture; the new
    // values would be lost the other way round.
    Unload();
    mSourcePath = path;
    mMaskMode = maskMode;
    ZResourceManager::Instance().Load(this, loadMode);
}

void ZTexture::CreateFromPixelsInPlace(GLenum internalFormat, GLenum format, int width, int height, const void* data)
{
    Unload();
    glGenTextures(1, &mId);
    gRender.BindTextureId(mId, 0);
    // Null data is allowed by GL: it reserves the storage and leaves the contents undefined. The
    // upload happens right here, so nothing is left for CreateId to do.
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), width, height, 0, format, GL_UNSIGNED_BYTE,
                 data);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    mWidth = width;
    mHeight = height;
    if (format == GL_RED || format == GL_ALPHA || format == GL_R8)
        mChannelCount = 1;
    else if (format == GL_RGBA)
        mChannelCount = 4;
    mLoadState = 0;
    SetDirty(true);
    mLoaded = true;
    mUVRect = ZRectF(0, 0, 1, 1);
    mQuadMesh = ZMesh::CreateQuad(vec2(0, 0), vec2(float(width), float(height)), vec2(0, 1));
    mQuadMesh.MapUV(mUVRect);
}

void ZTexture::CreateFromIdInPlace(GLuint name, int width, int height, int channels)
{
    Unload();
    // The texture takes the name over: Unload will delete it from GL.
    mId = name;
    mWidth = width;
    mHeight = height;
    mChannelCount = channels;
    mLoadState = 0;
    SetDirty(true);
    mLoaded = true;
}

void ZTexture::ReservedHook() {}

void ZTexture::TakeBlocks(std::vector<uint8_t>& blocks, GLenum format, int width, int height, int uploadWidth,
                          int uploadHeight)
{
    // malloc(0) may return null, which would look like a failure, so at least one byte is asked
    // for.
    auto* copy = static_cast<uint8_t*>(std::malloc(blocks.size() ? blocks.size() : 1));
    if (!copy)
        return;
    std::memcpy(copy, blocks.data(), blocks.size());
    // The old pixels go only once the copy exists; when the allocation fails, the previous state
    // stays whole. Callers see the outcome by testing mPixels.
    FreePixels();
    mPixels = copy;
    mWidth = width;
    mHeight = height;
    mChannelCount = 4;
    mCompressed = true;
    mCompressedFormat = static_cast<int32_t>(format);
    mCompressedSize = static_cast<int32_t>(blocks.size());
    mUploadWidth = uploadWidth;
    mUploadHeight = uploadHeight;
}

bool ZTexture::TryPackedPKM(const std::string& path)
{
    const std::string name = ReplaceTextureExtension(path, "pkm");
    PKMData pkm;
    if (!FileExists(name) || !ReadPKMBlocks(name, kETC2RGBA8EAC, pkm) || pkm.width == 0 || pkm.height == 0)
        return false;
    // Two sizes are kept: the picture's own, used for the quad and hit tests, and the padded one,
    // which the compressed upload is given.
    TakeBlocks(pkm.blocks, kETC2RGBA8EAC, pkm.width, pkm.height, pkm.paddedWidth, pkm.paddedHeight);
    return mPixels != nullptr;
}

bool ZTexture::TryASTC(const std::string& path)
{
    ASTCData astc;
    if (!ReadASTC(GetPackedContentPath(ReplaceTextureExtension(path, "astc")), astc))
        return false;
    // The PC's GL is not expected to take ASTC; and only 6×6 blocks have the format that is uploaded,
    // so another block size falls through to the next form instead of being uploaded as garbage.
    if (IsPC() || astc.blockWidth != 6 || astc.blockHeight != 6 || astc.blockDepth != 1)
        return false;
    TakeBlocks(astc.blocks, kASTC6x6, astc.width, astc.height, astc.width, astc.height);
    return mPixels != nullptr;
}

bool ZTexture::TryDDS(const std::string& path)
{
    const std::string name = ReplaceTextureExtension(path, "dds");
    std::vector<uint8_t> bytes;
    // The packed copy wins; the plain file is read only when there is none that can be read.
    if (!ReadPackedFile(GetPackedContentPath(name), bytes) && !ReadFileBytes(name, bytes))
        return false;
    DDSData dds;
    if (!ReadDDS(bytes.data(), bytes.size(), dds))
        return false;
    // S3TC blocks count only where the GL can take them; otherwise the next form is tried, so that a
    // texture never ends up loaded and invisible.
    if (!IsS3TC(dds.glFormat) || !gRender.HasExtension(kS3TCExtension))
        return false;
    TakeBlocks(dds.blocks, dds.glFormat, dds.width, dds.height, dds.width, dds.height);
    return mPixels != nullptr;
}

bool ZTexture::TryETCContainer(const std::string& path)
{
    const std::string packed = GetPackedContentPath(ReplaceTextureExtension(path, "pkm"));
    // The plain file is looked for directly in the data folder by base name, so the folders of the
    // path are not used.
    BlockData record = FileExists(packed) ? BlockData(packed, true)
                                          : BlockData(DataFolder() + "/" + GetFileBaseName(path) + ".pkm", false);
    if (!record.IsValid())
        return false;
    // On a PC the blocks are unpacked on the CPU and uploaded as ordinary RGBA, so the driver need
    // not support the format.
    if (IsPC())
    {
        if (!DecodeBlockDataToRGBA(record))
            return false;
        SetPixels(record.data.data(), record.width, record.height, 4, true);
        if (!mPixels)
            return false;
        // These flags steer CreateId: it takes the uncompressed branch and uploads the rows in the
        // order they are stored, just as compressed blocks are never flipped.
        mCompressed = false;
        mPremultiplyOnUpload = false;
        mFlipOnUpload = false;
        return true;
    }
    // ETC1 data is valid ETC2 RGB8 data; each payload is uploaded with the format it was written in.
    const GLenum format = record.kind == BLOCK_ETC2_RGBA8_EAC ? kETC2RGBA8EAC : kETC2RGB8;
    TakeBlocks(record.data, format, record.width, record.height, record.width, record.height);
    return mPixels != nullptr;
}

bool ZTexture::TryImage(const std::string& path)
{
    std::vector<uint8_t> bytes;
    const std::string normalised = NormalizePath(path);
    // ReadPlainFile is used for both places, the given path first and the packed content path
    // second.
    const bool read = ReadPlainFile(normalised, bytes) || ReadPlainFile(GetPackedContentPath(normalised), bytes);
    std::printf("Loading image: %s\n", path.c_str());
    if (read && DecodeFromMemory(bytes.data(), bytes.size()))
    {
        mCompressed = false;
        return true;
    }
    std::printf("Loading ERROR: %s\n", path.c_str());
    return false;
}

void ZTexture::Load()
{
    // A texture that loaded well is left alone; one whose last load failed gets another try.
    if (mLoaded && !mFailed)
        return;
    mLoaded = false;
    mFailed = false;
    // The flags are reset before the forms are tried, since a form may change them:
    // TryETCContainer turns the flip off on a PC.
    mPremultiplied = false;
    mPremultiplyOnUpload = false;
    mFlipOnUpload = true;
    const std::string path = mSourcePath;
    // The order is the preference: the first form that succeeds ends the chain, and the source
    // image is decoded only when no converted form could be used.
    const bool ok = TryPackedPKM(path) || TryASTC(path) || TryDDS(path) || TryETCContainer(path) || TryImage(path);
    if (ok)
    {
        mUVRect = ZRectF(0, 0, 1, 1);
        mQuadMesh = ZMesh::CreateQuad(vec2(0, 0), vec2(float(mWidth), float(mHeight)), vec2(0, 1));
        mQuadMesh.MapUV(mUVRect);
        mLoaded = true;
        mPremultiplied = true;
        mChanged = true;
    }
    else
    {
        mChanged = true;
        mFailed = true;
    }
    mLoadState = 1;
    SetDirty(true);
    // The mask must be built now, because FinishLoad frees the pixels it is made from.
    BuildHitMask();
}

void ZTexture::BuildHitMask()
{
    // The old mask goes first, so a texture that does not qualify ends up with none. Only mask
    // mode 2 with uncompressed four-channel pixels gets one; without a mask HitTest answers false
    // everywhere.
    mHitMask.reset();
    if (!mLoaded || mMaskMode != 2 || mCompressed || !mPixels || mChannelCount != 4)
        return;
    const size_t bits = size_t(mWidth) * size_t(mHeight);
    // The trailing () zeroes the bytes, so only opaque or partly opaque pixels need to be written.
    // The extra byte covers a bit count that is not a multiple of 8: 35 bits get 35 / 8 + 1 = 5
    // bytes.
    mHitMask.reset(new uint8_t[bits / 8 + 1]());
    // Column-major: bit x × height + y, row 0 at the top of the decoded image.
    for (int x = 0; x < mWidth; ++x)
        for (int y = 0; y < mHeight; ++y)
            if (mPixels[(size_t(y) * mWidth + x) * 4 + 3] != 0)
            {
                // With a height of 10, pixel (3, 5) is bit 35, which is bit 3 of byte 4. HitTest
                // uses the same formula, so the two must change together.
                const size_t bit = size_t(x) * mHeight + y;
                mHitMask[bit / 8] |= static_cast<uint8_t>(1u << (bit % 8));
            }
}

void ZTexture::FinishLoad()
{
    if (mFailed)
        return;
    // The upload must come before FreePixels, as CreateId does nothing without pixels. Listeners
    // are told last, when the GL name is ready.
    CreateId();
    FreePixels();
    // A holder of the texture's own type, so that listeners can take it back as a ZTexture.
    mListeners.Emit(MakeHolder(this));
    std::printf("Loaded texture from: '%s'\n", mSourcePath.c_str());
}

GLuint ZTexture::GetId()
{
    // The flag first: while a load is in flight the loader thread may be writing mChanged.
    if (!IsLoadInFlight() && mChanged)
        CreateId();
    // The frame is noted on every call, whether or not anything was uploaded.
    mLastUsedFrame = gRender.GetFrameCount();
    return mId;
}

void ZTexture::CreateId()
{
    if (!mLoaded || !mPixels || !mChanged)
        return;
    // Clearing the flag makes further calls return at once until a new load sets it again.
    mChanged = false;
    if (!mCompressed)
    {
        const size_t rowBytes = size_t(mWidth) * mChannelCount;
        std::vector<uint8_t> prepared;
        const uint8_t* upload = mPixels;
        // The pixels are copied only when something has to change; otherwise mPixels is uploaded
        // directly.
        if (mFlipOnUpload || (mPremultiplyOnUpload && mChannelCount == 4))
        {
            prepared.resize(rowBytes * mHeight);
            for (int y = 0; y < mHeight; ++y)
            {
                // GL takes the first row as the bottom one, while decoded images start at the top.
                // In a picture 4 rows high, output row 0 comes from row 3.
                const int from = mFlipOnUpload ? mHeight - 1 - y : y;
                std::memcpy(prepared.data() + size_t(y) * rowBytes, mPixels + size_t(from) * rowBytes, rowBytes);
            }
            if (mPremultiplyOnUpload && mChannelCount == 4)
                for (size_t i = 0; i < prepared.size(); i += 4)
                    for (int c = 0; c < 3; ++c)
                        prepared[i + c] = static_cast<uint8_t>((prepared[i + c] * prepared[i + 3] + 127) / 255);
            upload = prepared.data();
        }
        if (mId == 0)
            glGenTextures(1, &mId);
        gRender.BindTextureId(mId, 0);
        const GLenum format = PixelFormatFor(mChannelCount);
        // Rows are packed without gaps. A three-channel row 5 pixels wide has 15 bytes, but under
        // an alignment of 4 GL would step 16 and skew the picture. The GL default of 4 is put back
        // after the upload.
        glPixelStorei(GL_UNPACK_ALIGNMENT, mChannelCount == 4 ? 4 : 1);
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), mWidth, mHeight, 0, format, GL_UNSIGNED_BYTE,
                     upload);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    }
    else if (mId == 0)
    {
        const GLenum format = static_cast<GLenum>(mCompressedFormat);
        // A format outside this list is not uploaded and gets no GL name.
        if (format == kASTC6x6 || format == kETC2RGBA8EAC || format == kETC2RGB8 || IsS3TC(format))
        {
            glGenTextures(1, &mId);
            gRender.BindTextureId(mId, 0);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glCompressedTexImage2D(GL_TEXTURE_2D, 0, format, mUploadWidth, mUploadHeight, 0, mCompressedSize,
                                   mPixels);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        }
    }
    gRender.BindTextureId(mId, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    SubscribeContextRecreated();
}

void ZTexture::SubscribeContextRecreated()
{
    NotificationManager& notifications = NotificationManager::Instance();
    // CreateId can run many times for one texture; dropping the earlier subscription keeps it to
    // one.
    notifications.Unsubscribe("ContextRecreated", this);
    notifications.Subscribe("ContextRecreated", this, [this](Any) {
        // Only a texture that came from a file can be read again, so those without a source path
        // are passed over.
        if (mLoaded && !mSourcePath.empty())
            Reload(0);
    });
}

void ZTexture::Unload()
{
    // A load in flight is finished first: freeing what the loader thread is writing would race it.
    ZResourceManager::Instance().WaitForLoad(this);
    // A texture that is not loaded keeps its path and mask mode, also after a failed load.
    if (!mLoaded)
        return;
    mUVRect = ZRectF();
    mMaskMode = 0;
    mSourcePath.clear();
    FreePixels();
    mWidth = 0;
    mHeight = 0;
    mHitMask.reset();
    if (mId != 0)
    {
        // The name is kept in a local because mId is already 0 when the renderer is told which
        // name to forget.
        const GLuint id = mId;
        glDeleteTextures(1, &id);
        mId = 0;
        // GL unbinds a deleted name; the renderer's record of the units must forget it too.
        gRender.UnbindTextureId(id);
        gRender.UnbindTexture(this);
    }
    mLoaded = false;
}

void ZTexture::Reload(int loadMode)
{
    // Both values are saved and put back around Unload, which clears them; without that the loader
    // would have no path to read.
    const std::string path = mSourcePath;
    const int32_t maskMode = mMaskMode;
    Unload();
    mSourcePath = path;
    mMaskMode = maskMode;
    ZResourceManager::Instance().Load(this, loadMode);
}

const ZMesh& ZTexture::GetMesh(int kind) const
{
    if (kind == 1 && mPolygonMesh)
        return *mPolygonMesh;
    return mQuadMesh;
}

bool ZTexture::HitTest(int x, int y) const
{
    if (x < 0 || x >= mWidth || y < 0)
        return false;
    if (y < mHeight && mMaskMode == 2 && mHitMask)
    {
        // The range checks above keep the bit inside the mask: the largest, at x = mWidth - 1 and
        // y = mHeight - 1, is mWidth × mHeight - 1.
        const size_t bit = size_t(x) * mHeight + y;
        return (mHitMask[bit / 8] >> (bit % 8)) & 1;
    }
    return false;
}

int64_t ZTexture::GetMemorySize() const
{
    if (!mLoaded || mId == 0)
        return 0;
    if (mCompressed)
        return mCompressedSize;
    // The product is taken in 64 bits from the first factor on, so large sizes do not overflow. A
    // 256 × 128 texture with 4 channels counts as 131072 bytes.
    return int64_t(mWidth) * mHeight * mChannelCount;
}
