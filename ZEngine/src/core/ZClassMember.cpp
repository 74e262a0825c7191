/*
 * Supplies the defaults for reflected members: a plain one binds to nothing, and ReadBound goes
 * through the virtual Bind.
 */
#include "core/ZClassMember.h"

ZClassMember::ZClassMember(const std::string& name, ZMetaData* type, ZMemberKind kind, ZAttributeList attributes)
    : mName(name), mType(type), mKind(kind)
{
    for (const char* key : attributes)
        mAttributes.emplace(key, Any());
}

Any ZClassMember::Bind(const Any&) const
{
    return Any();
}

Any ZClassMember::ReadBound(const Any& owner) const
{
    const Any reference = Bind(owner);
    // The copy constructor evaluates a computed reference.
    return Any(reference);
}

void ZClassMember::SetAttribute(const std::string& key, const Any& value)
{
    // emplace keeps an existing entry, so without the erase a second value for the same key would
    // be ignored.
    mAttributes.erase(key);
    mAttributes.emplace(key, value);
}
