/*
 * Holds an image as one malloc-owned block of interleaved 8-bit channels, with rows packed without
 * padding, and loads, edits and saves it. For a file, Init passes the object to the resource
 * manager, Load reads and decodes it into RGBA, and FinishLoad tells the listeners. New pixels are
 * installed through SetPixels, which keeps the pointer and sizes in step. The editing methods clip
 * their rectangles with ClipRect first, and changes set mChanged.
 */
#include "resources/ZImageData.h"

#include "core/ZFileSystem.h"
#include "core/ZFileUtils.h"
#include "core/ZLog.h"
#include "core/ZPathUtils.h"
#include "resources/ImageHeaderCheck.h"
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
std::string Sides(int64_t width, int64_t height)
{
    return std::to_string(width) + "x" + std::to_string(height);
}

// Returns 0 for a side or channel count that is not positive, which callers treat as no image.
// Widening before multiplying matters: 32768 x 32768 x 4 is 2^32, too large for an int.
size_t ByteCount(int width, int height, int channels)
{
    if (width <= 0 || height <= 0 || channels <= 0)
        return 0;
    return size_t(width) * size_t(height) * size_t(channels);
}
} // namespace

// Cuts the rectangle to the area in place; when nothing is left it returns false and leaves the
// arguments untouched. With an area 8 wide, x = -3 and width 10 become 0 and 7, while x = 5 and
// width 10 become 5 and 3.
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

// With copy false the image takes the buffer over and later releases it with free, so it must come
// from malloc.
ZImageData::ZImageData(uint8_t* pixels, int width, int height, int channels, bool copy)
{
    SetPixels(pixels, width, height, channels, copy);
}

// Makes a zero-filled image. The sizes are set only when the allocation succeeds, so callers such
// as Crop test mPixels.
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

// Copies the pixels and sizes only; the source path, load state and listeners of the other image
// are not taken over.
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
    // A load in flight is finished first: freeing what the loader thread is writing would race it.
    ZResourceManager::Instance().WaitForLoad(this);
    FreePixels();
    mWidth = mHeight = mChannelCount = 0;
    mChanged = false;
    // The path must be in place before the request is queued, since Load reads it.
    mSourcePath = path;
    ZResourceManager::Instance().Load(this, loadMode);
}

// Replaces the image. Without pixels, through a null pointer, an empty size or a failed allocation
// when copying, the sizes stay zero.
void ZImageData::SetPixels(uint8_t* pixels, int width, int height, int channels, bool copy)
{
    // The image already owns this buffer, and going on would free it at the end while mPixels
    // still pointed to it. The sizes passed in are not applied here.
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
    // Freed last because, when copying, the source may be the old buffer itself.
    std::free(old);
    mChanged = true;
}

// Neither this nor SetPixel checks anything: the image must have pixels and the position must lie
// inside it. Four bytes are moved whatever the channel count, in memory order. memcpy is used
// because the address need not be aligned. In an RGBA image 10 wide, pixel (3, 2) starts at byte 4
// * 23 = 92.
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

// Only the low byte of the value counts: 0x11223344 sets every byte to 0x44.
void ZImageData::Fill(uint32_t value)
{
    // Every byte of every channel: filling only width × height bytes would leave three quarters of an
    // RGBA image untouched.
    if (mPixels)
        std::memset(mPixels, static_cast<uint8_t>(value & 0xFF), ByteCount(mWidth, mHeight, mChannelCount));
    mChanged = true;
}

