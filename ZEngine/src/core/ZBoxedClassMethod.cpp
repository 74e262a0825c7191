/*
 * Calls a bound member function on its owner: each call works out the object's address from the
 * owner's current value, then hands that address to the function.
 */
#include "core/ZBoxedClassMethod.h"

#include "core/ZMetaMethod.h"

// Only plain pointers to the method and its function are kept, so both must outlive the box.
ZBoxedClassMethod::ZBoxedClassMethod(const Any& owner, const ZMetaMethod* method)
    : ZBoxedValue(method->GetType()), mOwner(owner), mMethod(method), mFunction(method->GetFunction())
{
    static_assert(sizeof(ZBoxedClassMethod) <= kBoxBlockSize, "every box must fit one pool block");
}

void* ZBoxedClassMethod::OwnerObject() const
{
    // Static functions and constructors have no owner type; their member call does nothing.
    ZMetaData* ownerType = mFunction->GetOwnerType();
    Any owner = mOwner.GetValue();
    if (!ownerType || !owner.HasBox())
        return nullptr;
    return owner.GetBox()->CastTo(ownerType);
}

Any ZBoxedClassMethod::Invoke()
{
    return mFunction->CallMemberNoArgs(OwnerObject());
}

Any ZBoxedClassMethod::InvokeWithArgs(const std::vector<Any>& args)
{
    return mFunction->CallMember(OwnerObject(), args);
}
