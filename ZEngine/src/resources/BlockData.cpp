/*
 * Turns texture container bytes into size, format and block payload. The path-based readers load
 * the file, unpack it where needed and pass the bytes to a parser; the parsers also work on memory
 * alone. Each parser clears its result first and fills it only after the header and payload size
 * have passed, so a failure leaves it empty. PKM and ASTC failures in the parsers are logged,
 * while KTX, PVR and DDS ones return false silently. DecodeBlockDataToRGBA is a separate later
 * step on a parsed record.
 */
#include "resources/BlockData.h"

#include "core/ZFileUtils.h"
#include "core/ZLog.h"
#include "core/ZSecureContent.h"
#include "resources/ZETCDecoder.h"

#include <climits>
#include <cstring>
#include <string>

namespace
{
// Each magic is the first four file bytes as LE32 reads them: 'D', 'D', 'S', ' ' gives 0x20534444.
constexpr uint32_t kKTXMagic = 0x58544BAB;
constexpr uint32_t kPVRMagic = 0x03525650;
constexpr uint32_t kDDSMagic = 0x20534444;

constexpr uint32_t kETC2RGB8 = 0x9274;
constexpr uint32_t kETC2RGBA8EAC = 0x9278;
constexpr uint32_t kSignedRG11EAC = 0x9273;
constexpr uint32_t kRG11EAC = 0x9272;
constexpr uint32_t kSRGB8Alpha8ETC2EAC = 0x9279;

// Assembling single bytes works at any alignment and on any host byte order; the caller guarantees
// that four bytes are readable.
uint32_t LE32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint32_t LE24(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
}
uint16_t BE16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}

// Rounds up, so 10 pixels in blocks of 4 give (10 + 3) / 4 = 3 blocks. b must not be zero, and
// 64-bit operands keep the sum from wrapping for 32-bit sizes.
uint64_t CeilDiv(uint64_t a, uint64_t b)
{
    return (a + b - 1) / b;
}

// Payload that runs from offset to the end of the data; fails when the offset lies beyond it.
bool TakeTail(const uint8_t* bytes, size_t length, uint64_t offset, BlockData& out)
{
    // Testing the offset first keeps the subtraction from wrapping. An offset equal to the length
    // fails too, so a successful call never yields an empty payload.
    if (offset >= length || length - offset > uint64_t(INT32_MAX))
        return false;
    out.dataOffset = static_cast<int32_t>(offset);
    out.dataSize = static_cast<int32_t>(length - offset);
    out.data.assign(bytes + offset, bytes + length);
    return true;
}

// Header sizes are unsigned but stored as int32_t; this bound keeps the later casts from turning
// negative.
bool PositiveInt(uint32_t v)
{
    return v > 0 && v <= uint32_t(INT32_MAX);
}

// Returns false so that a parser can log and fail in one return statement.
bool Refuse(const std::string& why)
{
    LogError(why);
    return false;
}

std::string Sides(uint64_t width, uint64_t height)
{
    return std::to_string(width) + "x" + std::to_string(height);
}
} // namespace

