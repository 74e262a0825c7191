#include "resources/ImageHeaderCheck.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstring>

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

// The first N bytes of the file as the decoder sees them: it reads bytes past the end as 0, so a file
// shorter than its header still decodes.
template <size_t N>
std::array<uint8_t, N> HeaderBytes(const uint8_t* bytes, size_t length)
{
    std::array<uint8_t, N> header{};
    if (length > 0)
        std::memcpy(header.data(), bytes, std::min(length, N));
    return header;
}

std::string Sides(int64_t width, int64_t height)
{
    return std::to_string(width) + "x" + std::to_string(height);
}

// Each check fills `why` with the line to log.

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
        {
            // The decoder copies the first image data into a buffer it makes only for a chunk that
            // holds some: an empty one first hands it no buffer at all.
            if (size == 0 && compressed == 0)
            {
                why = "PNG: an empty IDAT chunk at byte " + std::to_string(at) + " comes before any image data";
                return false;
            }
            compressed += size;
        }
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
    // A file that ends inside the header still decodes.
    const std::array<uint8_t, 34> header = HeaderBytes<34>(bytes, length);
    bytes = header.data();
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
        width = static_cast<int32_t>(LE32(bytes + 18));
        height = static_cast<int32_t>(LE32(bytes + 22));
        bitsPerPixel = LE16(bytes + 28);
        // Signed, as the decoder reads it: it refuses 1, 2 and 4 upwards and reads every other value,
        // negative ones included, as uncompressed rows.
        compression = static_cast<int32_t>(LE32(bytes + 30));
    }
    if (width <= 0 || height == 0)
    {
        why = "BMP: an image of " + Sides(width, height) + " has no pixels";
        return false;
    }
    // Uncompressed (or bit-field) rows are padded to 4 bytes; a negative height stores rows top down.
    const uint64_t rows = static_cast<uint64_t>(height < 0 ? -height : height);
    const uint64_t rowBytes = (static_cast<uint64_t>(width) * static_cast<uint64_t>(bitsPerPixel) + 31) / 32 * 4;
    if ((compression <= 0 || compression == 3) && rowBytes * rows > length)
    {
        why = "BMP: an image of " + Sides(width, height) + " needs " + std::to_string(rowBytes * rows) +
              " bytes of pixels, the file holds " + std::to_string(length);
        return false;
    }
    return true;
}

