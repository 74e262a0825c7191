// Creates the platform object before the program's entry point runs; it is never destroyed.
#include "platform/ZPlatform.h"

namespace
{
struct PlatformInitializer
{
    PlatformInitializer()
    {
        if (!gPlatform)
            gPlatform = new ZPlatform();
    }
} sPlatformInitializer;
} // namespace
