// Software decoding of ETC2 blocks (RGB8, RGB8 with punch-through alpha, RGBA8 with EAC alpha), for GLs
// without native ETC2 support. Follows the ETC2/EAC block formats as OpenGL ES 3.0 defines them.
#pragma once

#include <cstddef>
#include <cstdint>

// Decodes one 64-bit ETC2 RGB block (read big-endian). rgb receives 16 pixels × 3 bytes and alpha 16 bytes,
// pixel k at column k / 4 and row k % 4 of the block (the index bits run down the columns).
// With punchThrough the block is read as ETC2 RGB8 A1: its bit 33 is the "opaque" flag.
void DecodeETC2Block(uint64_t block, uint8_t* rgb, uint8_t* alpha, bool punchThrough);

// Decodes one 64-bit EAC alpha block into 16 alpha values (same pixel order).
void DecodeEACAlphaBlock(uint64_t block, uint8_t* alpha);

// Decodes ETC2 RGBA8 EAC blocks (16 bytes each, row by row) into width × height RGBA pixels, top row first.
// The source must hold ceil(width / 4) × ceil(height / 4) × 16 bytes; sourceSize is checked against that.
// Returns false (writing nothing) when it is too short or a size is not positive.
bool DecodeETC2Image(uint8_t* destination, const uint8_t* source, size_t sourceSize, int width, int height);

// Bytes of ETC2 RGBA8 EAC blocks for an image of this size, or 0 for non-positive sizes.
uint64_t ETC2RGBA8ImageSize(int width, int height);
