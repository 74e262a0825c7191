// ZImageData: a decoded image in memory (tightly packed rows, top row first) with its size and channel
// count. A ZResource, so it can load from a file at once or on the loader thread. Decoding is stb_image
// from bytes read through the engine's file system; saving writes PNG (libpng), DDS (SOIL), TGA and BMP
// (stb_image_write), always inside the writable folder.
#pragma once

#include "math/ZRectI.h"
#include "math/vec2i.h"
#include "resources/ZResource.h"

#include <cstddef>
#include <cstdint>
#include <string>

class ZImageData : public ZResource
{
public:
    ZImageData(const std::string& path, int loadMode);
    // Takes ownership of `pixels` (released with free) unless `copy` is set.
    ZImageData(uint8_t* pixels, int width, int height, int channels, bool copy);
    // A zero-filled image.
    ZImageData(int width, int height, int channels);
    ZImageData(const ZImageData& other);
    ~ZImageData() override;

    void Init(const std::string& path, int loadMode);
    void SetPixels(uint8_t* pixels, int width, int height, int channels, bool copy);

    uint8_t* GetPixels() const { return mPixels; }
    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    int GetChannelCount() const { return mChannelCount; }
    vec2i GetSize() const { return vec2i(mWidth, mHeight); }
    bool IsChanged() const { return mChanged; }

    // Four-channel images: R in the lowest byte. No bounds checks; callers stay inside the image.
    uint32_t GetPixel(int x, int y) const;
    void SetPixel(int x, int y, uint32_t value);

    // Writes the value's first byte into every byte of the image.
    void Fill(uint32_t value);
    // Copies a one-byte-per-pixel bitmap (its own width and stride) into this image's first channel at rect.
    void PasteChannel(const ZRectI& rect, const ZImageData* source);
    // Copies the source's pixels in rect to this image at destination; both sides are clipped.
    void CopyRect(const vec2i& destination, const ZRectI& rect, const ZImageData* source);
    // A new image holding the clipped part of this one, or null when nothing is left; the caller owns it.
    ZImageData* Crop(const ZRectI& rect) const;
    // Spreads the colour of opaque pixels into the transparent ones near them (alpha is kept).
    void BleedColors();
    // Writes by the path's extension: ".png"/".pvr" → PNG, ".dds", ".tga", ".bmp"; anything else is ignored.
    // Returns whether a file was written.
    bool Save(const std::string& path) const;

    void Load() override;
    void FinishLoad() override;

    // Decodes an encoded image (PNG and the other stb_image formats) into RGBA. False, with nothing
    // changed, when the bytes do not decode.
    bool DecodeFromMemory(const uint8_t* bytes, size_t length);

protected:
    ZImageData();
    void FreePixels();

    uint8_t* mPixels = nullptr;
    int32_t mChannelCount = 0;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    // Set whenever the pixels are replaced or edited; a texture's upload clears it.
    bool mChanged = false;
};

// Clips a rectangle against a width × height area; false when nothing is left.
bool ClipRect(int& x, int& y, int& width, int& height, int areaWidth, int areaHeight);
