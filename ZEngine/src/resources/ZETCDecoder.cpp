/*
 * Turns 4 x 4 blocks into colour and alpha arrays with integer arithmetic, keeping no state
 * between calls. DecodeETC2Block finds the mode, from a mode bit or from a base colour whose
 * signed delta leaves the 5-bit range, and passes the block to the matching decoder. These derive
 * two base colours, four paint colours or a colour plane, and write their pixels through Put.
 * DecodeETC2Image pairs this with the separate alpha half of each 16-byte block and drops the
 * pixels that lie past the image's edges.
 */
#include "resources/ZETCDecoder.h"

#include <algorithm>

namespace
{
// The row comes from a 3-bit field of the block, the column from PixelIndex: indices 0 and 1
// brighten, 2 and 3 darken by the same two amounts.
const int kModifiers[8][4] = {
    {2, 8, -2, -8},       {5, 17, -5, -17},     {9, 29, -9, -29},     {13, 42, -13, -42},
    {18, 60, -18, -60},   {24, 80, -24, -80},   {33, 106, -33, -106}, {47, 183, -47, -183},
};

// Offsets between paint colours in the T and H modes, picked by a 3-bit index.
const int kDistances[8] = {3, 6, 11, 16, 23, 32, 41, 64};

// The row comes from bits 51 to 48 of an alpha block, the column from a pixel's 3-bit index.
// Entries are scaled by the block's multiplier before they are added to the base.
const int kAlphaModifiers[16][8] = {
    {-3, -6, -9, -15, 2, 5, 8, 14}, {-3, -7, -10, -13, 2, 6, 9, 12}, {-2, -5, -8, -13, 1, 4, 7, 12},
    {-2, -4, -6, -13, 1, 3, 5, 12}, {-3, -6, -8, -12, 2, 5, 7, 11}, {-3, -7, -9, -11, 2, 6, 8, 10},
    {-4, -7, -8, -11, 3, 6, 7, 10}, {-3, -5, -8, -11, 2, 4, 7, 10}, {-2, -6, -8, -10, 1, 5, 7, 9},
    {-2, -5, -8, -10, 1, 4, 7, 9},  {-2, -4, -8, -10, 1, 3, 7, 9},  {-2, -5, -7, -10, 1, 4, 6, 9},
    {-3, -4, -7, -10, 2, 3, 6, 9},  {-1, -2, -3, -10, 0, 1, 2, 9},  {-4, -6, -8, -9, 3, 5, 7, 8},
    {-3, -5, -7, -9, 2, 4, 6, 8},
};

// Both ends are inclusive and bit 0 is the lowest. The range must stay within 32 bits to fit the
// result; a full 64-bit range would make the mask shift undefined.
inline uint32_t Bits(uint64_t v, int high, int low)
{
    return static_cast<uint32_t>((v >> low) & ((uint64_t(1) << (high - low + 1)) - 1));
}

inline uint8_t Clamp255(int v)
{
    return static_cast<uint8_t>(std::clamp(v, 0, 255));
}

// Repeating the nibble spreads 0..15 evenly over 0..255: 10 becomes 170 and 15 becomes 255.
inline int Extend4(uint32_t v)
{
    return static_cast<int>((v << 4) | v);
}
// The value's top bits fill the freed low bits, so full scale reaches 255 instead of 248: 16
// becomes 132 and 31 becomes 255. The 6-bit and 7-bit versions work the same way, 32 giving 130
// and 64 giving 129.
inline int Extend5(uint32_t v)
{
    return static_cast<int>((v << 3) | (v >> 2));
}
inline int Extend6(uint32_t v)
{
    return static_cast<int>((v << 2) | (v >> 4));
}
inline int Extend7(uint32_t v)
{
    return static_cast<int>((v << 1) | (v >> 6));
}

// 3-bit two's complement.
inline int Signed3(uint32_t v)
{
    return v >= 4 ? static_cast<int>(v) - 8 : static_cast<int>(v);
}

// The 2-bit index of pixel k (0..15): most significant bit from the upper half of the low word.
inline int PixelIndex(uint64_t block, int k)
{
    int msb = static_cast<int>((block >> (16 + k)) & 1);
    int lsb = static_cast<int>((block >> k) & 1);
    return (msb << 1) | lsb;
}

// Colours may arrive out of range and are clamped here; alpha is stored as given, so callers must
// pass 0..255.
inline void Put(uint8_t* rgb, uint8_t* alpha, int k, int r, int g, int b, int a)
{
    rgb[k * 3 + 0] = Clamp255(r);
    rgb[k * 3 + 1] = Clamp255(g);
    rgb[k * 3 + 2] = Clamp255(b);
    alpha[k] = static_cast<uint8_t>(a);
}

// Each half of the block has its own base colour and modifier row; a pixel adds one modifier to
// all three channels, which shifts its brightness.
void DecodeSubBlocks(uint64_t block, const int base[2][3], bool punchThrough, bool opaque, uint8_t* rgb,
                     uint8_t* alpha)
{
    const int tables[2] = {static_cast<int>(Bits(block, 39, 37)), static_cast<int>(Bits(block, 36, 34))};
    // Set, the halves are top and bottom; clear, they are left and right. Pixel 6 is at x = 1, y =
    // 2, so it belongs to half 1 when flipped and to half 0 otherwise.
    const bool flip = Bits(block, 32, 32) != 0;
    for (int k = 0; k < 16; ++k)
    {
        int x = k / 4, y = k % 4;
        int sub = flip ? (y >= 2) : (x >= 2);
        int index = PixelIndex(block, k);
        if (punchThrough && !opaque)
        {
            // In a block that is not opaque, index 2 means a transparent black pixel and index 0
            // the plain base colour, leaving indices 1 and 3 with the larger modifier.
            if (index == 2)
            {
                Put(rgb, alpha, k, 0, 0, 0, 0);
                continue;
            }
            int m = index == 0 ? 0 : kModifiers[tables[sub]][index];
            Put(rgb, alpha, k, base[sub][0] + m, base[sub][1] + m, base[sub][2] + m, 255);
            continue;
        }
        int m = kModifiers[tables[sub]][index];
        Put(rgb, alpha, k, base[sub][0] + m, base[sub][1] + m, base[sub][2] + m, 255);
    }
}

// Shared by the T and H modes, where the pixel index picks a finished colour instead of a
// modifier. Index 2 gives way to transparency under the same condition as in DecodeSubBlocks.
void DecodePaint(uint64_t block, const int paint[4][3], bool punchThrough, bool opaque, uint8_t* rgb, uint8_t* alpha)
{
    for (int k = 0; k < 16; ++k)
    {
        int index = PixelIndex(block, k);
        if (punchThrough && !opaque && index == 2)
            Put(rgb, alpha, k, 0, 0, 0, 0);
        else
            Put(rgb, alpha, k, paint[index][0], paint[index][1], paint[index][2], 255);
    }
}

void DecodeT(uint64_t block, bool punchThrough, bool opaque, uint8_t* rgb, uint8_t* alpha)
{
    // Red is split around bit 58 because bits 63 to 61 and 58 are taken up by forcing the red
    // overflow that selects this mode.
    int c1[3] = {Extend4((Bits(block, 60, 59) << 2) | Bits(block, 57, 56)), Extend4(Bits(block, 55, 52)),
                 Extend4(Bits(block, 51, 48))};
    int c2[3] = {Extend4(Bits(block, 47, 44)), Extend4(Bits(block, 43, 40)), Extend4(Bits(block, 39, 36))};
    int d = kDistances[(Bits(block, 35, 34) << 1) | Bits(block, 32, 32)];
    int paint[4][3];
    for (int c = 0; c < 3; ++c)
    {
        // The first colour stands alone; the second supplies three paints, itself and itself plus
        // and minus the distance.
        paint[0][c] = c1[c];
        paint[1][c] = std::clamp(c2[c] + d, 0, 255);
        paint[2][c] = c2[c];
        paint[3][c] = std::clamp(c2[c] - d, 0, 255);
    }
    DecodePaint(block, paint, punchThrough, opaque, rgb, alpha);
}

void DecodeH(uint64_t block, bool punchThrough, bool opaque, uint8_t* rgb, uint8_t* alpha)
{
    uint32_t r1 = Bits(block, 62, 59);
    uint32_t g1 = (Bits(block, 58, 56) << 1) | Bits(block, 52, 52);
    uint32_t b1 = (Bits(block, 51, 51) << 3) | Bits(block, 49, 47);
    uint32_t r2 = Bits(block, 46, 43), g2 = Bits(block, 42, 39), b2 = Bits(block, 38, 35);
    // The order of the two colours carries the lowest bit of the distance index, so swapping them
    // changes the distance. With 0xA31 before 0x5FF the bit is 1; if bit 34 is 1 and bit 32 is 0,
    // the index is 5 and d is 32.
    uint32_t order = ((r1 << 8) | (g1 << 4) | b1) >= ((r2 << 8) | (g2 << 4) | b2) ? 1 : 0;
    int d = kDistances[(Bits(block, 34, 34) << 2) | (Bits(block, 32, 32) << 1) | order];
    int c1[3] = {Extend4(r1), Extend4(g1), Extend4(b1)};
    int c2[3] = {Extend4(r2), Extend4(g2), Extend4(b2)};
    int paint[4][3];
    for (int c = 0; c < 3; ++c)
    {
        paint[0][c] = std::clamp(c1[c] + d, 0, 255);
        paint[1][c] = std::clamp(c1[c] - d, 0, 255);
        paint[2][c] = std::clamp(c2[c] + d, 0, 255);
        paint[3][c] = std::clamp(c2[c] - d, 0, 255);
    }
    DecodePaint(block, paint, punchThrough, opaque, rgb, alpha);
}

// The block stores three colours: the one at pixel (0, 0), and those the plane would reach four
// pixels to the right and four pixels down. There is no pixel index, so the result is opaque even
// in punch-through images.
void DecodePlanar(uint64_t block, uint8_t* rgb, uint8_t* alpha)
{
    int o[3] = {Extend6(Bits(block, 62, 57)), Extend7((Bits(block, 56, 56) << 6) | Bits(block, 54, 49)),
                Extend6((Bits(block, 48, 48) << 5) | (Bits(block, 44, 43) << 3) | Bits(block, 41, 39))};
    int h[3] = {Extend6((Bits(block, 38, 34) << 1) | Bits(block, 32, 32)), Extend7(Bits(block, 31, 25)),
                Extend6(Bits(block, 24, 19))};
    int v[3] = {Extend6(Bits(block, 18, 13)), Extend7(Bits(block, 12, 6)), Extend6(Bits(block, 5, 0))};
    for (int k = 0; k < 16; ++k)
    {
        int x = k / 4, y = k % 4;
        int c[3];
        // Adding 2 before the shift rounds to nearest. With o = 100, h = 140 and v = 60, pixel (3,
        // 1) gives (120 - 40 + 400 + 2) >> 2 = 120. Steep planes can leave 0..255, which Put
        // clamps.
        for (int i = 0; i < 3; ++i)
            c[i] = (x * (h[i] - o[i]) + y * (v[i] - o[i]) + 4 * o[i] + 2) >> 2;
        Put(rgb, alpha, k, c[0], c[1], c[2], 255);
    }
}
} // namespace

