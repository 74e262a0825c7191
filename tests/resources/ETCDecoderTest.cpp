// Hand-computed checks of the software ETC2 / EAC decoder. The comparison with the GL's own decode lives
// in the render tests (ETCDecoderGLTest.cpp).
#include "resources/ZETCDecoder.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
uint64_t BE64(const uint8_t* p)
{
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v = (v << 8) | p[i];
    return v;
}
} // namespace

TEST(EACAlpha, BaseMultiplierAndModifierTable)
{
    // base 100, multiplier 2, table 0; pixel 0 index 0 (−3), pixel 1 index 4 (+2), pixel 15 index 7 (+14).
    uint64_t block = (uint64_t(100) << 56) | (uint64_t(2) << 52) | (uint64_t(0) << 48);
    block |= uint64_t(4) << (45 - 3);
    block |= uint64_t(7) << (45 - 45);
    uint8_t alpha[16];
    DecodeEACAlphaBlock(block, alpha);
    EXPECT_EQ(alpha[0], 100 - 6);
    EXPECT_EQ(alpha[1], 100 + 4);
    EXPECT_EQ(alpha[15], 100 + 28);
    EXPECT_EQ(alpha[7], 100 - 6);
}

TEST(EACAlpha, ClampsToByteRange)
{
    uint64_t high = (uint64_t(250) << 56) | (uint64_t(15) << 52) | (uint64_t(0) << 48) | (uint64_t(7) << 45);
    uint64_t low = (uint64_t(5) << 56) | (uint64_t(15) << 52) | (uint64_t(0) << 48) | (uint64_t(3) << 45);
    uint8_t a[16], b[16];
    DecodeEACAlphaBlock(high, a);
    DecodeEACAlphaBlock(low, b);
    EXPECT_EQ(a[0], 255);
    EXPECT_EQ(b[0], 0);
}

TEST(ETC2Block, IndividualModeSubBlocksFollowTheFlipBit)
{
    // Individual mode: left colour (1,2,3), right colour (14,13,12), tables 0 and 7, all indices 0.
    uint64_t block = (uint64_t(0x1E) << 56) | (uint64_t(0x2D) << 48) | (uint64_t(0x3C) << 40) |
                     (uint64_t(0) << 37) | (uint64_t(7) << 34);
    uint8_t rgb[48], alpha[16];
    DecodeETC2Block(block, rgb, alpha, false);
    // Not flipped: columns 0-1 are sub-block 0 (pixels 0..7), columns 2-3 sub-block 1.
    EXPECT_EQ(rgb[0], 0x11 + 2);
    EXPECT_EQ(rgb[1], 0x22 + 2);
    EXPECT_EQ(rgb[2], 0x33 + 2);
    EXPECT_EQ(rgb[8 * 3 + 0], 255) << "clamped";
    EXPECT_EQ(rgb[8 * 3 + 2], 0xCC + 47);
    EXPECT_EQ(alpha[5], 255);

    uint8_t flipped[48];
    DecodeETC2Block(block | (uint64_t(1) << 32), flipped, alpha, false);
    // Flipped: rows 0-1 are sub-block 0. Pixel 2 is column 0, row 2.
    EXPECT_EQ(flipped[1 * 3], 0x11 + 2);
    EXPECT_EQ(flipped[2 * 3 + 2], 0xCC + 47);
}

