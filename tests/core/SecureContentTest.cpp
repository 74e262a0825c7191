/*
 * Follows bytes through the layers of a saved container: ZByteBuffer holds them, ScrambleBytes
 * makes a block with a trailer, CompressBytes packs it, and the file puts a four-byte length in
 * front. Reading undoes the layers in reverse, and the tests damage one layer at a time to see
 * that layer refuse. Failure shows as an empty buffer from the block and compression functions,
 * and as false with an untouched output string from ReadSecureFile.
 */
#include "core/ZByteBuffer.h"
#include "core/ZSecureContent.h"
#include "support/CaptureOutput.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Bytes a block adds behind its payload, so 11 bytes of content give a block of 78. The last 32 of
// them are the seal characters, at offsets p + 35 to p + 66 for a payload of p bytes.
constexpr size_t kTrailer = 67;

// Builds a container by hand. The length goes in lowest byte first, so 258 becomes 02 01 00 00,
// and it is the size of the block before compression, not of the stream that follows.
std::string FileBytes(uint32_t n, const ZByteBuffer& stream)
{
    std::string bytes;
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<char>((n >> (i * 8)) & 0xff));
    return bytes + stream.ToString();
}
} // namespace

TEST(ByteBuffer, CopiesSlicesAndConcatenation)
{
    ZByteBuffer empty;
    EXPECT_EQ(empty.GetSize(), 0u);
    EXPECT_EQ(empty.GetData(), nullptr);
    EXPECT_EQ(empty.ToString(), "");

    // The explicit length keeps the zero byte and what follows; without it the string would end
    // after "hello".
    ZByteBuffer text(std::string("hello\0world", 11));
    ZByteBuffer copy = text;
    copy.GetData()[0] = 'J';
    EXPECT_EQ(text.ToString(), std::string("hello\0world", 11)) << "assignment copies the bytes";
    copy = copy;
    EXPECT_EQ(copy.ToString().substr(0, 5), "Jello");

    // The count is cut to what is left, here 11 - 6 = 5 bytes. An offset at or past the end gives
    // an empty buffer.
    EXPECT_EQ(text.SubBuffer(6, 100).ToString(), "world");
    EXPECT_EQ(text.SubBuffer(0, 5).ToString(), "hello");
    EXPECT_TRUE(text.SubBuffer(11, 1).IsEmpty());
    EXPECT_TRUE(text.SubBuffer(50, 1).IsEmpty());
    EXPECT_EQ((ZByteBuffer(std::string("ab")) + ZByteBuffer(std::string("cd"))).ToString(), "abcd");
    copy.Allocate(0);
    EXPECT_TRUE(copy.IsEmpty());
}

TEST(SecureContent, BlocksRoundTripAndAreDeterministic)
{
    for (const std::string& content : {std::string(), std::string("x"), std::string("score=12\0lives=3", 16),
                                      std::string(5000, '\xAB')})
    {
        SCOPED_TRACE(content.size());
        const ZByteBuffer block = ScrambleBytes(ZByteBuffer(content));
        EXPECT_EQ(block.GetSize(), content.size() + kTrailer);
        // No random or time-based input may enter the block, or the same content would give
        // different files.
        EXPECT_EQ(ScrambleBytes(ZByteBuffer(content)).ToString(), block.ToString());
        EXPECT_EQ(DecodeSecureContent(block).ToString(), content);
        if (!content.empty())
        {
            EXPECT_NE(block.SubBuffer(0, content.size()).ToString(), content) << "the payload is scrambled";
        }
    }
}

TEST(SecureContent, ChangingOnePayloadByteChangesEveryLaterScrambledByte)
{
    std::string content(64, 'a');
    const ZByteBuffer before = ScrambleBytes(ZByteBuffer(content));
    content[10] = 'b';
    const ZByteBuffer after = ScrambleBytes(ZByteBuffer(content));
    for (size_t i = 0; i < 64; ++i)
    {
        // Each scrambled byte depends on the payload before it: bytes 0 to 9 stay the same, and
        // byte 10 and all after it differ.
        if (i < 10)
        {
            EXPECT_EQ(before.GetData()[i], after.GetData()[i]) << i;
        }
        else
        {
            EXPECT_NE(before.GetData()[i], after.GetData()[i]) << i;
        }
    }
}

