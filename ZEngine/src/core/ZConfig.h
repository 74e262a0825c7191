// One JSON configuration file ("editorConfig.json", "gameConfig.json", configuration packs, the
// localisation files), parsed into a tree of boxed values; lookups reach the members of its root.
#pragma once

#include "core/ZConfigValue.h"

#include <string>

class ZConfig
{
public:
    ZConfig() = default;
    ZConfig(const ZConfig&) = default;
    ZConfig& operator=(const ZConfig&) = default;
    // Reports its death (gPlainObjectDestroyedHook): scripts may hold a configuration of a pack that
    // is cleared under them.
    virtual ~ZConfig();

    // Reads through ReadFile (the plain file, else its packed copy). Only a document whose root is
    // an object loads; a failed load clears the path and the loaded flag but keeps the old root.
    bool Load(const std::string& path);
    bool IsLoaded() const { return mLoaded; }
    const std::string& GetPath() const { return mPath; }
    const ZConfigValue& GetRoot() const { return mValue; }

    // The root's member `key` (sharing its box); empty when missing or when nothing ever loaded.
    Any GetAny(const std::string& key) const;

protected:
    // Called after every successful load.
    virtual void OnLoaded() {}

private:
    ZConfigValue mValue;
    std::string mPath;
    bool mLoaded = false;
};
