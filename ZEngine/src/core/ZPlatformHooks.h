// Hooks through which core asks the platform object, far above it, for the data folder and for folder
// listings. Core includes none of the platform's headers; the platform area sets the hooks from a static
// initialiser, and each answers as no platform object would while there is none (or the hook is unset).
#pragma once

#include <functional>
#include <string>

// One entry of a folder listing.
struct ZDirectoryEntry
{
    std::string mPath;
    bool mIsDirectory = false;
};

using ZDirectoryCallback = std::function<void(const ZDirectoryEntry&)>;

// The folder packed content lives in; "data" when unset.
extern std::string (*gPlatformDataDirectoryHook)();
// Lists `folder` (sorted by path); lists nothing when unset.
extern void (*gPlatformEnumerateFilesHook)(const std::string& folder, bool recursive, const ZDirectoryCallback& callback);
