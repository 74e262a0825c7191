// Encoded images (PNG and the other decoded formats) as a texture's bytes reach the decoder, with the
// header check in front of it.
#include "resources/ImageHeaderCheck.h"
#include "resources/ZImageData.h"
#include "FuzzSupport.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zfuzz::Quiet quiet;
    std::string why;
    CheckImageHeader(data, size, why);
    ptr<ZImageData> image(new ZImageData(1, 1, 4));
    image->DecodeFromMemory(data, size);
    return 0;
}