// Fills a local record and moves it into this object at the end, so a refused header leaves no
// half-set fields. bytes must not point into this record's own data, which is released first.
bool BlockData::Parse(const uint8_t* bytes, size_t length)
{
    *this = BlockData();
    if (!bytes || length < 4)
        return false;
    const uint32_t magic = LE32(bytes);
    BlockData record;
    if (magic == kKTXMagic)
    {
        // 64-byte header, then the key-value data, then the first level's 4-byte image size.
        if (length < 68)
            return false;
        const uint32_t format = LE32(bytes + 28);
        if (format == kETC2RGB8)
            record.kind = BLOCK_ETC2_RGB8;
        else if (format == kETC2RGBA8EAC)
            record.kind = BLOCK_ETC2_RGBA8_EAC;
        else
            return false;
        const uint32_t w = LE32(bytes + 36), h = LE32(bytes + 40);
        if (!PositiveInt(w) || !PositiveInt(h))
            return false;
        record.width = static_cast<int32_t>(w);
        record.height = static_cast<int32_t>(h);
        // With 28 bytes of key-value data the payload starts at 68 + 28 = 96. The 64-bit sum
        // matters: in 32 bits a huge length would wrap to a small offset and pass. The image size
        // itself is skipped, so the tail holds everything after it.
        if (!TakeTail(bytes, length, 68 + uint64_t(LE32(bytes + 60)), record))
            return false;
    }
    else if (magic == kPVRMagic)
    {
        if (length < 52)
            return false;
        const uint32_t format = LE32(bytes + 8);
        if (format == 6)
            record.kind = BLOCK_ETC1;
        else if (format == 22)
            record.kind = BLOCK_ETC2_RGB8;
        else if (format == 23)
            record.kind = BLOCK_ETC2_RGBA8_EAC;
        else
            return false;
        // Height comes before width in this header, the reverse of the KTX branch.
        const uint32_t h = LE32(bytes + 24), w = LE32(bytes + 28);
        if (!PositiveInt(w) || !PositiveInt(h))
            return false;
        record.width = static_cast<int32_t>(w);
        record.height = static_cast<int32_t>(h);
        // The metadata length at byte 48 moves the payload behind the fixed 52 bytes.
        if (!TakeTail(bytes, length, 52 + uint64_t(LE32(bytes + 48)), record))
            return false;
    }
    else
    {
        return false;
    }
    *this = std::move(record);
    return IsValid();
}

bool DecodeBlockDataToRGBA(BlockData& record)
{
    if (!record.IsValid() || record.kind == BLOCK_RGBA8_PIXELS)
        return false;
    const uint64_t needed = ETC2RGBA8ImageSize(record.width, record.height);
    // Sides up to INT32_MAX keep this product just below 2^64, so it cannot wrap before the limit
    // is tested.
    const uint64_t pixelBytes = uint64_t(record.width) * uint64_t(record.height) * 4;
    // The payload check comes first, so a hostile size never drives the allocation.
    if (needed == 0 || record.data.size() < needed || pixelBytes > uint64_t(INT32_MAX))
        return false;
    std::vector<uint8_t> pixels(pixelBytes);
    // Decodes into a separate buffer, so a failure leaves the record's blocks and kind as they
    // were.
    if (!DecodeETC2Image(pixels.data(), record.data.data(), record.data.size(), record.width, record.height))
        return false;
    record.data = std::move(pixels);
    // The pixels no longer correspond to a place in the file, so offset, size and kind must change
    // together with the data.
    record.dataOffset = 0;
    record.dataSize = static_cast<int32_t>(pixelBytes);
    record.kind = BLOCK_RGBA8_PIXELS;
    return true;
}

// Like the three readers after it, this does no bounds check: the caller must supply the full
// 16-byte header.
uint16_t PKMGetPaddedWidth(const uint8_t* header)
{
    return BE16(header + 8);
}
uint16_t PKMGetPaddedHeight(const uint8_t* header)
{
    return BE16(header + 10);
}
uint16_t PKMGetWidth(const uint8_t* header)
{
    return BE16(header + 12);
}
uint16_t PKMGetHeight(const uint8_t* header)
{
    return BE16(header + 14);
}

// Listed formats take 16 bytes per 4×4 block, one byte a pixel; every other value is counted at 8
// bytes per block. An 8×8 image has four blocks, so 64 or 32 bytes. The cast to 64 bits comes
// before the multiplication because two large uint16_t sides would overflow int.
uint64_t PKMGetDataSize(const uint8_t* header, uint32_t glFormat)
{
    const uint64_t area = uint64_t(PKMGetPaddedWidth(header)) * PKMGetPaddedHeight(header);
    switch (glFormat)
    {
    case kRG11EAC:
    case kSignedRG11EAC:
    case kETC2RGBA8EAC:
    case kSRGB8Alpha8ETC2EAC:
        return area;
    default:
        return area / 2;
    }
}

