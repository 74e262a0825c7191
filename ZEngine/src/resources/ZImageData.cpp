#include "resources/ZImageData.h"

#include "core/ZFileSystem.h"
#include "core/ZFileUtils.h"
#include "core/ZLog.h"
#include "core/ZPathUtils.h"
#include "resources/ZResourceManager.h"

#include <SOIL.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// stb_image is compiled here, privately: SOIL exports an old copy of the same symbols.
// Sides beyond the largest texture the GL can hold are refused before any allocation.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_MAX_DIMENSIONS 16384
#define STBI_NO_HDR
#define STBI_NO_LINEAR
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_image.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace
{
uint32_t BE32(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}
uint32_t LE32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint32_t LE16(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}

std::string Sides(int64_t width, int64_t height)
{
    return std::to_string(width) + "x" + std::to_string(height);
}

// The header checks below refuse, before the decoder allocates anything, what it would take wrongly
// (zero sides, pixels the file does not hold) or at a cost out of all proportion to the file.
// Each fills `why` with the line to log; formats without a check here are left to the decoder.

// Deflate never inflates more than 1032 bytes from one byte; this bounds what compressed data can hold.
constexpr uint64_t kMaxInflateRatio = 1032;

bool CheckPng(const uint8_t* bytes, size_t length, std::string& why)
{
    uint64_t width = 0, height = 0, bitsPerPixel = 0, compressed = 0;
    size_t at = 8;
    while (at + 8 <= length)
    {
        const uint64_t size = BE32(bytes + at);
        const std::string type(reinterpret_cast<const char*>(bytes + at + 4), 4);
        if (size > 0x7FFFFFFFu || at + 12 + size > length)
        {
            why = "PNG: chunk '" + type + "' at byte " + std::to_string(at) + " declares " + std::to_string(size) +
                  " bytes, beyond the file's " + std::to_string(length);
            return false;
        }
        if (type == "IHDR" && size >= 13)
        {
            width = BE32(bytes + at + 8);
            height = BE32(bytes + at + 12);
            const uint64_t depth = bytes[at + 16];
            const uint8_t colour = bytes[at + 17];
            const uint64_t channels = colour == 2 ? 3 : colour == 4 ? 2 : colour == 6 ? 4 : 1;
            bitsPerPixel = depth * channels;
        }
        else if (type == "IDAT")
            compressed += size;
        else if (type == "IEND")
            break;
        at += 12 + size;
    }
    if (width == 0 || height == 0)
    {
        why = "PNG: an image of " + Sides(width, height) + " has no pixels";
        return false;
    }
    // Every row is a filter byte and its pixels; width and height come from 32-bit fields.
    const uint64_t raw = height * (1 + (width * bitsPerPixel + 7) / 8);
    if (raw > kMaxInflateRatio * compressed + 4096)
    {
        why = "PNG: an image of " + Sides(width, height) + " cannot come from " + std::to_string(compressed) +
              " bytes of compressed data";
        return false;
    }
    return true;
}

bool CheckBmp(const uint8_t* bytes, size_t length, std::string& why)
{
    if (length < 30)
        return true;
    const uint32_t headerSize = LE32(bytes + 14);
    int64_t width = 0, height = 0, bitsPerPixel = 0, compression = 0;
    if (headerSize == 12)
    {
        width = LE16(bytes + 18);
        height = LE16(bytes + 20);
        bitsPerPixel = LE16(bytes + 24);
    }
    else
    {
        if (length < 34)
            return true;
        width = static_cast<int32_t>(LE32(bytes + 18));
        height = static_cast<int32_t>(LE32(bytes + 22));
        bitsPerPixel = LE16(bytes + 28);
        compression = LE32(bytes + 30);
    }
    if (width <= 0 || height == 0)
    {
        why = "BMP: an image of " + Sides(width, height) + " has no pixels";
        return false;
    }
    // Uncompressed (or bit-field) rows are padded to 4 bytes; a negative height stores rows top down.
    const uint64_t rows = static_cast<uint64_t>(height < 0 ? -height : height);
    const uint64_t rowBytes = (static_cast<uint64_t>(width) * static_cast<uint64_t>(bitsPerPixel) + 31) / 32 * 4;
    if ((compression == 0 || compression == 3) && rowBytes * rows > length)
    {
        why = "BMP: an image of " + Sides(width, height) + " needs " + std::to_string(rowBytes * rows) +
              " bytes of pixels, the file holds " + std::to_string(length);
        return false;
    }
    return true;
}

bool CheckTga(const uint8_t* bytes, size_t length, std::string& why)
{
    // The decoder's own test of what a TGA header looks like; anything else it refuses by itself.
    if (length < 18 || bytes[1] > 1)
        return true;
    const uint8_t type = bytes[2];
    const bool mapped = bytes[1] == 1;
    if (mapped ? (type != 1 && type != 9) : (type != 2 && type != 3 && type != 10 && type != 11))
        return true;
    const uint64_t width = LE16(bytes + 12), height = LE16(bytes + 14), bits = bytes[16];
    if (width == 0 || height == 0)
    {
        why = "TGA: an image of " + Sides(width, height) + " has no pixels";
        return false;
    }
    const uint64_t pixelBytes = (bits + 7) / 8;
    const uint64_t paletteBytes = mapped ? LE16(bytes + 5) * ((uint64_t(bytes[7]) + 7) / 8) : 0;
    const uint64_t offset = 18 + uint64_t(bytes[0]) + paletteBytes;
    const uint64_t pixels = width * height;
    // Run-length packets hold up to 128 pixels each, in a header byte and at least one pixel value.
    const bool runLength = type >= 9;
    const uint64_t needed = offset + (runLength ? (pixels + 127) / 128 * (1 + pixelBytes) : pixels * pixelBytes);
    if (pixelBytes != 0 && needed > length)
    {
        why = "TGA: an image of " + Sides(width, height) + " needs at least " + std::to_string(needed) +
              " bytes, the file holds " + std::to_string(length);
        return false;
    }
    return true;
}

// Huffman-coded JPEG spends at least one bit on each 8×8 block of its first component: 512 pixels a
// byte at most. The bound is taken twice over.
constexpr uint64_t kMaxJpegPixelsPerByte = 1024;

bool CheckJpeg(const uint8_t* bytes, size_t length, std::string& why)
{
    size_t at = 2;
    while (at + 4 <= length && bytes[at] == 0xFF)
    {
        const uint8_t marker = bytes[at + 1];
        const size_t size = (size_t(bytes[at + 2]) << 8) | bytes[at + 3];
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame && at + 9 <= length)
        {
            const uint64_t height = (uint64_t(bytes[at + 5]) << 8) | bytes[at + 6];
            const uint64_t width = (uint64_t(bytes[at + 7]) << 8) | bytes[at + 8];
            if (width * height > kMaxJpegPixelsPerByte * length)
            {
                why = "JPEG: an image of " + Sides(int64_t(width), int64_t(height)) + " cannot come from " +
                      std::to_string(length) + " bytes";
                return false;
            }
            return true;
        }
        if (marker == 0xDA || size < 2)
            return true;
        at += 2 + size;
    }
    return true;
}

