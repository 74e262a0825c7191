// Object JSON as scenes, prefabs, atlas records and configuration reach the reader: any bytes, one
// "Deserializer: " line and an empty value for what does not describe a value. The loads a value
// queues are finished as a frame would, and what it loaded by name (textures, animations) is dropped
// from the caches with it, as a new level would drop it, so a long run does not grow by one entry per
// name the mutations make up.
#include "animation/ZAnimationDescriptor.h"
#include "core/ObjectJson.h"
#include "resources/ZResourceManager.h"
#include "resources/ZTextureManager.h"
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
    {
        const Any value = DeserializeFromJson(zfuzz::AsText(data, size));
        (void)value;
    }
    // The frame's step: loads the value queued finish, then what nothing holds goes.
    ZResourceManager::Instance().WaitUntilIdle();
    ZResourceManager::Instance().Update();
    GetAnimationCache().clear();
    ZTextureManager::Instance().RemoveUnused();
    return 0;
}