// Copies the first channel of the source into the first channel here and leaves the other channels
// alone, so the channel counts may differ.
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
    // Rows are copied as raw bytes with no conversion, so both images need the same layout.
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
    // Tested in 64 bits before narrowing: what passes overlaps this image, so both coordinates fit
    // in an int.
    if (dx64 >= mWidth || dy64 >= mHeight || dx64 + w <= 0 || dy64 + h <= 0)
        return;
    int dx = static_cast<int>(dx64), dy = static_cast<int>(dy64);
    int clippedX = dx, clippedY = dy;
    if (!ClipRect(clippedX, clippedY, w, h, mWidth, mHeight))
        return;
    // With the destination at -3 and width 10, clipping gives clippedX = 0 and width 7, and the
    // source start moves right by 3.
    sx += clippedX - dx;
    sy += clippedY - dy;
    mChanged = true;
    const size_t pixelBytes = size_t(mChannelCount);
    for (int j = 0; j < h; ++j)
    {
        const uint8_t* from = source->mPixels + (size_t(sy + j) * source->mWidth + sx) * pixelBytes;
        uint8_t* to = mPixels + (size_t(clippedY + j) * mWidth + clippedX) * pixelBytes;
        // memmove, because the source may be this same image and the two spans of a row may then
        // overlap.
        std::memmove(to, from, size_t(w) * pixelBytes);
    }
}

// The caller owns the returned image. It is smaller than rect where rect reaches past the border;
// null means there are no pixels, no overlap or no memory.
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

// Gives fully transparent pixels the colour of their nearest visible surroundings, ring by ring,
// while their alpha stays 0. The picture looks the same, but linear filtering at an outline no
// longer mixes in unrelated hidden colours. Needs RGBA; a wholly transparent image yields an empty
// list and stays as it is.
void ZImageData::BleedColors()
{
    if (!mPixels || mChannelCount != 4)
        return;
    const int w = mWidth, h = mHeight;
    std::vector<uint8_t> done(size_t(w) * h);
    // A pixel counts as done once its colour may be passed on; at the start that is any pixel with
    // non-zero alpha.
    for (size_t i = 0; i < done.size(); ++i)
        done[i] = mPixels[i * 4 + 3] != 0;

    struct Entry
    {
        int x, y, count;
    };
    // Counts done pixels in the 3 x 3 block, cut off at the image border. The centre is included,
    // but callers ask only about pixels not yet done, so it adds nothing.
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
        // Sorted ascending and walked from the back, so pixels with the most done neighbours go
        // first. The stable sort makes the order of ties, and so the result, repeatable.
        std::stable_sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) { return a.count < b.count; });
        std::vector<Entry> frontier;
        for (auto it = list.rbegin(); it != list.rend(); ++it)
        {
            const size_t index = size_t(it->y) * w + it->x;
            // The list can name a pixel several times, because each finished neighbour may have
            // added it.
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
                        // Collects candidates for the next ring. Some will still be filled later
                        // in this round, so they are filtered and counted after it ends.
                        frontier.push_back({i, j, 0});
                    }
                }
            // Marked done at once, so later pixels of the same round average this colour too.
            // Neighbours with red 200, 100 and 60 give 360 / 3 = 120.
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

// libpng requires that an error handler does not return, so this jumps back to the setjmp in
// WritePng.
void PngError(png_structp png, png_const_charp)
{
    auto* state = static_cast<PngWriteState*>(png_get_error_ptr(png));
    std::longjmp(state->jump, 1);
}

// An empty handler keeps warnings quiet; passing null instead would make libpng print them.
void PngWarning(png_structp, png_const_charp) {}

// Writes 8 bits per channel, with one to four channels choosing the colour type. The stream stays
// open for the caller to close, on failure too.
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
    // Built before setjmp, so a jump back does not skip its destructor.
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    // Returns 0 when first called and 1 when PngError jumps here, in which case both libpng
    // structures are released.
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

// Adapter for the stb writers: context is the open ZFile that Save passed to them.
void WriteToFile(void* context, void* data, int size)
{
    ZFile::Write(data, 1, size, static_cast<ZFile*>(context));
}
} // namespace

// The extension picks the format, compared case-sensitively. A .pvr path is written as a PNG under
// a .png name, and an unknown or absent extension returns false without opening a file.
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

// Replaces the pixels only after a successful decode; every failure leaves the current image as it
// was. The length limit is there because stb_image takes an int.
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
    // The last argument asks for RGBA whatever the file holds. channels receives the file's own
    // count, so SetPixels below is given 4 instead.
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
    // A finished load is not repeated, but a failed one is tried again.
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
    // Set after failure as well: it says that the attempt is over, and mFailed says how it went.
    mLoadState = 1;
    SetDirty(true);
}

// Listeners are notified only of success; a failed load is just printed.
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
