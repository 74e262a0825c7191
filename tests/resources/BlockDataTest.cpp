// Container readers on valid, truncated and overflowing headers built in memory.
#include "resources/BlockData.h"
#include "resources/ZETCDecoder.h"
#include "support/CaptureOutput.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;

// Stores v low byte first, so 0x04030201 becomes the bytes 01 02 03 04. A write past the end first
// grows the buffer with zero bytes. A write inside it leaves the size alone, so patching a header
// field never moves the payload.
void PutLE32(Bytes& b, size_t at, uint32_t v)
{
    if (b.size() < at + 4)
        b.resize(at + 4);
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
// Stores the low 24 bits of v, low byte first; 0xFFFFFF is the largest value that survives. Unlike
// PutLE32 it does not grow the buffer, so at + 3 bytes must already exist.
void PutLE24(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 3; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
// High byte first, so 8 is stored as 00 08. The buffer must already hold both bytes.
void PutBE16(Bytes& b, size_t at, uint16_t v)
{
    b[at] = static_cast<uint8_t>(v >> 8);
    b[at + 1] = static_cast<uint8_t>(v);
}

// Works on its own copy, so one valid file can feed several cases. An n above the current size
// would pad with zeros instead of cutting.
Bytes Truncated(Bytes b, size_t n)
{
    b.resize(n);
    return b;
}

// The values wrap modulo 256, and as 7 is odd none repeats within 256 bytes. A reader that copies
// from a shifted offset therefore fails the memcmp checks, which a constant fill would let
// through.
Bytes Payload(size_t n, uint8_t seed)
{
    Bytes p(n);
    for (size_t i = 0; i < n; ++i)
        p[i] = static_cast<uint8_t>(seed + i * 7);
    return p;
}

// Builds a 128-byte header followed by the payload. The payload length is given by the caller and
// not worked out from the dimensions, so a test can make the two disagree. A non-null fourCC must
// point to at least four characters.
Bytes MakeDDS(uint32_t width, uint32_t height, const char* fourCC, size_t payload, uint32_t pfFlags = 0x4)
{
    Bytes b(128, 0);
    PutLE32(b, 0, 0x20534444);
    PutLE32(b, 4, 124);
    PutLE32(b, 8, 0x1007);
    // Height comes before width in this header. Tests that use different sides, such as 5 by 3,
    // notice a reader that swaps them.
    PutLE32(b, 12, height);
    PutLE32(b, 16, width);
    PutLE32(b, 76, 32);
    PutLE32(b, 80, pfFlags);
    if (fourCC)
        std::memcpy(b.data() + 84, fourCC, 4);
    PutLE32(b, 108, 0x1000);
    Bytes p = Payload(payload, 3);
    b.insert(b.end(), p.begin(), p.end());
    return b;
}

// The three 24-bit sizes start at 7, 10 and 13, so the last one ends exactly at the 16-byte
// header's end, where the payload begins.
Bytes MakeASTC(uint8_t bx, uint8_t by, uint8_t bz, uint32_t w, uint32_t h, uint32_t d, size_t payload)
{
    Bytes b(16, 0);
    b[0] = 0x13, b[1] = 0xAB, b[2] = 0xA1, b[3] = 0x5C;
    b[4] = bx, b[5] = by, b[6] = bz;
    PutLE24(b, 7, w);
    PutLE24(b, 10, h);
    PutLE24(b, 13, d);
    Bytes p = Payload(payload, 5);
    b.insert(b.end(), p.begin(), p.end());
    return b;
}

// The padded size is stored before the real one, and all four are big-endian, unlike the fields of
// the other builders. No format is written here: the tests hand it to the reader as a separate
// argument.
Bytes MakePKM(uint16_t pw, uint16_t ph, uint16_t w, uint16_t h, size_t payload)
{
    Bytes b(16, 0);
    std::memcpy(b.data(), "PKM 20", 6);
    PutBE16(b, 8, pw);
    PutBE16(b, 10, ph);
    PutBE16(b, 12, w);
    PutBE16(b, 14, h);
    Bytes p = Payload(payload, 9);
    b.insert(b.end(), p.begin(), p.end());
    return b;
}

// The layout is a 64-byte header, keyValueBytes zeros, a four-byte image size, then the payload.
// The payload thus starts at 68 + keyValueBytes, for example at 84 for 16 key-value bytes.
Bytes MakeKTX(uint32_t format, uint32_t w, uint32_t h, uint32_t keyValueBytes, size_t payload)
{
    Bytes b(64, 0);
    const uint8_t id[12] = {0xAB, 'K', 'T', 'X', ' ', '1', '1', 0xBB, '\r', '\n', 0x1A, '\n'};
    std::memcpy(b.data(), id, 12);
    PutLE32(b, 12, 0x04030201);
    PutLE32(b, 28, format);
    PutLE32(b, 36, w);
    PutLE32(b, 40, h);
    PutLE32(b, 60, keyValueBytes);
    // This must come before the next write: the image size then lands right at the end of the
    // buffer, PutLE32 grows it by four bytes, and the payload is appended behind it.
    b.resize(64 + keyValueBytes, 0);
    PutLE32(b, 64 + keyValueBytes, static_cast<uint32_t>(payload));
    Bytes p = Payload(payload, 11);
    b.insert(b.end(), p.begin(), p.end());
    return b;
}

// The payload starts at 52 + metadata, and the metadata itself is all zeros. As in the DDS header,
// height is stored before width.
Bytes MakePVR(uint32_t format, uint32_t w, uint32_t h, uint32_t metadata, size_t payload)
{
    Bytes b(52, 0);
    PutLE32(b, 0, 0x03525650);
    PutLE32(b, 8, format);
    PutLE32(b, 24, h);
    PutLE32(b, 28, w);
    PutLE32(b, 48, metadata);
    b.resize(52 + metadata, 0);
    Bytes p = Payload(payload, 13);
    b.insert(b.end(), p.begin(), p.end());
    return b;
}
} // namespace

// Partial blocks count as whole ones: 5 by 3 pixels take 2 by 1 blocks of 4 by 4 pixels, and at 8
// bytes each that makes 16.
TEST(DDSReader, FiveByThreeDXT1NeedsSixteenBytes)
{
    Bytes file = MakeDDS(5, 3, "DXT1", 16);
    DDSData dds;
    ASSERT_TRUE(ReadDDS(file.data(), file.size(), dds));
    EXPECT_EQ(dds.width, 5);
    EXPECT_EQ(dds.height, 3);
    EXPECT_EQ(dds.glFormat, 0x83F1u);
    ASSERT_EQ(dds.blocks.size(), 16u);
    EXPECT_EQ(0, std::memcmp(dds.blocks.data(), file.data() + 128, 16));
    // dds still holds the blocks of the successful read, so the check after this one proves that a
    // failed read clears old results.
    EXPECT_FALSE(ReadDDS(file.data(), file.size() - 1, dds)) << "one byte short of the payload";
    EXPECT_TRUE(dds.blocks.empty());
}

// One row of the table below. glFormat and size are compared only when ok is true, so rejected
// rows leave them at 0.
struct DDSCase
{
    const char* name;
    Bytes file;
    bool ok;
    uint32_t glFormat;
    size_t size;
    // GoogleTest finds this through argument-dependent lookup and prints the case name in place of
    // a dump of the whole struct.
    friend void PrintTo(const DDSCase& c, std::ostream* os) { *os << c.name; }
};

class DDSCases : public ::testing::TestWithParam<DDSCase>
{
};

TEST_P(DDSCases, ReadsOrRejects)
{
    const DDSCase& c = GetParam();
    DDSData dds;
    EXPECT_EQ(ReadDDS(c.file.data(), c.file.size(), dds), c.ok);
    if (c.ok)
    {
        EXPECT_EQ(dds.glFormat, c.glFormat);
        EXPECT_EQ(dds.blocks.size(), c.size);
    }
}

namespace
{
Bytes Patched(Bytes b, size_t at, uint32_t v)
{
    PutLE32(b, at, v);
    return b;
}
// Most rejected rows change a single field of the accepted DXT5 file, so a failure points to the
// check for that field. MissingFlags, for one, clears just the lowest bit of 0x1007.
std::vector<DDSCase> DDSTable()
{
    Bytes dxt5 = MakeDDS(8, 8, "DXT5", 64);
    // The row without a fourCC expects 1 by 2 blocks of 16 bytes, 32 in all. In the last row each
    // side is 0x40000 / 4 = 0x10000 blocks, so the block count is 2^32, which is 0 in 32 bits.
    return {
        {"DXT3", MakeDDS(4, 4, "DXT3", 16), true, 0x83F2, 16},
        {"DXT5", dxt5, true, 0x83F3, 64},
        {"RgbFlagOnlyUsesSixteenBytePerBlockAndNoFormat", MakeDDS(4, 8, nullptr, 32, 0x40), true, 0, 32},
        {"UnsupportedFourCC", MakeDDS(4, 4, "DXT2", 16), false, 0, 0},
        {"WrongMagic", Patched(dxt5, 0, 0x12345678), false, 0, 0},
        {"WrongHeaderSize", Patched(dxt5, 4, 100), false, 0, 0},
        {"MissingFlags", Patched(dxt5, 8, 0x1006), false, 0, 0},
        {"WrongPixelFormatSize", Patched(dxt5, 76, 31), false, 0, 0},
        {"NoPixelFormatFlags", Patched(dxt5, 80, 0), false, 0, 0},
        {"NoTextureCaps", Patched(dxt5, 108, 0), false, 0, 0},
        {"ShorterThanHeader", Truncated(dxt5, 127), false, 0, 0},
        {"ZeroWidth", MakeDDS(0, 4, "DXT5", 16), false, 0, 0},
        // 0xFFFFFFFF² blocks overflow 32-bit arithmetic to a small size; in 64 bits it exceeds the file.
        {"OverflowingSize", MakeDDS(0xFFFFFFFC, 0xFFFFFFFC, "DXT5", 64), false, 0, 0},
        {"OverflowingToZeroIn32Bits", MakeDDS(0x40000, 0x40000, "DXT5", 16), false, 0, 0},
    };
}
} // namespace

// The case names become part of the test names, where GoogleTest accepts only letters, digits and
// underscores and no duplicates. That is why this table has no spaces in its names.
INSTANTIATE_TEST_SUITE_P(Table, DDSCases, ::testing::ValuesIn(DDSTable()),
                         [](const auto& info) { return std::string(info.param.name); });

// 100 by 50 pixels in 6 by 6 blocks round up to 17 by 9 blocks; at 16 bytes each they need 2448
// bytes, exactly the payload given.
TEST(ASTCReader, AnnouncedSizeFromBlockCounts)
{
    Bytes file = MakeASTC(6, 6, 1, 100, 50, 1, 2448);
    ASTCData astc;
    ASSERT_TRUE(ParseASTC(file.data(), file.size(), astc));
    EXPECT_EQ(astc.blocks.size(), 17u * 9u * 1u * 16u);
    EXPECT_EQ(astc.width, 100);
    EXPECT_EQ(astc.height, 50);
    EXPECT_EQ(astc.blockWidth, 6);
    EXPECT_EQ(astc.blockHeight, 6);
    EXPECT_EQ(0, std::memcmp(astc.blocks.data(), file.data() + 16, astc.blocks.size()));
}

TEST(ASTCReader, RejectsBadHeaders)
{
    // 2447 is one byte less than the 2448 this image needs. The zero-block rows keep the full
    // 2448, so the payload length is not what makes them fail.
    struct Case
    {
        const char* name;
        Bytes file;
    } cases[] = {
        {"truncated payload", MakeASTC(6, 6, 1, 100, 50, 1, 2447)},
        {"zero block width", MakeASTC(0, 6, 1, 100, 50, 1, 2448)},
        {"zero block depth", MakeASTC(6, 6, 0, 100, 50, 1, 2448)},
        {"zero size", MakeASTC(4, 4, 1, 0, 4, 1, 16)},
        {"header only", Bytes(15, 1)},
        // 2^24-1 cubed with 1×1×1 blocks wraps a 32-bit size; it must be rejected against the file length.
        {"overflowing size", MakeASTC(1, 1, 1, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 64)},
    };
    for (const Case& c : cases)
    {
        ASTCData astc;
        EXPECT_FALSE(ParseASTC(c.file.data(), c.file.size(), astc)) << c.name;
        EXPECT_TRUE(astc.blocks.empty()) << c.name;
    }
}

// The image is 7 by 3 inside a padded 8 by 4, which is 2 by 1 blocks: 32 bytes with 16-byte
// blocks, 16 with 8-byte ones.
TEST(PKMReader, BigEndianSizesAndPayloadByFormat)
{
    Bytes file = MakePKM(8, 4, 7, 3, 32);
    PKMData pkm;
    // The getters receive only a pointer and no length, so the caller must make sure that the 16
    // header bytes are there.
    EXPECT_EQ(PKMGetPaddedWidth(file.data()), 8);
    EXPECT_EQ(PKMGetPaddedHeight(file.data()), 4);
    EXPECT_EQ(PKMGetWidth(file.data()), 7);
    EXPECT_EQ(PKMGetHeight(file.data()), 3);
    EXPECT_EQ(PKMGetDataSize(file.data(), 0x9278), 32u) << "16-byte blocks: one byte per pixel";
    EXPECT_EQ(PKMGetDataSize(file.data(), 0x9274), 16u) << "8-byte blocks: half a byte per pixel";
    ASSERT_TRUE(ParsePKM(file.data(), file.size(), 0x9278, pkm));
    EXPECT_EQ(pkm.blocks.size(), 32u);
    EXPECT_EQ(pkm.width, 7);
    EXPECT_EQ(pkm.paddedHeight, 4);
    EXPECT_FALSE(ParsePKM(file.data(), file.size() - 1, 0x9278, pkm)) << "truncated payload";
    EXPECT_FALSE(ParsePKM(file.data(), 15, 0x9278, pkm)) << "truncated header";
    // 65532 squared is 4294443024, which still fits in 32 bits. This case rests on comparing the
    // size with the file's length, not on a wrapped product.
    Bytes huge = MakePKM(0xFFFC, 0xFFFC, 10, 10, 16);
    EXPECT_FALSE(ParsePKM(huge.data(), huge.size(), 0x9278, pkm)) << "payload announced beyond the file";
}

// A refused file must print exactly one error line, return false and leave the output empty.
TEST(CompressedReaders, HostileHeadersAreRefusedWithOneLine)
{
    struct Case
    {
        const char* name;
        Bytes file;
        bool astc;
        // Holds the message alone; the "[ERR] " prefix and the newline are added in the
        // comparison.
        std::string line;
    };
    // The first row has no payload on purpose: a size wrapped to 0 would match the 0 bytes present
    // and be accepted. The 6 by 4 PKM row carries 24 bytes, one per padded pixel, so its side of
    // 6, no multiple of 4, is what gets it refused.
    const Case cases[] = {
        // 2^22 cubed in 1×1×1 blocks of 16 bytes is 2^70: it wraps to exactly 0 in 64 bits.
        {"ASTC size wrapping to zero", MakeASTC(1, 1, 1, 0x400000, 0x400000, 0x400000, 0), true,
         "ASTC: an image of 4194304x4194304x4194304 needs more block bytes than the file's 0"},
        {"ASTC overflowing size", MakeASTC(1, 1, 1, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 64), true,
         "ASTC: an image of 16777215x16777215x16777215 needs more block bytes than the file's 64"},
        {"ASTC truncated payload", MakeASTC(6, 6, 1, 100, 50, 1, 2447), true,
         "ASTC: an image of 100x50x1 needs more block bytes than the file's 2447"},
        {"ASTC zero block", MakeASTC(0, 6, 1, 100, 50, 1, 2448), true,
         "ASTC: a side of 100x50x1 or of its blocks 0x6x1 is zero"},
        {"ASTC header only", Bytes(15, 1), true, "ASTC: the file is shorter than its 16-byte header"},
        {"PKM width beyond the padded width", MakePKM(8, 4, 9, 3, 32), false,
         "PKM: an image of 9x3 does not fit its padded size 8x4"},
        {"PKM height beyond the padded height", MakePKM(8, 4, 8, 60000, 32), false,
         "PKM: an image of 8x60000 does not fit its padded size 8x4"},
        {"PKM padded size not in whole blocks", MakePKM(6, 4, 5, 3, 24), false,
         "PKM: an image of 5x3 does not fit its padded size 6x4"},
        {"PKM payload beyond the file", MakePKM(0xFFFC, 0xFFFC, 10, 10, 16), false,
         "PKM: 65532x65532 blocks need 4294443024 bytes, the file holds 16"},
    };
    for (const Case& c : cases)
    {
        // Starts before the parse and is created anew for each case, so each comparison sees the
        // output of one parse.
        ztest::CaptureStdout capture;
        bool parsed = false;
        size_t kept = 0;
        if (c.astc)
        {
            ASTCData astc;
            parsed = ParseASTC(c.file.data(), c.file.size(), astc);
            kept = astc.blocks.size();
        }
        else
        {
            PKMData pkm;
            parsed = ParsePKM(c.file.data(), c.file.size(), 0x9278, pkm);
            // Adding the sides also catches a refused parse that leaves a size behind while its
            // blocks are empty.
            kept = pkm.blocks.size() + pkm.width + pkm.height;
        }
        EXPECT_EQ(capture.Finish(), "[ERR] " + c.line + "\n") << c.name;
        EXPECT_FALSE(parsed) << c.name;
        EXPECT_EQ(kept, 0u) << c.name;
    }
}

// The payload offset is 64 header bytes + 16 key-value bytes + 4 for the image size = 84.
TEST(KTXReader, PayloadFollowsKeyValueDataAndImageSize)
{
    Bytes file = MakeKTX(0x9278, 8, 4, 16, 32);
    BlockData record;
    ASSERT_TRUE(record.Parse(file.data(), file.size()));
    EXPECT_EQ(record.dataOffset, 84);
    EXPECT_EQ(record.dataSize, 32);
    EXPECT_EQ(record.kind, BLOCK_ETC2_RGBA8_EAC);
    EXPECT_EQ(record.width, 8);
    EXPECT_EQ(record.height, 4);
    EXPECT_EQ(0, std::memcmp(record.data.data(), file.data() + 84, 32));

    // The same record is parsed again, so kind and offset must be replaced and not kept from the
    // first file. Without key-value data the offset is 64 + 4 = 68.
    Bytes rgb = MakeKTX(0x9274, 4, 4, 0, 8);
    ASSERT_TRUE(record.Parse(rgb.data(), rgb.size()));
    EXPECT_EQ(record.kind, BLOCK_ETC2_RGB8);
    EXPECT_EQ(record.dataOffset, 68);
}

// 52 header bytes + 12 of metadata put the payload at 64. dataSize is 16 for each format, the
// number of bytes that follow in the file.
TEST(PVRReader, PixelFormatsAndMetadataOffset)
{
    struct Case
    {
        uint32_t format;
        int kind;
    } cases[] = {{6, BLOCK_ETC1}, {22, BLOCK_ETC2_RGB8}, {23, BLOCK_ETC2_RGBA8_EAC}};
    for (const Case& c : cases)
    {
        Bytes file = MakePVR(c.format, 4, 8, 12, 16);
        BlockData record;
        ASSERT_TRUE(record.Parse(file.data(), file.size())) << c.format;
        EXPECT_EQ(record.kind, c.kind);
        EXPECT_EQ(record.dataOffset, 64);
        EXPECT_EQ(record.dataSize, 16);
        EXPECT_EQ(record.width, 4);
        EXPECT_EQ(record.height, 8);
    }
}

TEST(BlockDataReader, RejectsHostileContainers)
{
    // The array is not const because three rows are patched below. The empty row passes size 0
    // with a pointer that may be null, so the size has to be checked before any byte is read.
    struct Case
    {
        const char* name;
        Bytes file;
    } cases[] = {
        {"unknown magic", Bytes(128, 0x42)},
        {"empty", Bytes()},
        {"KTX unsupported format", MakeKTX(0x8D64, 4, 4, 0, 16)},
        {"KTX header cut short", Truncated(MakeKTX(0x9278, 4, 4, 0, 16), 40)},
        {"KTX key-value size beyond the file", MakeKTX(0x9278, 4, 4, 0, 16)},
        {"KTX key-value size wrapping 32 bits", MakeKTX(0x9278, 4, 4, 0, 16)},
        {"KTX without payload", MakeKTX(0x9278, 4, 4, 0, 0)},
        {"PVR unsupported format", MakePVR(7, 4, 4, 0, 16)},
        {"PVR header cut short", Truncated(MakePVR(23, 4, 4, 0, 16), 51)},
        {"PVR metadata beyond the file", MakePVR(23, 4, 4, 0, 16)},
        {"PVR zero width", MakePVR(23, 0, 4, 0, 16)},
    };
    // These patches go by index, so a row added or moved above them needs the indices adjusted.
    // The lengths are overwritten after building because the builders would otherwise really
    // append that many bytes.
    PutLE32(cases[4].file, 60, 1000);
    // In 32 bits 64 + 0xFFFFFFF0 wraps to 48, an offset inside this 84-byte file, so a wrapped sum
    // would look valid.
    PutLE32(cases[5].file, 60, 0xFFFFFFF0);
    // Likewise 52 + 0xFFFFFFFF wraps to 51 in 32 bits, which lies inside the 68-byte file.
    PutLE32(cases[9].file, 48, 0xFFFFFFFF);
    for (const Case& c : cases)
    {
        BlockData record;
        EXPECT_FALSE(record.Parse(c.file.data(), c.file.size())) << c.name;
        EXPECT_FALSE(record.IsValid()) << c.name;
        EXPECT_TRUE(record.data.empty()) << c.name;
    }
}

TEST(BlockDataDecode, ETC2RGBAPayloadBecomesPixels)
{
    // Two blocks (8 × 4 pixels): EAC alpha 200 flat, then an individual-mode colour block.
    Bytes file = MakeKTX(0x9278, 8, 4, 0, 32);
    const uint8_t block[16] = {200, 0x00, 0, 0, 0, 0, 0, 0, 0x88, 0x44, 0x22, 0x00, 0, 0, 0, 0};
    // Without key-value data the first block sits at 68 and the second 16 bytes later. Both are
    // the same, so all 32 pixels must come out equal.
    std::memcpy(file.data() + 68, block, 16);
    std::memcpy(file.data() + 84, block, 16);
    BlockData record;
    ASSERT_TRUE(record.Parse(file.data(), file.size()));
    ASSERT_TRUE(DecodeBlockDataToRGBA(record));
    // Decoding replaces the record's contents in place: the kind changes, the offset returns to 0
    // and the data becomes 8 * 4 pixels of 4 bytes, 128 in all.
    EXPECT_EQ(record.kind, BLOCK_RGBA8_PIXELS);
    EXPECT_EQ(record.dataOffset, 0);
    ASSERT_EQ(record.dataSize, 8 * 4 * 4);
    ASSERT_EQ(record.data.size(), 128u);
    for (int i = 0; i < 32; ++i)
    {
        // Base colours 8/4/2 (×17) with the first table's +2 for index 0.
        EXPECT_EQ(record.data[i * 4 + 0], 0x88 + 2) << i;
        EXPECT_EQ(record.data[i * 4 + 1], 0x44 + 2) << i;
        EXPECT_EQ(record.data[i * 4 + 2], 0x22 + 2) << i;
        EXPECT_EQ(record.data[i * 4 + 3], 200) << i;
    }
}

// 8 by 8 pixels are four blocks, 32 bytes at 8 each, while 16-byte blocks would need 64. The
// failed decode must leave kind and data as they were parsed.
TEST(BlockDataDecode, EightByteBlockPayloadIsTooShortAndStaysUntouched)
{
    Bytes file = MakePVR(6, 8, 8, 0, 32); // ETC1: four 8-byte blocks
    BlockData record;
    ASSERT_TRUE(record.Parse(file.data(), file.size()));
    EXPECT_FALSE(DecodeBlockDataToRGBA(record));
    EXPECT_EQ(record.kind, BLOCK_ETC1);
    EXPECT_EQ(record.data.size(), 32u);
}

// Parse accepts these dimensions although only 16 payload bytes follow, so the decoder has to
// compare them itself. Width * height * 4 lies just below 2^64, far beyond what a signed 64-bit
// value can hold.
TEST(BlockDataDecode, HugeDimensionsWithSmallPayloadFailWithoutAllocating)
{
    Bytes file = MakeKTX(0x9278, 0x7FFFFFFF, 0x7FFFFFFF, 0, 16);
    BlockData record;
    ASSERT_TRUE(record.Parse(file.data(), file.size()));
    EXPECT_FALSE(DecodeBlockDataToRGBA(record));
}

#include "core/ZSecureContent.h"
#include "support/TempFolder.h"

namespace
{
// Puts a four-byte length, low byte first, in front of the compressed bytes. The length is passed
// separately from the data so that a test can announce a wrong one.
std::string Pack(const Bytes& bytes, uint32_t announced)
{
    ZByteBuffer packed = CompressBytes(bytes.data(), bytes.size());
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<char>(announced >> (8 * i));
    out.append(reinterpret_cast<const char*>(packed.GetData()), packed.GetSize());
    return out;
}
} // namespace

TEST(PackedContainers, ReadThroughTheFileSystemRoots)
{
    ztest::MountedRoots roots;
    Bytes ktx = MakeKTX(0x9278, 4, 4, 0, 16);
    roots.content.Put("textures/a.bin", Pack(ktx, static_cast<uint32_t>(ktx.size())));
    roots.content.Put("textures/plain.ktx", std::string(ktx.begin(), ktx.end()));
    // The second argument tells the constructor whether the file is packed. Both variants hold the
    // same container, so their payloads must match.
    BlockData packed("textures/a.bin", true);
    EXPECT_TRUE(packed.IsValid());
    EXPECT_EQ(packed.dataSize, 16);
    BlockData plain("textures/plain.ktx", false);
    EXPECT_TRUE(plain.IsValid());
    EXPECT_EQ(plain.data, packed.data);

    // ReadPKMBlocks and ReadASTC take no such flag; here both are given packed files.
    Bytes pkm = MakePKM(4, 4, 3, 3, 16);
    roots.content.Put("textures/b.pkm", Pack(pkm, static_cast<uint32_t>(pkm.size())));
    PKMData pkmData;
    EXPECT_TRUE(ReadPKMBlocks("textures/b.pkm", 0x9278, pkmData));
    EXPECT_EQ(pkmData.width, 3);

    Bytes astc = MakeASTC(4, 4, 1, 8, 8, 1, 64);
    roots.content.Put("textures/c.astc", Pack(astc, static_cast<uint32_t>(astc.size())));
    ASTCData astcData;
    EXPECT_TRUE(ReadASTC("textures/c.astc", astcData));
    EXPECT_EQ(astcData.blocks.size(), 64u);
}

// The KTX file is 84 bytes long and is announced as 83 and as 85, so the inflated length has to
// match exactly in both directions.
TEST(PackedContainers, WrongInflatedLengthIsUnreadable)
{
    ztest::MountedRoots roots;
    Bytes ktx = MakeKTX(0x9278, 4, 4, 0, 16);
    roots.content.Put("short.bin", Pack(ktx, static_cast<uint32_t>(ktx.size() - 1)));
    roots.content.Put("long.bin", Pack(ktx, static_cast<uint32_t>(ktx.size() + 1)));
    // The explicit length of 19 is needed because the text contains zero bytes, at which a plain
    // literal would end. The first four bytes announce 16, and the other 15 are not a compressed
    // stream.
    roots.content.Put("garbage.bin", std::string("\x10\x00\x00\x00not zlib at all", 19));
    // Two bytes are too few even for the four-byte length.
    roots.content.Put("tiny.bin", std::string("\x01\x00", 2));
    for (const char* name : {"short.bin", "long.bin", "garbage.bin", "tiny.bin"})
    {
        std::vector<uint8_t> out;
        EXPECT_FALSE(ReadPackedFile(name, out)) << name;
        EXPECT_FALSE(BlockData(name, true).IsValid()) << name;
    }
}
