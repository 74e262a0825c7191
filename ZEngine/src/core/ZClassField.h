// ZClassField: a field member, found at a byte offset inside an object of the declaring class.
#pragma once

#include "core/ZBoxedClassField.h"
#include "core/ZClassMember.h"

class ZClassFieldBase : public ZClassMember
{
public:
    ZClassFieldBase(const std::string& name, ZMetaData* type, ZMetaData* declaringType, size_t offset,
                    ZAttributeList attributes)
        : ZClassMember(name, type, ZMemberKind_Field, attributes), mDeclaringType(declaringType), mOffset(offset)
    {
    }

    ZMetaData* GetDeclaringType() const { return mDeclaringType; }
    size_t GetOffset() const { return mOffset; }

protected:
    ~ZClassFieldBase() = default;

    // The field's address inside the owner's value, or null when the value is not of the declaring type.
    void* FieldAddress(const Any& ownerValue) const;

    ZMetaData* mDeclaringType;
    size_t mOffset;
};

template <typename F>
class ZClassField final : public ZClassFieldBase
{
public:
    ZClassField(const std::string& name, ZMetaData* declaringType, size_t offset, ZAttributeList attributes)
        : ZClassFieldBase(name, zdetail::DescribedType<F>(), declaringType, offset, attributes)
    {
    }

    Any Bind(const Any& owner) const override
    {
        Any value = owner.GetValue();
        void* address = FieldAddress(value);
        if (!address)
            return Any();
        return Any(new ZBoxedClassField<F>(value, static_cast<F*>(address)));
    }
};