void DecodeETC2Block(uint64_t block, uint8_t* rgb, uint8_t* alpha, bool punchThrough)
{
    // In RGB8 A1 the bit that otherwise selects differential mode says whether the block is opaque, and
    // the individual mode does not exist.
    const bool differential = punchThrough || Bits(block, 33, 33) != 0;
    const bool opaque = !punchThrough || Bits(block, 33, 33) != 0;
    if (!differential)
    {
        // Individual mode: each half has a full colour of its own, at 4 bits per channel.
        int base[2][3] = {{Extend4(Bits(block, 63, 60)), Extend4(Bits(block, 55, 52)), Extend4(Bits(block, 47, 44))},
                          {Extend4(Bits(block, 59, 56)), Extend4(Bits(block, 51, 48)), Extend4(Bits(block, 43, 40))}};
        DecodeSubBlocks(block, base, false, true, rgb, alpha);
        return;
    }
    int r = static_cast<int>(Bits(block, 63, 59)), dr = Signed3(Bits(block, 58, 56));
    int g = static_cast<int>(Bits(block, 55, 51)), dg = Signed3(Bits(block, 50, 48));
    int b = static_cast<int>(Bits(block, 47, 43)), db = Signed3(Bits(block, 42, 40));
    // The order of these tests matters: the first channel to overflow decides, and the remaining
    // bits then belong to that mode's own layout. Red 30 with delta 3 gives 33, so the block is T
    // whatever green and blue would add up to.
    if (r + dr < 0 || r + dr > 31)
        return DecodeT(block, punchThrough, opaque, rgb, alpha);
    if (g + dg < 0 || g + dg > 31)
        return DecodeH(block, punchThrough, opaque, rgb, alpha);
    if (b + db < 0 || b + db > 31)
        return DecodePlanar(block, rgb, alpha);
    // All three sums are within 0..31 here, as Extend5 needs.
    int base[2][3] = {{Extend5(r), Extend5(g), Extend5(b)},
                      {Extend5(r + dr), Extend5(g + dg), Extend5(b + db)}};
    DecodeSubBlocks(block, base, punchThrough, opaque, rgb, alpha);
}

