// One value of a configuration tree: an Any and its kind (2 string-keyed map, 1 vector of strings,
// 0 anything else). ParseConfigJson turns strict JSON text into such a tree of boxed values.
#pragma once

#include "core/Any.h"

#include <cstdint>
#include <map>
#include <string>

class ZConfigValue
{
public:
    using Object = std::map<std::string, Any>;

    static constexpr int32_t kOther = 0;
    static constexpr int32_t kStringVector = 1;
    static constexpr int32_t kObject = 2;

    ZConfigValue() = default;
    explicit ZConfigValue(const Any& any);

    bool IsNull() const { return mValue.IsNull(); }
    bool IsObject() const { return mKind == kObject; }
    int32_t GetKind() const { return mKind; }
    ZMetaData* GetType() const { return mValue.IsNull() ? nullptr : mValue.GetType(); }
    const Any& GetValue() const { return mValue; }

    // The member `key` of an object value; an empty value for a missing member or any other value.
    ZConfigValue operator[](const std::string& key) const;
    // The held map, or one shared empty map.
    const Object& GetObject() const;

private:
    friend class ZConfig;

    int32_t mKind = kOther;
    Any mValue;
};

// The whole text (up to its first NUL byte) as one strict JSON document: no comments, no trailing
// commas, nothing after the root. A parse error gives an empty value.
ZConfigValue ParseConfigJson(const std::string& text);