bool CheckImageHeader(const uint8_t* bytes, size_t length, std::string& why)
{
    static const uint8_t kPngSignature[8] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    if (length >= 8 && std::memcmp(bytes, kPngSignature, 8) == 0)
        return CheckPng(bytes, length, why);
    if (length >= 2 && bytes[0] == 'B' && bytes[1] == 'M')
        return CheckBmp(bytes, length, why);
    if (length >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8)
        return CheckJpeg(bytes, length, why);
    // Formats the decoder tells by their first bytes (GIF, PSD, PIC, PNM) try before TGA.
    const bool known = (length >= 4 && std::memcmp(bytes, "GIF8", 4) == 0) ||
                       (length >= 4 && std::memcmp(bytes, "8BPS", 4) == 0) ||
                       (length >= 4 && std::memcmp(bytes, "\x53\x80\xF6\x34", 4) == 0) ||
                       (length >= 2 && bytes[0] == 'P' && (bytes[1] == '5' || bytes[1] == '6'));
    return known || CheckTga(bytes, length, why);
}

size_t ByteCount(int width, int height, int channels)
{
    if (width <= 0 || height <= 0 || channels <= 0)
        return 0;
    return size_t(width) * size_t(height) * size_t(channels);
}
} // namespace

bool ClipRect(int& x, int& y, int& width, int& height, int areaWidth, int areaHeight)
{
    // 64-bit so that hostile positions and sizes cannot wrap.
    int64_t x0 = x, y0 = y, w = width, h = height;
    if (x0 < 0)
    {
        w += x0;
        x0 = 0;
    }
    if (y0 < 0)
    {
        h += y0;
        y0 = 0;
    }
    if (x0 + w >= areaWidth)
        w = areaWidth - x0;
    if (y0 + h >= areaHeight)
        h = areaHeight - y0;
    if (w <= 0 || h <= 0)
        return false;
    x = static_cast<int>(x0);
    y = static_cast<int>(y0);
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

ZImageData::ZImageData() = default;

ZImageData::ZImageData(const std::string& path, int loadMode)
{
    Init(path, loadMode);
}

ZImageData::ZImageData(uint8_t* pixels, int width, int height, int channels, bool copy)
{
    SetPixels(pixels, width, height, channels, copy);
}

ZImageData::ZImageData(int width, int height, int channels)
{
    const size_t bytes = ByteCount(width, height, channels);
    if (bytes)
    {
        mPixels = static_cast<uint8_t*>(std::calloc(bytes, 1));
        if (mPixels)
        {
            mWidth = width;
            mHeight = height;
            mChannelCount = channels;
        }
    }
    mChanged = true;
}

ZImageData::ZImageData(const ZImageData& other) : ZResource()
{
    SetPixels(other.mPixels, other.mWidth, other.mHeight, other.mChannelCount, true);
}

ZImageData::~ZImageData()
{
    FreePixels();
}

void ZImageData::FreePixels()
{
    std::free(mPixels);
    mPixels = nullptr;
}

void ZImageData::Init(const std::string& path, int loadMode)
{
    FreePixels();
    mWidth = mHeight = mChannelCount = 0;
    mChanged = false;
    mSourcePath = path;
    ZResourceManager::Instance().Load(this, loadMode);
}

void ZImageData::SetPixels(uint8_t* pixels, int width, int height, int channels, bool copy)
{
    if (pixels == mPixels && !copy)
    {
        mChanged = true;
        return;
    }
    uint8_t* old = mPixels;
    mPixels = nullptr;
    mWidth = mHeight = mChannelCount = 0;
    const size_t bytes = ByteCount(width, height, channels);
    if (copy)
    {
        if (bytes && pixels)
        {
            mPixels = static_cast<uint8_t*>(std::malloc(bytes));
            if (mPixels)
                std::memcpy(mPixels, pixels, bytes);
        }
    }
    else
    {
        mPixels = pixels;
    }
    if (mPixels)
    {
        mWidth = width;
        mHeight = height;
        mChannelCount = channels;
    }
    std::free(old);
    mChanged = true;
}

uint32_t ZImageData::GetPixel(int x, int y) const
{
    uint32_t value;
    std::memcpy(&value, mPixels + size_t(mChannelCount) * (size_t(y) * mWidth + x), 4);
    return value;
}

void ZImageData::SetPixel(int x, int y, uint32_t value)
{
    std::memcpy(mPixels + size_t(mChannelCount) * (size_t(y) * mWidth + x), &value, 4);
    mChanged = true;
}

void ZImageData::Fill(uint32_t value)
{
    // Every byte of every channel: filling only width × height bytes would leave three quarters of an
    // RGBA image untouched.
    if (mPixels)
        std::memset(mPixels, static_cast<uint8_t>(value & 0xFF), ByteCount(mWidth, mHeight, mChannelCount));
    mChanged = true;
}

void ZImageData::PasteChannel(const ZRectI& rect, const ZImageData* source)
{
    if (!mPixels || !source || !source->mPixels)
        return;
    int x = rect.GetX(), y = rect.GetY(), w = rect.GetWidth(), h = rect.GetHeight();
    if (!ClipRect(x, y, w, h, mWidth, mHeight))
        return;
    // The source is the bitmap placed at rect: start at the clipped-away part, never past its own size.
    const int offsetX = x - rect.GetX(), offsetY = y - rect.GetY();
    w = std::min(w, source->mWidth - offsetX);
    h = std::min(h, source->mHeight - offsetY);
    if (w <= 0 || h <= 0)
        return;
    mChanged = true;
    const size_t sourceStride = size_t(source->mWidth) * source->mChannelCount;
    for (int j = 0; j < h; ++j)
    {
        const uint8_t* from = source->mPixels + size_t(offsetY + j) * sourceStride;
        uint8_t* to = mPixels + (size_t(y + j) * mWidth + x) * mChannelCount;
        for (int i = 0; i < w; ++i)
            to[size_t(i) * mChannelCount] = from[size_t(offsetX + i) * source->mChannelCount];
    }
}

void ZImageData::CopyRect(const vec2i& destination, const ZRectI& rect, const ZImageData* source)
{
    if (!mPixels || !source || !source->mPixels)
        return;
    if (source->mChannelCount != mChannelCount)
    {
        LogError("CopyRect: channel counts differ (" + std::to_string(source->mChannelCount) + " and " +
                 std::to_string(mChannelCount) + ")");
        return;
    }
    // Clip the source rectangle against the source, move the destination by what was cut away, then
    // clip the destination rectangle against this image and cut the source the same way.
    int sx = rect.GetX(), sy = rect.GetY(), w = rect.GetWidth(), h = rect.GetHeight();
    if (!ClipRect(sx, sy, w, h, source->mWidth, source->mHeight))
        return;
    int64_t dx64 = int64_t(destination.x) + (sx - rect.GetX());
    int64_t dy64 = int64_t(destination.y) + (sy - rect.GetY());
    if (dx64 >= mWidth || dy64 >= mHeight || dx64 + w <= 0 || dy64 + h <= 0)
        return;
    int dx = static_cast<int>(dx64), dy = static_cast<int>(dy64);
    int clippedX = dx, clippedY = dy;
    if (!ClipRect(clippedX, clippedY, w, h, mWidth, mHeight))
        return;
    sx += clippedX - dx;
    sy += clippedY - dy;
    mChanged = true;
    const size_t pixelBytes = size_t(mChannelCount);
    for (int j = 0; j < h; ++j)
    {
        const uint8_t* from = source->mPixels + (size_t(sy + j) * source->mWidth + sx) * pixelBytes;
        uint8_t* to = mPixels + (size_t(clippedY + j) * mWidth + clippedX) * pixelBytes;
        std::memmove(to, from, size_t(w) * pixelBytes);
    }
}

ZImageData* ZImageData::Crop(const ZRectI& rect) const
{
    if (!mPixels)
        return nullptr;
    int x = rect.GetX(), y = rect.GetY(), w = rect.GetWidth(), h = rect.GetHeight();
    if (!ClipRect(x, y, w, h, mWidth, mHeight))
        return nullptr;
    auto* image = new ZImageData(w, h, mChannelCount);
    if (!image->mPixels)
    {
        delete image;
        return nullptr;
    }
    const size_t rowBytes = size_t(w) * mChannelCount;
    for (int j = 0; j < h; ++j)
        std::memcpy(image->mPixels + size_t(j) * rowBytes, mPixels + (size_t(y + j) * mWidth + x) * mChannelCount,
                    rowBytes);
    image->mChanged = true;
    return image;
}

void ZImageData::BleedColors()
{
    if (!mPixels || mChannelCount != 4)
        return;
    const int w = mWidth, h = mHeight;
    std::vector<uint8_t> done(size_t(w) * h);
    for (size_t i = 0; i < done.size(); ++i)
        done[i] = mPixels[i * 4 + 3] != 0;

    struct Entry
    {
        int x, y, count;
    };
    auto countDone = [&](int x, int y) {
        int n = 0;
        for (int j = std::max(0, y - 1); j <= std::min(h - 1, y + 1); ++j)
            for (int i = std::max(0, x - 1); i <= std::min(w - 1, x + 1); ++i)
                n += done[size_t(j) * w + i];
        return n;
    };

    std::vector<Entry> list;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (!done[size_t(y) * w + x])
                if (int n = countDone(x, y))
                    list.push_back({x, y, n});

    while (!list.empty())
    {
        std::stable_sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) { return a.count < b.count; });
        std::vector<Entry> frontier;
        for (auto it = list.rbegin(); it != list.rend(); ++it)
        {
            const size_t index = size_t(it->y) * w + it->x;
            if (done[index])
                continue;
            int sum[3] = {0, 0, 0}, n = 0;
            for (int j = std::max(0, it->y - 1); j <= std::min(h - 1, it->y + 1); ++j)
                for (int i = std::max(0, it->x - 1); i <= std::min(w - 1, it->x + 1); ++i)
                {
                    if (i == it->x && j == it->y)
                        continue;
                    const size_t other = size_t(j) * w + i;
                    if (done[other])
                    {
                        for (int c = 0; c < 3; ++c)
                            sum[c] += mPixels[other * 4 + c];
                        ++n;
                    }
                    else
                    {
                        frontier.push_back({i, j, 0});
                    }
                }
            done[index] = 1;
            uint8_t* p = mPixels + index * 4;
            for (int c = 0; c < 3; ++c)
                p[c] = n ? static_cast<uint8_t>(sum[c] / n) : 0;
            p[3] = 0;
            mChanged = true;
        }
        std::vector<Entry> next;
        for (auto it = frontier.rbegin(); it != frontier.rend(); ++it)
        {
            if (done[size_t(it->y) * w + it->x])
                continue;
            next.push_back({it->x, it->y, countDone(it->x, it->y)});
        }
        list.swap(next);
    }
}

