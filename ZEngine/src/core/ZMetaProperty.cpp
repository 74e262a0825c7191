/*
 * Gives a property its getter's type and reads its value through a boxed reference or directly
 * from the owner.
 */
#include "core/ZMetaProperty.h"

#include "core/ZBoxedClassProperty.h"

// A null getter is accepted here and leaves the member's type null.
ZMetaProperty::ZMetaProperty(const std::string& name, ZFunction* getter, ZFunction* setter, ZAttributeList attributes)
    : ZClassMember(name, getter ? getter->GetResultType() : nullptr, ZMemberKind_Property, attributes),
      mSetter(setter), mGetter(getter)
{
}

Any ZMetaProperty::Bind(const Any& owner) const
{
    return Any(new ZBoxedClassProperty(owner, this));
}

Any ZMetaProperty::ReadBound(const Any& owner) const
{
    // The reference would hold a copy of the owner: its current value.
    ZBoxedValue* box = owner.GetBox();
    if (!box || !box->IsComputed())
        return ZBoxedClassProperty::Read(this, owner);
    const Any stored(owner);
    return ZBoxedClassProperty::Read(this, stored);
}
