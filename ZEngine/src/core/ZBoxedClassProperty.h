// ZBoxedClassProperty: a live reference to one property of an object. It is computed: every read
// calls the getter; assignment calls the setter.
#pragma once

#include "core/Any.h"

class ZFunction;

class ZMetaProperty;

class ZBoxedClassProperty final : public ZBoxedValue
{
public:
    ZBoxedClassProperty(const Any& owner, const ZMetaProperty* property);

    // Throws "Property <name> is not readable!" without a getter.
    Any Evaluate() override;
    // Throws "Property <name> is not writeable!" without a setter.
    void Assign(const Any& source) override;
    // Straight through a getter or setter of exactly `type` on a stored owner.
    bool ReadInto(ZMetaData* type, void* out) override;
    bool WriteFrom(ZMetaData* type, const void* in) override;

    const ZMetaProperty* GetProperty() const { return mProperty; }
    // What Evaluate gives for `property` of the stored owner `owner`.
    static Any Read(const ZMetaProperty* property, const Any& owner);

private:
    // The owner as the accessor's class when the owner is stored (not computed), else null.
    void* StoredOwner(const ZFunction* accessor) const;

    Any mOwner;
    const ZMetaProperty* mProperty;
};