// The caller's glFormat, not the header, decides how many block bytes are expected.
bool ParsePKM(const uint8_t* bytes, size_t length, uint32_t glFormat, PKMData& out)
{
    out = PKMData();
    if (!bytes || length < 16)
        return Refuse("PKM: the file is shorter than its 16-byte header");
    const uint32_t paddedWidth = PKMGetPaddedWidth(bytes), paddedHeight = PKMGetPaddedHeight(bytes);
    const uint32_t width = PKMGetWidth(bytes), height = PKMGetHeight(bytes);
    // The blocks cover the padded sides: whole 4×4 blocks that hold the image.
    if (width > paddedWidth || height > paddedHeight || paddedWidth % 4 != 0 || paddedHeight % 4 != 0)
        return Refuse("PKM: an image of " + Sides(width, height) + " does not fit its padded size " +
                      Sides(paddedWidth, paddedHeight));
    const uint64_t size = PKMGetDataSize(bytes, glFormat);
    // Padded sides of zero pass the multiple-of-4 test and are caught here by size 0. Bytes after
    // the blocks are allowed and not copied.
    if (size == 0 || length - 16 < size)
        return Refuse("PKM: " + Sides(paddedWidth, paddedHeight) + " blocks need " + std::to_string(size) +
                      " bytes, the file holds " + std::to_string(length - 16));
    out.paddedWidth = static_cast<uint16_t>(paddedWidth);
    out.paddedHeight = static_cast<uint16_t>(paddedHeight);
    out.width = static_cast<uint16_t>(width);
    out.height = static_cast<uint16_t>(height);
    out.blocks.assign(bytes + 16, bytes + 16 + size);
    return true;
}

bool ParseASTC(const uint8_t* bytes, size_t length, ASTCData& out)
{
    out = ASTCData();
    if (!bytes || length < 16)
        return Refuse("ASTC: the file is shorter than its 16-byte header");
    const uint32_t bx = bytes[4], by = bytes[5], bz = bytes[6];
    const uint32_t w = LE24(bytes + 7), h = LE24(bytes + 10), d = LE24(bytes + 13);
    const std::string sides = Sides(w, h) + "x" + std::to_string(d);
    // Must come before the block count below, which divides by the block sides.
    if (bx == 0 || by == 0 || bz == 0 || w == 0 || h == 0 || d == 0)
        return Refuse("ASTC: a side of " + sides + " or of its blocks " + Sides(bx, by) + "x" + std::to_string(bz) +
                      " is zero");
    // Sides of 24 bits: the block count can pass 64 bits, so every product is checked.
    uint64_t size = 0;
    // A 100x50x1 image in 8x8x1 blocks has 13 * 7 * 1 = 91 blocks, so it needs 91 * 16 = 1456
    // bytes. The comparisons run only when no product has overflowed, so they see a true size.
    if (__builtin_mul_overflow(CeilDiv(w, bx), CeilDiv(h, by), &size) ||
        __builtin_mul_overflow(size, CeilDiv(d, bz), &size) || __builtin_mul_overflow(size, uint64_t(16), &size) ||
        length - 16 < size || size > uint64_t(INT32_MAX))
        return Refuse("ASTC: an image of " + sides + " needs more block bytes than the file's " +
                      std::to_string(length - 16));
    out.blockWidth = static_cast<int32_t>(bx);
    out.blockHeight = static_cast<int32_t>(by);
    out.blockDepth = static_cast<int32_t>(bz);
    out.width = static_cast<int32_t>(w);
    out.height = static_cast<int32_t>(h);
    out.depth = static_cast<int32_t>(d);
    out.blocks.assign(bytes + 16, bytes + 16 + size);
    return true;
}

