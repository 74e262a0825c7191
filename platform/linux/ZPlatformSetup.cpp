// Creates the platform object before the program's entry point runs; it is never destroyed.
#include "platform/ZPlatformLinux.h"

namespace
{
struct PlatformInitializer
{
    PlatformInitializer()
    {
        if (!gPlatform)
            gPlatform = new ZPlatformLinux();
    }
} sPlatformInitializer;
} // namespace
