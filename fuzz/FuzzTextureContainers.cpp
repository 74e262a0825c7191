// The compressed texture containers (PKM, ASTC, DDS, KTX / PVR) and the ETC decoder behind them. The
// first byte picks the reader, the rest is the file.
#include "resources/BlockData.h"
#include "resources/ZETCDecoder.h"
#include "FuzzSupport.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    zfuzz::Quiet quiet;
    const uint8_t pick = data[0];
    const uint8_t* file = data + 1;
    const size_t length = size - 1;
    switch (pick % 4)
    {
    case 0:
    {
        PKMData pkm;
        // ETC2 RGBA8 EAC and ETC2 RGB8, the two formats the engine asks for.
        ParsePKM(file, length, pick & 4 ? 0x9278u : 0x9274u, pkm);
        break;
    }
    case 1:
    {
        ASTCData astc;
        ParseASTC(file, length, astc);
        break;
    }
    case 2:
    {
        DDSData dds;
        ReadDDS(file, length, dds);
        break;
    }
    default:
    {
        BlockData record;
        if (record.Parse(file, length))
            DecodeBlockDataToRGBA(record);
        break;
    }
    }
    return 0;
}