bool ReadDDS(const uint8_t* bytes, size_t length, DDSData& out)
{
    out = DDSData();
    if (!bytes || length < 128)
        return false;
    // All the bits of 0x1007 must be set, whereas either bit of 0x44 is enough in the next test.
    if (LE32(bytes) != kDDSMagic || LE32(bytes + 4) != 124 || (LE32(bytes + 8) & 0x1007) != 0x1007)
        return false;
    if (LE32(bytes + 76) != 32 || (LE32(bytes + 80) & 0x44) == 0 || (LE32(bytes + 108) & 0x1000) == 0)
        return false;
    const uint32_t h = LE32(bytes + 12), w = LE32(bytes + 16);
    if (!PositiveInt(w) || !PositiveInt(h))
        return false;
    uint32_t glFormat = 0;
    uint64_t blockBytes = 16;
    // A file with this flag must name one of the three codes below; without it glFormat stays 0.
    const bool fourCC = (LE32(bytes + 80) & 0x4) != 0;
    if (fourCC)
    {
        if (std::memcmp(bytes + 84, "DXT1", 4) == 0)
        {
            glFormat = 0x83F1;
            blockBytes = 8;
        }
        else if (std::memcmp(bytes + 84, "DXT3", 4) == 0)
            glFormat = 0x83F2;
        else if (std::memcmp(bytes + 84, "DXT5", 4) == 0)
            glFormat = 0x83F3;
        else
            return false;
    }
    // PositiveInt limits both sides, so the product stays within 2^62 and needs no overflow check.
    // A 10x6 DXT1 image takes 8 * 3 * 2 = 48 bytes.
    const uint64_t size = blockBytes * CeilDiv(w, 4) * CeilDiv(h, 4);
    if (length - 128 < size || size > uint64_t(INT32_MAX))
        return false;
    out.width = static_cast<int32_t>(w);
    out.height = static_cast<int32_t>(h);
    out.glFormat = glFormat;
    out.blocks.assign(bytes + 128, bytes + 128 + size);
    return true;
}

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& out)
{
    std::string bytes;
    if (!ReadFile(path, bytes))
        return false;
    out.assign(bytes.begin(), bytes.end());
    return true;
}

// Needs the four length bytes and at least one byte of stream. An empty unpacked buffer counts as
// failure, and out is assigned only on success.
bool ReadPackedFile(const std::string& path, std::vector<uint8_t>& out)
{
    std::string bytes;
    if (!ReadFile(path, bytes) || bytes.size() < 5)
        return false;
    const uint32_t n = LE32(reinterpret_cast<const uint8_t*>(bytes.data()));
    ZByteBuffer unpacked = UncompressBytes(bytes.data() + 4, bytes.size() - 4, n);
    if (unpacked.IsEmpty())
        return false;
    out.assign(unpacked.GetData(), unpacked.GetData() + unpacked.GetSize());
    return true;
}

// A constructor cannot return failure: an unreadable or refused file leaves the default empty
// record, so callers test IsValid().
BlockData::BlockData(const std::string& path, bool packed)
{
    std::vector<uint8_t> bytes;
    if (packed ? ReadPackedFile(path, bytes) : ReadFileBytes(path, bytes))
        Parse(bytes.data(), bytes.size());
}

bool ReadPKMBlocks(const std::string& path, uint32_t glFormat, PKMData& out)
{
    std::vector<uint8_t> bytes;
    // Cleared here as well as in ParsePKM, which does not run when the file cannot be read.
    out = PKMData();
    return ReadPackedFile(path, bytes) && ParsePKM(bytes.data(), bytes.size(), glFormat, out);
}

bool ReadASTC(const std::string& path, ASTCData& out)
{
    std::vector<uint8_t> bytes;
    // Ensures an earlier image does not survive a failed read, since ParseASTC is then skipped.
    out = ASTCData();
    return ReadPackedFile(path, bytes) && ParseASTC(bytes.data(), bytes.size(), out);
}
