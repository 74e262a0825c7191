// ZClassMember: one reflected member (field, property or method) with its attribute map.
#pragma once

#include "core/Any.h"

#include <string>
#include <unordered_map>

class ZMetaData;

enum ZMemberKind : int32_t
{
    ZMemberKind_Field = 0,
    ZMemberKind_Property = 1,
    ZMemberKind_Method = 2,
    ZMemberKind_Plain = 3,
};

class ZClassMember
{
public:
    ZClassMember(const std::string& name, ZMetaData* type, ZMemberKind kind, ZAttributeList attributes);

    // A reference to this member of the owner's current value; the plain member gives an empty Any.
    virtual Any Bind(const Any& owner) const;
    // What a copy of Bind(owner) holds: a property's value read now, a live field or method reference,
    // a pointer field's object. A property makes it without making the reference first.
    virtual Any ReadBound(const Any& owner) const;

    const std::string& GetName() const { return mName; }
    ZMetaData* GetType() const { return mType; }
    ZMemberKind GetKind() const { return mKind; }
    bool HasAttribute(const std::string& key) const { return mAttributes.count(key) != 0; }
    const std::unordered_map<std::string, Any>& GetAttributes() const { return mAttributes; }
    void SetAttribute(const std::string& key, const Any& value = Any());

protected:
    // Members are never deleted.
    ~ZClassMember() = default;

    std::string mName;
    std::unordered_map<std::string, Any> mAttributes;
    ZMetaData* mType;
    ZMemberKind mKind;
};
