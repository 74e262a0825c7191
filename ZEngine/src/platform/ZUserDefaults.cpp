/*
 * Routes the free functions to the store in use: an installed one first, otherwise the platform's
 * own. With no store, string reads return the fallback, HasUserDefault answers false and writes
 * are dropped.
 */
#include "platform/ZUserDefaults.h"

#include <memory>

namespace
{
// Constant initialisation comes before other static initialisers run, so a factory set by one of
// them is not overwritten.
ZUserDefaults* (*sDefaultFactory)() = nullptr;
} // namespace

ZUserDefaults* ZUserDefaults::CreateDefault()
{
    return sDefaultFactory ? sDefaultFactory() : nullptr;
}

void ZUserDefaults::SetDefaultFactory(ZUserDefaults* (*factory)())
{
    sDefaultFactory = factory;
}

namespace
{
ZUserDefaults* sInstalled = nullptr;

ZUserDefaults* PlatformDefaults()
{
    // The factory is asked once; its result, null included, is kept, so a factory set later has no
    // effect here.
    static std::unique_ptr<ZUserDefaults> own(ZUserDefaults::CreateDefault());
    return own.get();
}
} // namespace

ZUserDefaults* GetUserDefaults()
{
    return sInstalled ? sInstalled : PlatformDefaults();
}

void SetUserDefaults(ZUserDefaults* defaults)
{
    sInstalled = defaults;
}

bool HasUserDefault(const std::string& key)
{
    ZUserDefaults* defaults = GetUserDefaults();
    return defaults && defaults->Has(key);
}

std::string GetUserDefaultString(const std::string& key, const std::string& fallback)
{
    ZUserDefaults* defaults = GetUserDefaults();
    return defaults ? defaults->GetString(key, fallback) : fallback;
}

void SetUserDefaultString(const std::string& key, const std::string& value)
{
    if (ZUserDefaults* defaults = GetUserDefaults())
        defaults->SetString(key, value);
}