void DecodeEACAlphaBlock(uint64_t block, uint8_t* alpha)
{
    int base = static_cast<int>(Bits(block, 63, 56));
    int multiplier = static_cast<int>(Bits(block, 55, 52));
    int table = static_cast<int>(Bits(block, 51, 48));
    for (int k = 0; k < 16; ++k)
    {
        // Indices run down from the top of the low 48 bits: pixel 0 uses bits 47 to 45, pixel 15
        // bits 2 to 0. With base 128, multiplier 3, table 13 and index 7, alpha is 128 + 3 * 9 =
        // 155.
        int index = static_cast<int>(Bits(block, 47 - 3 * k, 45 - 3 * k));
        alpha[k] = Clamp255(base + multiplier * kAlphaModifiers[table][index]);
    }
}

uint64_t ETC2RGBA8ImageSize(int width, int height)
{
    if (width <= 0 || height <= 0)
        return 0;
    // Partial blocks count as whole ones, so 5 x 5 pixels need 2 * 2 * 16 = 64 bytes. Widening
    // before the addition keeps large sizes from overflowing int.
    return ((uint64_t(width) + 3) / 4) * ((uint64_t(height) + 3) / 4) * 16;
}

namespace
{
// Assembling the bytes by shifts gives the same value on hosts of either byte order.
uint64_t ReadBigEndian64(const uint8_t* p)
{
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v = (v << 8) | p[i];
    return v;
}
} // namespace

