// ZMetaMethod: a method member (member method, static function, constructor or external method).
#pragma once

#include "core/ZClassMember.h"
#include "core/ZFunction.h"

class ZMetaMethod final : public ZClassMember
{
public:
    ZMetaMethod(ZFunction* function, ZAttributeList attributes);

    // A method reference over the owner's value.
    Any Bind(const Any& owner) const override;

    ZFunction* GetFunction() const { return mFunction; }

private:
    ZFunction* mFunction;
};
