// The protected data container. With an even first byte the rest is a container file as it lies on
// disk. With an odd one the rest is a payload: it is sealed and written as the writer does, then
// byte 1 (when not 0) is XORed into the file at the position byte 2 picks, and read back. An
// undamaged container must give back exactly its payload; a damaged one must read as failed or as
// the payload, never as something else.
#include "core/ZSecureContent.h"
#include "FuzzSupport.h"

#include <fstream>
#include <iterator>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    zfuzz::ScratchFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    zfuzz::Quiet quiet;
    std::string out = "unchanged";
    if (data[0] % 2 == 0)
    {
        zfuzz::PutInput("input.bin", data + 1, size - 1);
        if (!ReadSecureFile("input.bin", out) && out != "unchanged")
            std::abort(); // a failed read changed its output
        return 0;
    }
    if (size < 3)
        return 0;
    const std::string payload = zfuzz::AsText(data + 3, size - 3);
    if (!WriteSecureFile("sealed.bin", payload))
        std::abort();
    const std::filesystem::path path = zfuzz::ScratchFolder() / "sealed.bin";
    if (data[1] != 0)
    {
        std::string bytes;
        {
            std::ifstream file(path, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        }
        bytes[data[2] % bytes.size()] ^= char(data[1]);
        zfuzz::PutInput("sealed.bin", reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    if (ReadSecureFile("sealed.bin", out))
    {
        if (out != payload)
            std::abort(); // a container read as success gave something other than what was sealed
    }
    else if (data[1] == 0 || out != "unchanged")
        std::abort(); // an intact container did not read, or a failed read changed its output
    return 0;
}
