// ZDynamicObject: a reference-counted bag of named Any values made at run time (script properties of
// a component, configuration objects). ZDynamicObjectProtocol gives a class its own one, reflected
// as the field "DynamicObject". Main thread only.
#pragma once

#include "core/StringAnyMap.h"
#include "core/ZObject.h"

#include <string>
#include <vector>

class ZDynamicObject : public ZObject
{
public:
    ZDynamicObject() = default;
    ~ZDynamicObject() override = default;
    ZMetaData* GetMetaData() const override;

    // Stores, replaces or (with an empty value) removes a field. A field keeps the type of its first
    // value: later values are converted to it, and one that does not convert is ignored.
    void SetField(const std::string& name, const Any& value);
    // The stored value sharing its box, or empty; never creates a field.
    Any GetField(const std::string& name) const;
    bool HasField(const std::string& name) const;
    size_t GetFieldsCount() const { return mFields.size(); }
    bool Empty() const { return mFields.empty(); }
    std::vector<std::string> GetFieldNames() const;
    bool RemoveField(const std::string& name);

    StringAnyUMap mFields;
};

class ZDynamicObjectProtocol
{
public:
    ZDynamicObjectProtocol();
    // Copies share one ZDynamicObject.
    ZDynamicObjectProtocol(const ZDynamicObjectProtocol&) = default;
    ZDynamicObjectProtocol& operator=(const ZDynamicObjectProtocol&) = default;
    virtual ~ZDynamicObjectProtocol() = default;

    // Set for the protocol's whole life.
    ptr<ZDynamicObject> DynamicObject;
};