TEST(ETC2Block, PlanarModeWithEqualCornersIsFlat)
{
    // Planar fields with O = H = V = (20, 40, 26): RO 62..57; GO 56, 54..49; BO 48, 44..43, 41..39;
    // RH 38..34, 32; GH 31..25; BH 24..19; RV 18..13; GV 12..6; BV 5..0.
    // The free bits 47..45 are set so that the differential blue (bits 47..43 = 31) plus its delta
    // (bits 42..40 = +1) overflows, which selects planar mode; red and green stay in range.
    uint64_t b = 0;
    auto set = [&b](uint64_t v, int at) { b |= v << at; };
    const int ro = 20, go = 40, bo = 26;
    set(ro, 57);
    set(go >> 6, 56), set(go & 0x3F, 49);
    set(bo >> 5, 48), set((bo >> 3) & 3, 43), set(bo & 7, 39);
    set(ro >> 1, 34), set(ro & 1, 32);
    set(go, 25), set(bo, 19), set(ro, 13), set(go, 6), set(bo, 0);
    set(1, 33);
    set(7, 45);
    ASSERT_EQ((b >> 43) & 31, 31u) << "fixture: blue base";
    ASSERT_EQ((b >> 40) & 7, 1u) << "fixture: blue delta";
    uint8_t rgb[48], alpha[16];
    DecodeETC2Block(b, rgb, alpha, false);
    const int r = (ro << 2) | (ro >> 4), g = (go << 1) | (go >> 6), bl = (bo << 2) | (bo >> 4);
    for (int k = 0; k < 16; ++k)
    {
        EXPECT_EQ(rgb[k * 3 + 0], r) << k;
        EXPECT_EQ(rgb[k * 3 + 1], g) << k;
        EXPECT_EQ(rgb[k * 3 + 2], bl) << k;
    }
}

TEST(ETC2Block, PunchThroughIndexTwoIsTransparentBlack)
{
    // Differential fields without overflow, opaque bit clear; pixel 3 gets index 2 (msb 1, lsb 0).
    uint64_t block = (uint64_t(16) << 59) | (uint64_t(16) << 51) | (uint64_t(16) << 43);
    block |= uint64_t(1) << (16 + 3);
    uint8_t rgb[48], alpha[16];
    DecodeETC2Block(block, rgb, alpha, true);
    EXPECT_EQ(alpha[3], 0);
    EXPECT_EQ(rgb[9], 0);
    EXPECT_EQ(alpha[0], 255);
    EXPECT_EQ(rgb[0], (16 << 3) | (16 >> 2)) << "index 0 has no modifier when not opaque";
    // With the opaque bit set the same block is an ordinary differential block.
    DecodeETC2Block(block | (uint64_t(1) << 33), rgb, alpha, true);
    EXPECT_EQ(alpha[3], 255);
    EXPECT_EQ(rgb[0], ((16 << 3) | (16 >> 2)) + 2);
}

TEST(ETC2Image, SixBySixSkipsPixelsBeyondTheImage)
{
    std::vector<uint8_t> blocks(ETC2RGBA8ImageSize(6, 6));
    ASSERT_EQ(blocks.size(), 4u * 16u);
    for (int i = 0; i < 4; ++i)
    {
        uint8_t* b = blocks.data() + i * 16;
        b[0] = static_cast<uint8_t>(10 + i); // alpha base, multiplier 0
        b[8] = static_cast<uint8_t>((i + 1) << 4); // individual-mode red of sub-block 0
        b[8] |= static_cast<uint8_t>(i + 1);       // and of sub-block 1
    }
    // Guard bytes after the image catch writes past 6 × 6 pixels.
    std::vector<uint8_t> pixels(6 * 6 * 4 + 16, 0xEE);
    ASSERT_TRUE(DecodeETC2Image(pixels.data(), blocks.data(), blocks.size(), 6, 6));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
        {
            int blockIndex = (y / 4) * 2 + (x / 4);
            const uint8_t* p = pixels.data() + (y * 6 + x) * 4;
            EXPECT_EQ(p[3], 10 + blockIndex) << x << "," << y;
            EXPECT_EQ(p[0], (blockIndex + 1) * 17 + 2) << x << "," << y;
        }
    for (size_t i = 6 * 6 * 4; i < pixels.size(); ++i)
        EXPECT_EQ(pixels[i], 0xEE);
    EXPECT_FALSE(DecodeETC2Image(pixels.data(), blocks.data(), blocks.size() - 1, 6, 6));
    EXPECT_FALSE(DecodeETC2Image(pixels.data(), blocks.data(), blocks.size(), 0, 6));
    (void)BE64;
}
