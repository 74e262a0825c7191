// ZMetaProperty: a property member read through its getter and written through its setter; a
// property without a setter is read-only.
#pragma once

#include "core/ZClassMember.h"
#include "core/ZFunction.h"

class ZMetaProperty final : public ZClassMember
{
public:
    ZMetaProperty(const std::string& name, ZFunction* getter, ZFunction* setter, ZAttributeList attributes);

    // A property reference over the owner's value.
    Any Bind(const Any& owner) const override;
    // The getter's result on the owner's value, as reading a reference from Bind gives it.
    Any ReadBound(const Any& owner) const override;

    ZFunction* GetGetter() const { return mGetter; }
    ZFunction* GetSetter() const { return mSetter; }

private:
    ZFunction* mSetter;
    ZFunction* mGetter;
};
