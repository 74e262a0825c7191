// ZBoxedClassProperty: a live reference to one property of an object. It is computed: every read
// calls the getter; assignment calls the setter.
#pragma once

#include "core/Any.h"

class ZMetaProperty;

class ZBoxedClassProperty final : public ZBoxedValue
{
public:
    ZBoxedClassProperty(const Any& owner, const ZMetaProperty* property);

    // Throws "Property <name> is not readable!" without a getter.
    Any Evaluate() override;
    // Throws "Property <name> is not writeable!" without a setter.
    void Assign(const Any& source) override;

    const ZMetaProperty* GetProperty() const { return mProperty; }

private:
    Any mOwner;
    const ZMetaProperty* mProperty;
};
