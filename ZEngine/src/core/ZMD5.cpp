/*
 * Computes an MD5 digest incrementally. MD5Init sets the starting state, MD5Update gathers bytes
 * into 64-byte blocks and runs Transform on each full one, and MD5Final pads the message, appends
 * its length and writes out the state. The context carries everything between calls, so a message
 * may be fed in pieces. MD5Final zeroes the context, which needs MD5Init before it is used again.
 */
#include "core/ZMD5.h"

#include <cstdio>
#include <cstring>

namespace
{
constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};
// The row is the round, the column the step modulo 4: step 17 is in round 1, column 1, and rotates
// by 9.
constexpr int kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// `n` must be 1 to 31; 0 would shift right by 32, which is undefined for a 32-bit value.
uint32_t RotateLeft(uint32_t x, int n)
{
    return (x << n) | (x >> (32 - n));
}

void Transform(uint32_t state[4], const uint8_t block[64])
{
    // Assembled low byte first whatever the host byte order or alignment: bytes 01 02 03 04 become
    // 0x04030201.
    uint32_t x[16];
    for (int i = 0; i < 16; ++i)
        x[i] = uint32_t(block[i * 4]) | uint32_t(block[i * 4 + 1]) << 8 | uint32_t(block[i * 4 + 2]) << 16 |
               uint32_t(block[i * 4 + 3]) << 24;

    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (int i = 0; i < 64; ++i)
    {
        const int round = i / 16;
        uint32_t f;
        int k;
        // Each round reads the 16 words once, in its own order: in round 1, i = 16 gives k = 81 %
        // 16 = 1 and i = 17 gives 86 % 16 = 6.
        switch (round)
        {
        case 0:
            f = (b & c) | (~b & d);
            k = i;
            break;
        case 1:
            f = (b & d) | (c & ~d);
            k = (5 * i + 1) % 16;
            break;
        case 2:
            f = b ^ c ^ d;
            k = (3 * i + 5) % 16;
            break;
        default:
            f = c ^ (b | ~d);
            k = (7 * i) % 16;
            break;
        }
        const uint32_t rotated = RotateLeft(a + f + kSine[i] + x[k], kShift[round][i % 4]);
        // The order matters: each variable is copied onward before it is overwritten, and `b`
        // changes last.
        a = d;
        d = c;
        c = b;
        b = b + rotated;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}
} // namespace

void MD5Init(ZMD5Context& context)
{
    context.mCount[0] = context.mCount[1] = 0;
    context.mState[0] = 0x67452301;
    context.mState[1] = 0xefcdab89;
    context.mState[2] = 0x98badcfe;
    context.mState[3] = 0x10325476;
    std::memset(context.mBuffer, 0, sizeof(context.mBuffer));
}

void MD5Update(ZMD5Context& context, const void* bytes, int32_t length)
{
    if (length <= 0)
        return;
    const auto* input = static_cast<const uint8_t*>(bytes);
    const uint32_t count = static_cast<uint32_t>(length);
    // Bytes already waiting in the buffer: after 70 bytes the count is 560 bits, and 70 & 63 = 6.
    uint32_t index = (context.mCount[0] >> 3) & 0x3f;
    const uint32_t bits = count << 3;
    context.mCount[0] += bits;
    // A sum smaller than what was added means the low word wrapped, so one is carried.
    if (context.mCount[0] < bits)
        ++context.mCount[1];
    // These are the three top bits that `count << 3` pushed out.
    context.mCount[1] += count >> 29;

    // With 60 bytes waiting and 10 arriving, 4 complete the block and the last 6 go to the start
    // of the buffer.
    const uint32_t partLength = 64 - index;
    uint32_t i = 0;
    if (count >= partLength)
    {
        std::memcpy(&context.mBuffer[index], input, partLength);
        Transform(context.mState, context.mBuffer);
        for (i = partLength; i + 63 < count; i += 64)
            Transform(context.mState, &input[i]);
        index = 0;
    }
    std::memcpy(&context.mBuffer[index], &input[i], count - i);
}

void MD5Final(ZMD5Context& context, uint8_t output[16])
{
    // Saved before padding, because MD5Update counts the padding bytes as well.
    uint8_t bits[8];
    for (int i = 0; i < 8; ++i)
        bits[i] = static_cast<uint8_t>(context.mCount[i / 4] >> ((i % 4) * 8));
    static const uint8_t padding[64] = {0x80};
    const uint32_t index = (context.mCount[0] >> 3) & 0x3f;
    // Pads to 56 bytes modulo 64, leaving 8 for the length, and adds at least one byte: index 55
    // gives 1, index 56 gives 64.
    const uint32_t padLength = index < 56 ? 56 - index : 120 - index;
    MD5Update(context, padding, static_cast<int32_t>(padLength));
    MD5Update(context, bits, 8);
    for (int i = 0; i < 16; ++i)
        output[i] = static_cast<uint8_t>(context.mState[i / 4] >> ((i % 4) * 8));
    std::memset(&context, 0, sizeof(context));
}

std::string MD5Hex(const void* bytes, int32_t length)
{
    ZMD5Context context;
    MD5Init(context);
    MD5Update(context, bytes, length);
    uint8_t digest[16];
    MD5Final(context, digest);
    char text[33];
    for (int i = 0; i < 16; ++i)
        std::snprintf(text + i * 2, 3, "%02x", digest[i]);
    return std::string(text, 32);
}

std::string MD5HexOfString(const std::string& text)
{
    return MD5Hex(text.data(), static_cast<int32_t>(text.size()));
}
