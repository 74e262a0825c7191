// Test binaries below the shells run with the desktop platform object the program starts with, made
// before any test runs (the shells' own initialiser does the same where they are linked).
#include "platform/ZPlatformLinux.h"

namespace
{
struct TestPlatformInitializer
{
    TestPlatformInitializer()
    {
        if (!gPlatform)
            gPlatform = new ZPlatformLinux();
    }
} sTestPlatformInitializer;
} // namespace
