/*
 * Turns reads and writes of one property into calls of its getter and setter. Evaluate and Assign
 * are the boxed routes, which cope with a computed owner and throw when the accessor is absent.
 * ReadInto and WriteFrom are the typed routes: they return false when they cannot serve, and the
 * caller then falls back to the boxed pair.
 */
#include "core/ZBoxedClassProperty.h"

#include "core/ZMetaProperty.h"

#include <stdexcept>

ZBoxedClassProperty::ZBoxedClassProperty(const Any& owner, const ZMetaProperty* property)
    : ZBoxedValue(property->GetType(), true), mOwner(owner), mProperty(property)
{
    static_assert(sizeof(ZBoxedClassProperty) <= kBoxBlockSize, "every box must fit one pool block");
}

Any ZBoxedClassProperty::Evaluate()
{
    return Read(mProperty, mOwner);
}

Any ZBoxedClassProperty::Read(const ZMetaProperty* property, const Any& owner)
{
    ZFunction* getter = property->GetGetter();
    if (!getter)
        throw std::runtime_error("Property " + property->GetName() + " is not readable!");
    // A stored owner (the usual case) is used in place; a computed one is evaluated first.
    ZBoxedValue* box = owner.GetBox();
    if (box && !box->IsComputed())
        return getter->CallMemberNoArgs(box->CastTo(getter->GetOwnerType()));
    // A computed owner, such as a property of a property, gives a temporary value. It has to stay
    // alive until the getter returns, because the object's address comes from its box.
    Any value = owner.GetValue();
    if (!value.HasBox())
        return Any();
    return getter->CallMemberNoArgs(value.GetBox()->CastTo(getter->GetOwnerType()));
}

void ZBoxedClassProperty::Assign(const Any& source)
{
    ZFunction* setter = mProperty->GetSetter();
    if (!setter)
        throw std::runtime_error("Property " + mProperty->GetName() + " is not writeable!");
    // Copying a computed source reads its value now, so the setter gets that value rather than a
    // live reference.
    const Any argument(source);
    ZBoxedValue* box = mOwner.GetBox();
    if (box && !box->IsComputed())
    {
        setter->CallMember(box->CastTo(setter->GetOwnerType()), &argument, 1);
        return;
    }
    Any owner = mOwner.GetValue();
    if (!owner.HasBox())
        return;
    setter->CallMember(owner.GetBox()->CastTo(setter->GetOwnerType()), &argument, 1);
}

void* ZBoxedClassProperty::StoredOwner(const ZFunction* accessor) const
{
    ZBoxedValue* box = mOwner.GetBox();
    if (!accessor || !box || box->IsComputed())
        return nullptr;
    return box->CastTo(accessor->GetOwnerType());
}

bool ZBoxedClassProperty::ReadInto(ZMetaData* type, void* out)
{
    const ZFunction* getter = mProperty->GetGetter();
    void* object = StoredOwner(getter);
    // A null object, from an absent getter or a computed owner, gives false before any call; the
    // error is left to Evaluate.
    return object && getter->GetInto(object, type, out);
}

bool ZBoxedClassProperty::WriteFrom(ZMetaData* type, const void* in)
{
    const ZFunction* setter = mProperty->GetSetter();
    void* object = StoredOwner(setter);
    return object && setter->SetFrom(object, type, in);
}
