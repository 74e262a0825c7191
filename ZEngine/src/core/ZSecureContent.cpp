/*
 * Packs bytes into a sealed, compressed file and reads them back. Writing scrambles the content
 * byte by byte, appends a trailer with an MD5 seal over the scrambled bytes, deflates the block
 * and puts the block's size in front. Reading goes the other way: the size prefix tells how much
 * to inflate, and the seal is compared before unscrambling starts. Both directions must use the
 * same key constants and the same byte chain.
 */
#include "core/ZSecureContent.h"

#include "core/ZFileUtils.h"
#include "core/ZLog.h"
#include "core/ZMD5.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace
{
// Key material: a setting of the build. Files written with one set can only be read with the same set.
constexpr char kSeparator = '#';
constexpr char kKeyText[] = "Zorvane-Tavik:soft-body/ring#40117";
constexpr uint8_t kScrambleTable[14] = {0x3a, 0x91, 0x5c, 0xe7, 0x08, 0xb4, 0x6d, 0x22, 0xf9, 0x47, 0x13, 0xc8, 0x7e, 0xa5};
constexpr unsigned kRotation = 3;
constexpr uint8_t kChainStart = 0x6b;

constexpr size_t kKeyLength = sizeof(kKeyText) - 1;
static_assert(kKeyLength == 34);
// One separator and 34 key bytes make 35; with the 32 seal characters the trailer takes 67 bytes.
constexpr size_t kKeyFieldLength = 1 + kKeyLength;
constexpr size_t kSealLength = 32;
constexpr size_t kTrailerLength = kKeyFieldLength + kSealLength;

// Deflate never shrinks data by more than about 1032:1.
constexpr uint64_t kMaxDeflateRatio = 1032;

uint8_t RotateLeft(uint8_t c, unsigned n)
{
    n &= 7;
    return n ? static_cast<uint8_t>((c << n) | (c >> (8 - n))) : c;
}

uint8_t RotateRight(uint8_t c, unsigned n)
{
    n &= 7;
    return n ? static_cast<uint8_t>((c >> n) | (c << (8 - n))) : c;
}

uint8_t KeyByte(uint32_t i)
{
    // Text and table repeat after 34 and 14 bytes, so the combined key stream repeats after 238.
    return static_cast<uint8_t>(kKeyText[i % kKeyLength]) ^ kScrambleTable[i % sizeof(kScrambleTable)];
}

std::string Seal(const uint8_t* payload, uint64_t size)
{
    ZMD5Context context;
    MD5Init(context);
    // MD5Update takes a signed 32-bit count; feed large payloads in pieces.
    for (uint64_t done = 0; done < size;)
    {
        const uint64_t piece = std::min<uint64_t>(size - done, 1u << 30);
        MD5Update(context, payload + done, static_cast<int32_t>(piece));
        done += piece;
    }
    MD5Update(context, &kSeparator, 1);
    MD5Update(context, kKeyText, static_cast<int32_t>(kKeyLength));
    uint8_t digest[16];
    MD5Final(context, digest);
    static const char kHex[] = "0123456789abcdef";
    std::string text(kSealLength, '0');
    for (int i = 0; i < 16; ++i)
    {
        text[i * 2] = kHex[digest[i] >> 4];
        text[i * 2 + 1] = kHex[digest[i] & 15];
    }
    return text;
}
} // namespace

ZByteBuffer ScrambleBytes(const ZByteBuffer& buffer)
{
    const uint64_t size = buffer.GetSize();
    ZByteBuffer block;
    block.Allocate(size + kTrailerLength);
    uint8_t* out = block.GetData();
    const uint8_t* in = buffer.GetData();
    uint8_t previous = kChainStart;
    for (uint32_t i = 0; i < size; ++i)
    {
        // The rotation runs 3, 4, 5, 6, 7, 0, 1, 2 and repeats; XOR with the previous output makes
        // a byte depend on those before it.
        const uint8_t scrambled = RotateLeft(in[i], (i + kRotation) % 8) ^ KeyByte(i) ^ previous;
        out[i] = scrambled;
        previous = scrambled;
    }
    // The block holds zeros where the key would stand; Seal feeds the real text to the digest
    // separately.
    std::memset(out + size, 0, kKeyFieldLength);
    const std::string seal = Seal(out, size);
    std::memcpy(out + size + kKeyFieldLength, seal.data(), kSealLength);
    return block;
}

