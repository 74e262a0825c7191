// The protected data container: one byte string, scrambled with the build's key material, sealed
// with a keyed MD5 digest and compressed with zlib behind a 4-byte length prefix. Script data files
// and the packed copies of content files use it. Reading verifies everything and fails cleanly.
#pragma once

#include "core/ZByteBuffer.h"

#include <cstdint>
#include <string>

// The largest block a container or packed texture may inflate to.
constexpr uint64_t kMaxInflatedSize = 256ull * 1024 * 1024;

bool WriteSecureFile(const std::string& path, const std::string& content);
// False, with `out` unchanged and one logged error, when the file cannot be read or the container is
// damaged (bad length, bad compression, wrong seal).
bool ReadSecureFile(const std::string& path, std::string& out);

// The whole block for a payload: scrambled payload, key field, seal.
ZByteBuffer ScrambleBytes(const ZByteBuffer& buffer);
// The payload of a block, or an empty buffer when the seal does not match.
ZByteBuffer DecodeSecureContent(const ZByteBuffer& block);
// One zlib stream at level 9, or an empty buffer when compression fails.
ZByteBuffer CompressBytes(const void* data, uint64_t size);
// Exactly `expected` bytes, or an empty buffer when decompression fails, yields another length, or
// `expected` exceeds what `size` compressed bytes can inflate to (or kMaxInflatedSize).
ZByteBuffer UncompressBytes(const void* data, uint64_t size, uint64_t expected);
