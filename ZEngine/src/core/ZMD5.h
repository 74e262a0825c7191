// The engine's one message digest: MD5 of RFC 1321. Only the lower-case hexadecimal text leaves here.
#pragma once

#include <cstdint>
#include <string>

struct ZMD5Context
{
    // Number of bits appended so far, low word first.
    uint32_t mCount[2];
    uint32_t mState[4];
    uint8_t mBuffer[64];
};

void MD5Init(ZMD5Context& context);
// A length of zero or less appends nothing.
void MD5Update(ZMD5Context& context, const void* bytes, int32_t length);
void MD5Final(ZMD5Context& context, uint8_t output[16]);

// 32 lower-case hexadecimal characters.
std::string MD5Hex(const void* bytes, int32_t length);
std::string MD5HexOfString(const std::string& text);
