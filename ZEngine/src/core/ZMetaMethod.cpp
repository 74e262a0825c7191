/*
 * Describes a callable as a class member; the function must be non-null, since name and type come
 * from it.
 */
#include "core/ZMetaMethod.h"

#include "core/ZBoxedClassMethod.h"

ZMetaMethod::ZMetaMethod(ZFunction* function, ZAttributeList attributes)
    : ZClassMember(function->GetName(), function->GetResultType(), ZMemberKind_Method, attributes), mFunction(function)
{
}

Any ZMetaMethod::Bind(const Any& owner) const
{
    return Any(new ZBoxedClassMethod(owner, this));
}
