/*
 * Reads the drawn frame out of GL, turns it the right way up and stores it as an RGBA PNG, and can
 * load such a file back. Capture checks the size, fetches and flips the pixels and hands them to
 * WritePNG, which checks size and buffer again because it can be called on its own. The functions
 * share no state, but Capture needs a current GL context with the wanted framebuffer bound for
 * reading.
 */
#include "ZScreenshot.h"

#include "core/ZLog.h"

#include <GLES3/gl3.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

namespace
{
struct FileCloser
{
    void operator()(FILE* file) const
    {
        if (file)
            std::fclose(file);
    }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

// Bounds both directions: the largest image, 16384 x 16384 at 4 bytes a pixel, takes 1073741824
// bytes, which still fits in 32 bits.
constexpr int kMaxDimension = 16384;
} // namespace

bool ZScreenshot::Capture(const std::string& path, int width, int height)
{
    if (width <= 0 || height <= 0 || width > kMaxDimension || height > kMaxDimension)
    {
        LogError("Screenshot '" + path + "': the drawable has no size");
        return false;
    }
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> pixels(rowBytes * static_cast<size_t>(height));
    // Errors left by earlier calls are not this read's; only the read's own error counts.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i)
    {
    }
    // Packs the rows without padding, as the buffer expects. With an alignment of 8 left by other
    // code, a 3 pixel row of 12 bytes would take 16 and the read would run past the end. The
    // setting stays in the context afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    if (glGetError() != GL_NO_ERROR)
    {
        LogError("Screenshot '" + path + "': glReadPixels failed");
        return false;
    }
    // GL's rows run bottom to top; the image's top to bottom.
    std::vector<uint8_t> flipped(pixels.size());
    // With a height of 3, image row 0 comes from GL row 2, row 1 from row 1 and row 2 from row 0.
    for (int y = 0; y < height; ++y)
        std::memcpy(&flipped[static_cast<size_t>(y) * rowBytes],
                    &pixels[static_cast<size_t>(height - 1 - y) * rowBytes], rowBytes);
    return WritePNG(path, width, height, flipped);
}

bool ZScreenshot::WritePNG(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba)
{
    if (width <= 0 || height <= 0 || width > kMaxDimension || height > kMaxDimension ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
    {
        LogError("Screenshot '" + path + "': bad image size");
        return false;
    }
    const std::string temporary = path + ".tmp";
    // volatile: libpng reports errors by longjmp back into this function.
    volatile bool ok = false;
    {
        FilePtr file(std::fopen(temporary.c_str(), "wb"));
        if (!file)
        {
            LogError("Screenshot '" + path + "': cannot write the file");
            return false;
        }
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png ? png_create_info_struct(png) : nullptr;
        // A libpng error in the block below comes back here with a nonzero value, so the block is
        // skipped, ok stays false and the clean-up after it still runs.
        if (png && info && setjmp(png_jmpbuf(png)) == 0)
        {
            png_init_io(png, file.get());
            png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                         PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                         PNG_FILTER_TYPE_DEFAULT);
            png_write_info(png, info);
            for (int y = 0; y < height; ++y)
                png_write_row(png, &rgba[static_cast<size_t>(y) * static_cast<size_t>(width) * 4]);
            png_write_end(png, nullptr);
            ok = true;
        }
        png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
        // Buffered bytes may reach the disk only now, so a full disk can show up here after libpng
        // has reported success.
        if (std::fflush(file.get()) != 0 || std::ferror(file.get()))
            ok = false;
        // release() gives up ownership first, so that FileCloser does not close the file a second
        // time. Closing by hand lets a failure count, and it happens before the rename.
        if (std::fclose(file.release()) != 0)
            ok = false;
    }
    std::error_code error;
    if (ok)
        std::filesystem::rename(temporary, path, error);
    if (!ok || error)
    {
        // Reached after a failed rename too. It reuses error, whose earlier value has already been
        // tested.
        std::filesystem::remove(temporary, error);
        LogError("Screenshot '" + path + "': write failed");
        return false;
    }
    return true;
}

bool ZScreenshot::ReadPNG(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    if (image.width == 0 || image.height == 0 || image.width > kMaxDimension || image.height > kMaxDimension)
    {
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
    {
        png_image_free(&image);
        return false;
    }
    // The outputs are set only after a complete read, so on failure the caller's values stay as
    // they were.
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    rgba.swap(pixels);
    return true;
}
