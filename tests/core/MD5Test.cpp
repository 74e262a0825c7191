/*
 * Compares MD5 digests with known values and checks that the one-call helpers agree with the
 * sequence MD5Init, MD5Update, MD5Final. Input is bounded by its length, not by a NUL byte, and
 * digests are compared as 32 lower-case hex digits.
 */
#include "core/ZMD5.h"

#include <gtest/gtest.h>

#include <string>

TEST(MD5, RFC1321Suite)
{
    struct Case
    {
        std::string input;
        const char* digest;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MD5HexOfString(c.input), c.digest) << '"' << c.input << '"';
}

TEST(MD5, EmbeddedNulBytesAreDigested)
{
    const std::string withNul("a\0b", 3);
    EXPECT_EQ(MD5HexOfString(withNul), MD5Hex(withNul.data(), 3));
    // If hashing stopped at the NUL, both inputs would be "a" and the digests equal.
    EXPECT_NE(MD5HexOfString(withNul), MD5HexOfString("a"));
    EXPECT_EQ(MD5HexOfString(std::string(1, '\0')), "93b885adfe0da089cdf634904fd59f71");
}

TEST(MD5, PiecewiseUpdatesMatchOneCallAndNonPositiveLengthsAppendNothing)
{
    const std::string text(200, 'x');
    // MD5 works on 64-byte blocks, so the splits lie on both sides of 64 and at 128. Split 0 makes
    // the first update empty, and 199 leaves a single byte for the last.
    for (int split : {0, 1, 55, 56, 63, 64, 65, 128, 199})
    {
        ZMD5Context context;
        MD5Init(context);
        MD5Update(context, text.data(), split);
        // A negative length between the two halves must leave the bytes already buffered
        // untouched.
        MD5Update(context, text.data(), -5);
        MD5Update(context, text.data() + split, static_cast<int32_t>(text.size()) - split);
        uint8_t digest[16];
        MD5Final(context, digest);
        // 32 digits plus a terminator. Each snprintf writes two digits and a NUL, and the next one
        // overwrites that NUL.
        char hex[33];
        for (int i = 0; i < 16; ++i)
            std::snprintf(hex + i * 2, 3, "%02x", digest[i]);
        EXPECT_EQ(std::string(hex), MD5HexOfString(text)) << split;
    }
}
