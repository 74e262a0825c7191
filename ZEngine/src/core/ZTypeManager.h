// ZTypeManager: the registry of reflected types by registered name. It runs the reflection pass and
// converts boxed values between types, along inheritance and through direct "(cast)" functions.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

class Any;
class ZMetaData;
class ZFunction;

class ZTypeManager
{
public:
    static ZTypeManager& Instance();

    // The first registration of a name stays; later ones are ignored.
    void Register(ZMetaData* meta);
    ZMetaData* FindByName(const std::string& name) const;
    // In registration order; an empty function does nothing.
    void ForEachType(const std::function<void(ZMetaData*)>& function) const;
    // Reflects every registered type that has a reflect function and has not been reflected yet.
    void ReflectAllTypes();

    bool CanConvert(ZMetaData* from, ZMetaData* to) const;
    // The same box along inheritance; else the source type's own "(cast)" to `to`; else empty.
    Any Convert(const Any& value, ZMetaData* to) const;

    // The source type's own static "(cast)" taking one `from` and giving `to`, or null.
    static ZFunction* FindCast(ZMetaData* from, ZMetaData* to);

private:
    ZTypeManager() = default;

    std::unordered_map<std::string, ZMetaData*> mTypesByName;
    std::vector<ZMetaData*> mOrder;
};
