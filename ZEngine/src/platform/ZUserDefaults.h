// The platform's user defaults: string values under keys that survive restarts. Kept outside the
// engine's search roots, so scripts cannot reach them through the file API. Main thread only.
#pragma once

#include <string>

class ZUserDefaults
{
public:
    virtual ~ZUserDefaults() = default;

    virtual bool Has(const std::string& key) const = 0;
    // The stored value, or `fallback` when the key holds none.
    virtual std::string GetString(const std::string& key, const std::string& fallback) const = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;

    // The platform's own store, made by the factory the platform shell sets from a static initialiser;
    // null while none is set.
    static ZUserDefaults* CreateDefault();
    static void SetDefaultFactory(ZUserDefaults* (*factory)());
};

// The store in use: the platform's own, created at first use, unless another was installed.
ZUserDefaults* GetUserDefaults();
// Borrowed; null goes back to the platform's own store. For tests.
void SetUserDefaults(ZUserDefaults* defaults);

bool HasUserDefault(const std::string& key);
std::string GetUserDefaultString(const std::string& key, const std::string& fallback);
void SetUserDefaultString(const std::string& key, const std::string& value);
