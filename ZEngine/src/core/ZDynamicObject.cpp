/*
 * Keeps named values for objects whose fields are decided at run time, and exposes them to
 * reflection. SetField and GetField work on one map, where an entry's box fixes the type for later
 * writes. The second half describes the two classes and both string map types to the reflection
 * system, each through a reflect function handed to RegisterType during static initialisation.
 */
#include "core/ZDynamicObject.h"

#include "core/RegisterType.h"

ZMetaData* ZDynamicObject::GetMetaData() const
{
    return ::GetMetaData<ZDynamicObject>();
}

void ZDynamicObject::SetField(const std::string& name, const Any& value)
{
    // An empty value is never stored here, so for fields written through SetField an empty result
    // from GetField means the field is missing.
    if (value.IsNull())
    {
        RemoveField(name);
        return;
    }
    // Indexing creates an empty entry for a new name, and the missing box tells it from a filled
    // one. Only the new entry takes the value with its type; to change a field's type, remove it
    // first.
    Any& entry = mFields[name];
    if (!entry.HasBox())
        entry = value;
    else
        entry.AssignConverted(value);
}

Any ZDynamicObject::GetField(const std::string& name) const
{
    auto found = mFields.find(name);
    return found == mFields.end() ? Any() : found->second;
}

bool ZDynamicObject::HasField(const std::string& name) const
{
    // Tests for the entry, not its value: a key inserted empty straight into mFields counts as
    // present.
    return mFields.count(name) != 0;
}

std::vector<std::string> ZDynamicObject::GetFieldNames() const
{
    // The names are copies, so a caller can remove fields while walking the list.
    std::vector<std::string> names;
    names.reserve(mFields.size());
    for (const auto& [name, value] : mFields)
        names.push_back(name);
    return names;
}

bool ZDynamicObject::RemoveField(const std::string& name)
{
    return mFields.erase(name) != 0;
}

ZDynamicObjectProtocol::ZDynamicObjectProtocol() : DynamicObject(new ZDynamicObject())
{
}

namespace
{
// Takes a snapshot of the keys, not the values. A loop over it can insert or erase entries without
// invalidating an iterator, but it does not see keys added meanwhile.
template <typename Map>
std::vector<Any> MapRange(Map* map)
{
    std::vector<Any> keys;
    keys.reserve(map->size());
    for (const auto& [key, value] : *map)
        keys.push_back(Any(key));
    return keys;
}

template <typename Map>
void ReflectStringMap(ZMetaData& meta)
{
    meta.template AddConstructor<Map>();
    meta.template AddConstructor<Map, const Map&>();
    meta.template AddExternalMethod<Map>("Range", std::function<std::vector<Any>(Map*)>(&MapRange<Map>));
    // At inserts a missing key, as indexing does; the entry is handed out sharing its box.
    meta.template AddExternalMethod<Map>("At", std::function<Any(Map*, const Any&)>([](Map* map, const Any& key) {
        // The key goes through AnyCast, so it must convert to a string before the map is touched.
        return (*map)[AnyCast<std::string>(key)];
    }));
    // Write-through: an empty entry takes the value, a filled one only a value of its own type.
    meta.template AddExternalMethod<Map>("Set", std::function<void(Map*, const Any&, const Any&)>(
                                                    [](Map* map, const Any& key, const Any& value) {
                                                        (*map)[AnyCast<std::string>(key)] = value;
                                                    }));
    meta.template AddExternalMethod<Map>(
        "Size", std::function<int(Map*)>([](Map* map) { return static_cast<int>(map->size()); }));
}

void ReflectDynamicObjectProtocol(ZMetaData& meta)
{
    meta.AddConstructor<ZDynamicObjectProtocol>()
        .AddField("DynamicObject", &ZDynamicObjectProtocol::DynamicObject, {"Hidden"});
}

void ReflectDynamicObject(ZMetaData& meta)
{
    meta.AddBase<ZObject, ZDynamicObject>()
        .AddConstructor<ZDynamicObject>()
        .AddMethod("SetField", &ZDynamicObject::SetField)
        .AddMethod("GetField", &ZDynamicObject::GetField)
        .AddMethod("HasField", &ZDynamicObject::HasField)
        .AddMethod("GetFieldsCount", &ZDynamicObject::GetFieldsCount)
        .AddMethod("Empty", &ZDynamicObject::Empty)
        .AddMethod("GetFieldNames", &ZDynamicObject::GetFieldNames)
        .AddField("mFields", &ZDynamicObject::mFields, {"Hidden"});
}

// The constant exists for the side effect of its initialiser, which registers the four types
// without an explicit call.
const bool gDynamicObjectsRegistered = [] {
    RegisterType<ZDynamicObjectProtocol>("ZDynamicObjectProtocol", &ReflectDynamicObjectProtocol);
    RegisterType<ZDynamicObject>("ZDynamicObject", &ReflectDynamicObject);
    RegisterType<StringAnyMap>("StringAnyMap", &ReflectStringMap<StringAnyMap>);
    RegisterType<StringAnyUMap>("StringAnyUMap", &ReflectStringMap<StringAnyUMap>);
    return true;
}();
} // namespace
