// Creates the platform object before the program's entry point runs; it is never destroyed, but
// the program may swap it for the phone platform before the shell starts.
#include "ZPlatformSetup.h"

#include "ZDeviceProfile.h"
#include "platform/ZPlatformLinux.h"
#include "platform/ZPlatformMacOS.h"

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

ZPlatform* ReplacePlatform(ZPlatform* platform)
{
    ZPlatform* previous = gPlatform;
    gPlatform = platform;
    return previous;
}

ZPlatform* CreatePhonePlatform(const ZDeviceProfile& profile)
{
    auto* phone = new ZPlatformMacOS();
    phone->SetDeviceScreenScale(profile.mScale);
    phone->SetDeviceIdiom(profile.mIdiom);
    const std::string language = ZPlatformLinux().GetDefaultLocale();
    phone->SetPreferredLanguages({ language });
    return phone;
}
