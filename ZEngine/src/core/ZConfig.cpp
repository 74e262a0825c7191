/*
 * Loads a JSON file into a tree of boxed values and answers lookups by root key. Load parses into
 * a temporary and commits it only once its root proves to be an object. GetAny then reads from
 * whatever root was committed last.
 */
#include "core/ZConfig.h"

#include "core/ZFileUtils.h"
#include "core/ZObjectHooks.h"

#include <cstdio>

ZConfig::~ZConfig()
{
    if (gPlainObjectDestroyedHook)
        gPlainObjectDestroyedHook(this);
}

bool ZConfig::Load(const std::string& path)
{
    std::string text;
    const bool read = ReadFile(path, text);
    ZConfigValue result = read ? ParseConfigJson(text) : ZConfigValue();
    if (!read || result.IsNull() || !result.IsObject())
    {
        mPath.clear();
        mLoaded = false;
        return false;
    }
    // Both parts must change together, since GetObject checks the kind before it casts the box.
    mValue.mKind = result.mKind;
    mValue.mValue = result.mValue;
    mPath = path;
    mLoaded = true;
    OnLoaded();
    std::printf("Config loaded: '%s'\n", path.c_str());
    std::fflush(stdout);
    return true;
}

Any ZConfig::GetAny(const std::string& key) const
{
    if (mValue.IsNull())
        return Any();
    const ZConfigValue::Object& object = mValue.GetObject();
    auto found = object.find(key);
    return found == object.end() ? Any() : Any(found->second);
}