namespace
{
// False when the seal does not match; an empty payload is a valid one.
bool DecodeBlock(const ZByteBuffer& block, ZByteBuffer& payload)
{
    // Checked before the subtraction, which would wrap round for a shorter block; exactly 67 bytes
    // means an empty payload.
    if (block.GetSize() < kTrailerLength)
        return false;
    const uint64_t size = block.GetSize() - kTrailerLength;
    const uint8_t* in = block.GetData();
    if (std::memcmp(in + size + kKeyFieldLength, Seal(in, size).data(), kSealLength) != 0)
        return false;

    payload.Allocate(size);
    uint8_t* out = payload.GetData();
    for (uint32_t i = 0; i < size; ++i)
    {
        // The chain runs over scrambled bytes, so the previous one comes from the input and not
        // from the decoded output.
        const uint8_t previous = i == 0 ? kChainStart : in[i - 1];
        out[i] = RotateRight(in[i] ^ KeyByte(i) ^ previous, (i + kRotation) % 8);
    }
    return true;
}
} // namespace

ZByteBuffer DecodeSecureContent(const ZByteBuffer& block)
{
    ZByteBuffer payload;
    // A refused block and a valid empty payload both come back empty; ReadSecureFile calls
    // DecodeBlock itself and can tell them apart.
    if (!DecodeBlock(block, payload))
        return ZByteBuffer();
    return payload;
}

ZByteBuffer CompressBytes(const void* data, uint64_t size)
{
    uLongf bound = compressBound(static_cast<uLong>(size));
    ZByteBuffer packed;
    packed.Allocate(bound);
    if (compress2(packed.GetData(), &bound, static_cast<const Bytef*>(data), static_cast<uLong>(size), 9) != Z_OK)
        return ZByteBuffer();
    // compress2 has replaced the bound with the real length, so the spare tail is cut off.
    return packed.SubBuffer(0, bound);
}

ZByteBuffer UncompressBytes(const void* data, uint64_t size, uint64_t expected)
{
    // The claimed size is checked before it is allocated: 10 packed bytes can claim at most 10 *
    // 1032 + 1024 = 11344.
    if (expected == 0 || size == 0 || expected > kMaxInflatedSize || expected > size * kMaxDeflateRatio + 1024)
        return ZByteBuffer();
    ZByteBuffer result;
    result.Allocate(expected);
    uLongf length = static_cast<uLongf>(expected);
    if (uncompress(result.GetData(), &length, static_cast<const Bytef*>(data), static_cast<uLong>(size)) != Z_OK ||
        length != expected)
        return ZByteBuffer();
    return result;
}

bool WriteSecureFile(const std::string& path, const std::string& content)
{
    const ZByteBuffer block = ScrambleBytes(ZByteBuffer(content));
    const ZByteBuffer packed = CompressBytes(block.GetData(), block.GetSize());
    if (packed.IsEmpty() || block.GetSize() > UINT32_MAX)
    {
        LogError("WriteSecureFile: could not pack '" + path + "'");
        return false;
    }
    const uint64_t n = block.GetSize();
    std::string bytes;
    bytes.reserve(4 + packed.GetSize());
    // Low byte first, whatever the machine's byte order: a size of 300 is stored as 2c 01 00 00.
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<char>((n >> (i * 8)) & 0xff));
    bytes.append(reinterpret_cast<const char*>(packed.GetData()), packed.GetSize());
    return WriteFile(path, bytes);
}

bool ReadSecureFile(const std::string& path, std::string& out)
{
    std::string bytes;
    if (!ReadFile(path, bytes))
        return false;
    ZByteBuffer payload;
    if (bytes.size() >= 4)
    {
        const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
        const uint64_t n = uint64_t(data[0]) | uint64_t(data[1]) << 8 | uint64_t(data[2]) << 16 | uint64_t(data[3]) << 24;
        const ZByteBuffer block = UncompressBytes(data + 4, bytes.size() - 4, n);
        // A failed inflate gives an empty block, which is shorter than the trailer and so is
        // refused here too; out is assigned only on success.
        if (DecodeBlock(block, payload))
        {
            out = payload.ToString();
            return true;
        }
    }
    LogError("ReadSecureFile: damaged container '" + path + "'");
    return false;
}
