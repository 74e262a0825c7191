// Which platform object the program runs with: the desktop Linux platform by default, the phone
// platform (the phone's density, safe-area and data-folder rules) when a device profile is given.
#pragma once

class ZDeviceProfile;
class ZPlatform;

// Puts `platform` into gPlatform and returns the previous object, which the caller now owns.
ZPlatform* ReplacePlatform(ZPlatform* platform);
// A phone platform answering the screen scale and interface idiom of the profile, and the user's
// language from the environment.
ZPlatform* CreatePhonePlatform(const ZDeviceProfile& profile);