TEST(SecureContent, SealGuardsPayloadAndSealButNotTheKeyField)
{
    const std::string content = "player data";
    const ZByteBuffer block = ScrambleBytes(ZByteBuffer(content));
    const size_t p = content.size();
    struct Case
    {
        const char* what;
        size_t offset;
        bool readable;
    };
    // With 11 bytes of content the payload covers offsets 0 to 10 and the seal 46 to 77.
    const Case cases[] = {
        {"first payload byte", 0, false},
        {"last payload byte", p - 1, false},
        {"key field", p + 3, true},
        {"first seal character", p + 35, false},
        {"last seal character", p + 66, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ZByteBuffer damaged = block;
        damaged.GetData()[c.offset] ^= 0x01;
        EXPECT_EQ(DecodeSecureContent(damaged).ToString(), c.readable ? content : "");
    }
    // 66 bytes is one less than the block of an empty content, so it is too short to hold a
    // trailer at all.
    EXPECT_TRUE(DecodeSecureContent(block.SubBuffer(0, 66)).IsEmpty());
}

TEST(SecureContent, CompressionRoundTripAndItsCaps)
{
    const std::string text(100000, 'z');
    const ZByteBuffer packed = CompressBytes(text.data(), text.size());
    ASSERT_FALSE(packed.IsEmpty());
    EXPECT_LT(packed.GetSize(), text.size());
    EXPECT_EQ(UncompressBytes(packed.GetData(), packed.GetSize(), text.size()).ToString(), text);
    // The expected length must match exactly; one byte too few or too many both give an empty
    // buffer.
    EXPECT_TRUE(UncompressBytes(packed.GetData(), packed.GetSize(), text.size() - 1).IsEmpty());
    EXPECT_TRUE(UncompressBytes(packed.GetData(), packed.GetSize(), text.size() + 1).IsEmpty());
    // Lengths no deflate stream of this size could produce never reach the allocator.
    EXPECT_TRUE(UncompressBytes(packed.GetData(), 10, 0xFFFFFFFFull).IsEmpty());
    EXPECT_TRUE(UncompressBytes(packed.GetData(), packed.GetSize(), kMaxInflatedSize + 1).IsEmpty());
    EXPECT_TRUE(UncompressBytes("garbage!", 8, 8).IsEmpty());
}

TEST(SecureContent, FileRoundTripIncludingTheEmptyString)
{
    ztest::MountedRoots roots;
    for (const std::string& content : {std::string(), std::string("{\"level\": 3}")})
    {
        ASSERT_TRUE(WriteSecureFile("data.sav", content));
        const std::string bytes = roots.writable.Get("data.sav");
        ASSERT_GE(bytes.size(), 4u);
        // The casts to uint8_t matter where char is signed: a byte of 0x80 or more would otherwise
        // spread its sign over the higher bytes.
        const uint32_t n = uint8_t(bytes[0]) | uint8_t(bytes[1]) << 8 | uint8_t(bytes[2]) << 16 | uint8_t(bytes[3]) << 24;
        EXPECT_EQ(n, content.size() + kTrailer);
        std::string out = "old";
        EXPECT_TRUE(ReadSecureFile("data.sav", out));
        EXPECT_EQ(out, content);
        ASSERT_TRUE(WriteSecureFile("again.sav", content));
        EXPECT_EQ(roots.writable.Get("again.sav"), bytes) << "identical content gives identical files";
    }
}

TEST(SecureContent, DamagedFilesReadAsFailures)
{
    ztest::MountedRoots roots;
    ASSERT_TRUE(WriteSecureFile("good.sav", "the saved game"));
    const std::string good = roots.writable.Get("good.sav");

    // A well-compressed block with a wrong seal.
    ZByteBuffer block = ScrambleBytes(ZByteBuffer(std::string("the saved game")));
    // Changes the last seal character and then compresses the block again with its right length,
    // so unpacking succeeds and the seal check is what has to refuse it.
    block.GetData()[block.GetSize() - 1] ^= 0x20;
    const std::string wrongSeal = FileBytes(static_cast<uint32_t>(block.GetSize()),
                                            CompressBytes(block.GetData(), block.GetSize()));

    std::string flipped = good;
    flipped[flipped.size() / 2] ^= 0x04;
    std::string wrongLength = good;
    // The stream stays intact, but the announced length is now off by one.
    wrongLength[0] ^= 0x01;

    struct Case
    {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"a flipped byte in the stream", flipped},
        {"a truncated file", good.substr(0, good.size() - 5)},
        {"a wrong digest", wrongSeal},
        {"a wrong length prefix", wrongLength},
        {"a huge length prefix", std::string("\xff\xff\xff\x7f", 4) + good.substr(4)},
        {"fewer than four bytes", std::string("\x05\x00", 2)},
        {"only the prefix", good.substr(0, 4)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        roots.writable.Put("bad.sav", c.bytes);
        std::string out = "kept";
        ztest::CaptureStdout capture;
        EXPECT_FALSE(ReadSecureFile("bad.sav", out));
        EXPECT_EQ(capture.Finish(), "[ERR] ReadSecureFile: damaged container 'bad.sav'\n");
        // A failed read must leave the caller's string as it was.
        EXPECT_EQ(out, "kept");
    }

    std::string out = "kept";
    ztest::CaptureStdout capture;
    EXPECT_FALSE(ReadSecureFile("missing.sav", out));
    // A missing file is told apart from a damaged one by its own line, which carries no [ERR]
    // prefix.
    EXPECT_EQ(capture.Finish(), "File not found: 'missing.sav'\n");
}
