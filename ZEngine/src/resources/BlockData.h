// Readers of the compressed texture containers produced by the content converter: PKM, ASTC and DDS files,
// and KTX / PVR (version 3) containers of ETC blocks carried in a BlockData record.
//
// Every reader checks the header and the announced payload against the bytes it was given (64-bit sizes):
// a short, oversized or hostile file is an empty result, never a read past the data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum BlockDataKind : int32_t
{
    BLOCK_NONE = 0,
    BLOCK_ETC1 = 1,
    BLOCK_ETC2_RGB8 = 2,
    BLOCK_ETC2_RGBA8_EAC = 3,
    BLOCK_RGBA8_PIXELS = 4,
};

// The payload of one KTX or PVR read.
struct BlockData
{
    BlockData() = default;
    // Reads a KTX or PVR file through the engine's file system; a packed file is unpacked first.
    BlockData(const std::string& path, bool packed);

    // Parses a KTX or PVR v3 container held in memory. Returns IsValid().
    bool Parse(const uint8_t* bytes, size_t length);
    bool IsValid() const { return !data.empty() && kind != BLOCK_NONE; }

    std::vector<uint8_t> data; // compressed blocks, or RGBA8 pixels after decoding
    int32_t width = 0;
    int32_t height = 0;
    int32_t dataOffset = 0;
    int32_t dataSize = 0;
    int32_t kind = BLOCK_NONE;
};

// Decodes an ETC2 RGBA8 EAC payload in place into RGBA8 pixels (kind 4). ETC1 and ETC2 RGB payloads, whose
// 8-byte blocks are too short for it, fail and are left untouched.
bool DecodeBlockDataToRGBA(BlockData& record);

// PKM: a 16-byte header with big-endian 16-bit sizes, then the ETC blocks.
uint16_t PKMGetPaddedWidth(const uint8_t* header);
uint16_t PKMGetPaddedHeight(const uint8_t* header);
uint16_t PKMGetWidth(const uint8_t* header);
uint16_t PKMGetHeight(const uint8_t* header);
uint64_t PKMGetDataSize(const uint8_t* header, uint32_t glFormat);

struct PKMData
{
    uint16_t paddedWidth = 0;
    uint16_t paddedHeight = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    std::vector<uint8_t> blocks;
};
bool ParsePKM(const uint8_t* bytes, size_t length, uint32_t glFormat, PKMData& out);
// Reads a packed PKM file.
bool ReadPKMBlocks(const std::string& path, uint32_t glFormat, PKMData& out);

// ASTC: a 16-byte header (block sizes, 24-bit little-endian image sizes), then 16-byte blocks.
struct ASTCData
{
    int32_t blockWidth = 0;
    int32_t blockHeight = 0;
    int32_t blockDepth = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t depth = 0;
    std::vector<uint8_t> blocks;
};
bool ParseASTC(const uint8_t* bytes, size_t length, ASTCData& out);
// Reads a packed ASTC file.
bool ReadASTC(const std::string& path, ASTCData& out);

// DDS with DXT1, DXT3 or DXT5 blocks (first level only).
struct DDSData
{
    int32_t width = 0;
    int32_t height = 0;
    uint32_t glFormat = 0; // 0 when the file names no S3TC format
    std::vector<uint8_t> blocks;
};
bool ReadDDS(const uint8_t* bytes, size_t length, DDSData& out);

// Reads a whole file through the engine's file system (with ReadFile's packed-copy fallback).
bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& out);
// Reads a packed file, [u32 little-endian N][zlib stream], which must inflate to exactly N bytes.
bool ReadPackedFile(const std::string& path, std::vector<uint8_t>& out);