bool CheckTga(const uint8_t* bytes, size_t length, std::string& why)
{
    // A 17-byte file, the header without its last byte, still decodes.
    const std::array<uint8_t, 18> header = HeaderBytes<18>(bytes, length);
    bytes = header.data();
    // The decoder's own test of what a TGA header looks like; anything else it refuses by itself.
    if (bytes[1] > 1)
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

// The Huffman tables of a DHT segment (`size` bytes after its length field): the decoder keeps at most
// 256 codes a table and writes past its arrays for more.
bool CheckJpegHuffmanTables(const uint8_t* bytes, size_t length, size_t at, size_t size, std::string& why)
{
    // Bytes past the end of the file read as 0, as the decoder reads them.
    auto byte = [&](size_t i) { return i < length ? bytes[i] : uint8_t(0); };
    const size_t end = at + size;
    while (at < end && at < length)
    {
        size_t codes = 0;
        for (size_t i = 1; i <= 16; ++i)
            codes += byte(at + i);
        if (codes > 256)
        {
            why = "JPEG: a Huffman table of " + std::to_string(codes) + " codes (at most 256)";
            return false;
        }
        at += 17 + codes;
    }
    return true;
}

bool CheckJpeg(const uint8_t* bytes, size_t length, std::string& why)
{
    size_t at = 2;
    while (at + 4 <= length)
    {
        // The decoder skips any bytes between segments, and fill bytes before a marker.
        const uint8_t marker = bytes[at + 1];
        if (bytes[at] != 0xFF || marker == 0xFF)
        {
            ++at;
            continue;
        }
        const size_t size = (size_t(bytes[at + 2]) << 8) | bytes[at + 3];
        if (marker == 0xC4 && size >= 2 && !CheckJpegHuffmanTables(bytes, length, at + 4, size - 2, why))
            return false;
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

// LZW codes of at most 12 bits stand for at most 4,096 pixels: about 2,731 pixels a byte.
constexpr uint64_t kMaxGifPixelsPerByte = 4096;

bool CheckGif(const uint8_t* bytes, size_t length, std::string& why)
{
    if (length < 10)
        return true;
    const uint64_t width = LE16(bytes + 6), height = LE16(bytes + 8);
    if (width == 0 || height == 0)
    {
        why = "GIF: an image of " + Sides(int64_t(width), int64_t(height)) + " has no pixels";
        return false;
    }
    if (width * height > kMaxGifPixelsPerByte * length)
    {
        why = "GIF: an image of " + Sides(int64_t(width), int64_t(height)) + " cannot come from " +
              std::to_string(length) + " bytes";
        return false;
    }
    return true;
}

bool CheckPsd(const uint8_t* bytes, size_t length, std::string& why)
{
    if (length < 26)
        return true;
    const uint64_t channels = (uint64_t(bytes[12]) << 8) | bytes[13];
    const uint64_t height = BE32(bytes + 14), width = BE32(bytes + 18);
    if (width == 0 || height == 0)
    {
        why = "PSD: an image of " + Sides(int64_t(width), int64_t(height)) + " has no pixels";
        return false;
    }
    // Whatever the compression, each row of each channel takes at least two bytes for every 128
    // pixels (a run of 128 in a header byte and a value byte); raw rows take all their bytes.
    const uint64_t needed = std::max<uint64_t>(channels, 1) * height * ((width + 127) / 128) * 2;
    if (needed > length)
    {
        why = "PSD: an image of " + Sides(int64_t(width), int64_t(height)) + " needs at least " +
              std::to_string(needed) + " bytes, the file holds " + std::to_string(length);
        return false;
    }
    return true;
}

// "P5" (grey) or "P6" (RGB), then width, height and the largest value as text, with comments after '#'.
bool CheckPnm(const uint8_t* bytes, size_t length, std::string& why)
{
    size_t at = 2;
    uint64_t values[3] = {0, 0, 0};
    for (uint64_t& value : values)
    {
        while (at < length && (std::isspace(bytes[at]) || bytes[at] == '#'))
        {
            if (bytes[at] == '#')
                while (at < length && bytes[at] != '\n' && bytes[at] != '\r')
                    ++at;
            else
                ++at;
        }
        if (at >= length || !std::isdigit(bytes[at]))
            return true;
        // The decoder adds the digits up in an int, which a longer number would overflow.
        while (at < length && std::isdigit(bytes[at]))
        {
            value = value * 10 + (bytes[at++] - '0');
            if (value > uint64_t(INT32_MAX))
            {
                why = "PNM: a number of the header does not fit in 31 bits";
                return false;
            }
        }
    }
    const uint64_t width = values[0], height = values[1];
    if (width == 0 || height == 0)
    {
        why = "PNM: an image of " + Sides(int64_t(width), int64_t(height)) + " has no pixels";
        return false;
    }
    // The decoder turns 16-bit samples into the four 8-bit channels the engine asks for with its 8-bit
    // converter, which writes half the buffer that its next step then reads in full.
    if (values[2] > 255)
    {
        why = "PNM: an image of " + Sides(int64_t(width), int64_t(height)) + " has 16-bit samples (largest value " +
              std::to_string(values[2]) + "), which are not read";
        return false;
    }
    const uint64_t channels = bytes[1] == '6' ? 3 : 1;
    const uint64_t needed = at + 1 + width * height * channels;
    if (needed > length)
    {
        why = "PNM: an image of " + Sides(int64_t(width), int64_t(height)) + " needs " + std::to_string(needed) +
              " bytes, the file holds " + std::to_string(length);
        return false;
    }
    return true;
}

} // namespace

bool CheckImageHeader(const uint8_t* bytes, size_t length, std::string& why)
{
    static const uint8_t kPngSignature[8] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    if (length >= 8 && std::memcmp(bytes, kPngSignature, 8) == 0)
        return CheckPng(bytes, length, why);
    if (length >= 2 && bytes[0] == 'B' && bytes[1] == 'M')
        return CheckBmp(bytes, length, why);
    // The decoder takes any run of 0xFF bytes before the start-of-image marker.
    size_t soi = 0;
    while (soi < length && bytes[soi] == 0xFF)
        ++soi;
    if (soi >= 1 && soi < length && bytes[soi] == 0xD8)
        return CheckJpeg(bytes + soi - 1, length - (soi - 1), why);
    if (length >= 4 && std::memcmp(bytes, "GIF8", 4) == 0)
        return CheckGif(bytes, length, why);
    if (length >= 4 && std::memcmp(bytes, "8BPS", 4) == 0)
        return CheckPsd(bytes, length, why);
    if (length >= 2 && bytes[0] == 'P' && (bytes[1] == '5' || bytes[1] == '6'))
        return CheckPnm(bytes, length, why);
    // The decoder tells PIC files by their first bytes too, and tries TGA last.
    if (length >= 4 && std::memcmp(bytes, "\x53\x80\xF6\x34", 4) == 0)
        return true;
    return CheckTga(bytes, length, why);
}