namespace
{
struct PngWriteState
{
    std::jmp_buf jump;
};

void PngError(png_structp png, png_const_charp)
{
    auto* state = static_cast<PngWriteState*>(png_get_error_ptr(png));
    std::longjmp(state->jump, 1);
}

void PngWarning(png_structp, png_const_charp) {}

bool WritePng(FILE* stream, const uint8_t* pixels, int width, int height, int channels)
{
    int colorType;
    switch (channels)
    {
    case 1: colorType = PNG_COLOR_TYPE_GRAY; break;
    case 2: colorType = PNG_COLOR_TYPE_GRAY_ALPHA; break;
    case 3: colorType = PNG_COLOR_TYPE_RGB; break;
    case 4: colorType = PNG_COLOR_TYPE_RGBA; break;
    default: return false;
    }
    PngWriteState state;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, PngError, PngWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info)
    {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    if (setjmp(state.jump))
    {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, stream);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, colorType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const size_t stride = size_t(width) * channels;
    for (int y = 0; y < height; ++y)
        rows[size_t(y)] = const_cast<png_bytep>(pixels + size_t(y) * stride);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

void WriteToFile(void* context, void* data, int size)
{
    ZFile::Write(data, 1, size, static_cast<ZFile*>(context));
}
} // namespace

bool ZImageData::Save(const std::string& path) const
{
    if (!mPixels || mWidth <= 0 || mHeight <= 0)
        return false;
    const size_t dot = path.rfind('.');
    const std::string extension = dot == std::string::npos ? std::string() : path.substr(dot);
    ZFileSystem* fs = ZFileSystem::Instance();
    if (extension == ".png" || extension == ".pvr")
    {
        const std::string target = ReplaceExtension(path, "png");
        ZFile* file = fs->Open(target.c_str(), "wb");
        if (!file)
            return false;
        const bool ok = WritePng(ZFile::GetHandle(file), mPixels, mWidth, mHeight, mChannelCount);
        fs->Close(file);
        return ok;
    }
    if (extension == ".tga" || extension == ".bmp")
    {
        ZFile* file = fs->Open(path.c_str(), "wb");
        if (!file)
            return false;
        const int ok = extension == ".tga"
                           ? stbi_write_tga_to_func(WriteToFile, file, mWidth, mHeight, mChannelCount, mPixels)
                           : stbi_write_bmp_to_func(WriteToFile, file, mWidth, mHeight, mChannelCount, mPixels);
        fs->Close(file);
        return ok != 0;
    }
    if (extension == ".dds")
    {
        // SOIL opens the file itself, so it gets the place inside the writable folder the file system chose.
        const std::string target = fs->ResolveWritePath(path);
        if (target.empty())
            return false;
        return SOIL_save_image(target.c_str(), SOIL_SAVE_TYPE_DDS, mWidth, mHeight, mChannelCount, mPixels) != 0;
    }
    return false;
}

bool ZImageData::DecodeFromMemory(const uint8_t* bytes, size_t length)
{
    if (!bytes || length == 0 || length > size_t(INT32_MAX))
        return false;
    std::string why;
    if (!CheckImageHeader(bytes, length, why))
    {
        LogError(why);
        return false;
    }
    int w = 0, h = 0, channels = 0;
    stbi_uc* decoded = stbi_load_from_memory(bytes, static_cast<int>(length), &w, &h, &channels, 4);
    if (!decoded)
        return false;
    if (w <= 0 || h <= 0)
    {
        stbi_image_free(decoded);
        LogError("Image data: a decoded image of " + Sides(w, h) + " has no pixels");
        return false;
    }
    // stb_image allocates with malloc, so the buffer can be owned as it is.
    SetPixels(decoded, w, h, 4, false);
    return true;
}

void ZImageData::Load()
{
    if (mLoaded && !mFailed)
        return;
    mLoaded = false;
    mFailed = false;
    std::printf("Loading image: %s\n", mSourcePath.c_str());
    std::string bytes;
    if (ReadFile(mSourcePath, bytes) &&
        DecodeFromMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))
    {
        mLoaded = true;
    }
    else
    {
        mFailed = true;
    }
    mChanged = true;
    mLoadState = 1;
    SetDirty(true);
}

void ZImageData::FinishLoad()
{
    if (mFailed)
    {
        std::printf("Loading failed: '%s'!\n", mSourcePath.c_str());
        return;
    }
    std::printf("Loaded image from: '%s'\n", mSourcePath.c_str());
    // A holder of the image's own type, so that listeners can take it back as a ZImageData.
    mListeners.Emit(MakeHolder(this));
}