// The destination's size is not passed in, so the caller must provide width * height * 4 bytes.
bool DecodeETC2Image(uint8_t* destination, const uint8_t* source, size_t sourceSize, int width, int height)
{
    const uint64_t needed = ETC2RGBA8ImageSize(width, height);
    if (!destination || !source || needed == 0 || sourceSize < needed)
        return false;
    const int blocksX = (width + 3) / 4, blocksY = (height + 3) / 4;
    uint8_t rgb[48], alpha[16], eac[16];
    for (int by = 0; by < blocksY; ++by)
    {
        for (int bx = 0; bx < blocksX; ++bx)
        {
            const uint8_t* block = source + (size_t(by) * blocksX + bx) * 16;
            // The alpha half comes first and the colour half 8 bytes later. The alpha array
            // DecodeETC2Block fills is ignored in favour of eac.
            DecodeEACAlphaBlock(ReadBigEndian64(block), eac);
            DecodeETC2Block(ReadBigEndian64(block + 8), rgb, alpha, false);
            for (int k = 0; k < 16; ++k)
            {
                int x = bx * 4 + k / 4, y = by * 4 + k % 4;
                // In an image 5 pixels wide, the second block of a row contributes just its first
                // column; writing the others would spill into the next row or past the buffer.
                if (x >= width || y >= height)
                    continue;
                uint8_t* out = destination + (size_t(y) * width + x) * 4;
                out[0] = rgb[k * 3];
                out[1] = rgb[k * 3 + 1];
                out[2] = rgb[k * 3 + 2];
                out[3] = eac[k];
            }
        }
    }
    return true;
}
