// Object JSON as scenes, prefabs, atlas records and configuration reach the reader: any bytes, one
// "Deserializer: " line and an empty value for what does not describe a value.
#include "core/ObjectJson.h"
#include "FuzzSupport.h"

#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    zfuzz::ReflectTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zfuzz::Quiet quiet;
    const Any value = DeserializeFromJson(zfuzz::AsText(data, size));
    (void)value;
    return 0;
}
