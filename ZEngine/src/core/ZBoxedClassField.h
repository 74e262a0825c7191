// ZBoxedClassField<F>: a live reference to one field of an object. Reading gives the field's current
// value, assigning stores into the field (converting through the registry when the types differ).
// Pointer fields (raw or ptr<T>) are computed: reading yields the pointed-to object itself.
#pragma once

#include "core/Any.h"
#include "core/ZTypeManager.h"

template <typename F>
class ZBoxedClassField final : public ZBoxedValue
{
    static constexpr bool kIsRawPointer = std::is_pointer_v<F>;
    static constexpr bool kIsPtr = zdetail::IsPtr<F>::value;
    static constexpr bool kIsObjectPointer = kIsRawPointer || kIsPtr;

public:
    ZBoxedClassField(const Any& owner, F* field) : ZBoxedValue(zdetail::DescribedType<F>(), kIsObjectPointer), mOwner(owner), mField(field)
    {
        static_assert(sizeof(ZBoxedClassField) <= kBoxBlockSize, "every box must fit one pool block");
    }

    void* CastTo(ZMetaData* type) const override
    {
        if constexpr (kIsObjectPointer)
        {
            Any object = Evaluate();
            return object.HasBox() ? object.GetBox()->CastTo(type) : nullptr;
        }
        else
        {
            return CastPointer(mType, mField, type);
        }
    }

    Any Evaluate() override { return static_cast<const ZBoxedClassField*>(this)->Evaluate(); }

    Any Evaluate() const
    {
        if constexpr (kIsRawPointer)
            return MakeObjectValue(*mField);
        else if constexpr (kIsPtr)
            return MakeObjectValue(mField->get());
        else if constexpr (std::is_same_v<F, Any>)
            return Any(MakeValue(*mField));
        else
            return Any(MakeValue<F>(*mField));
    }

    void Assign(const Any& source) override
    {
        Any value = source.GetValue();
        if constexpr (kIsObjectPointer)
        {
            using Pointee = typename zdetail::DescribedTypeOf<zdetail::MetaType<F>>::Type;
            if (!value.HasBox())
                zdetail::ThrowInvalidConversion();
            Pointee* object = AnyCast<Pointee*>(value);
            if (!object)
                zdetail::ThrowInvalidConversion();
            *mField = object;
        }
        else if constexpr (std::is_same_v<F, Any>)
        {
            // A field that is itself an Any takes the value, of whatever type (empty too): it is
            // rebound to the value's box rather than written through into the box it held.
            Any held = value;
            if (value.HasBox() && value.GetBox()->GetType() == mType)
                held = *static_cast<const Any*>(value.GetBox()->CastTo(mType));
            mField->Reset();
            *mField = held;
        }
        else
        {
            if (!value.HasBox())
                zdetail::ThrowInvalidConversion();
            Any converted = value.GetType() == mType ? value : ZTypeManager::Instance().Convert(value, mType);
            if (!converted.HasBox())
                zdetail::ThrowInvalidConversion();
            const F* from = static_cast<const F*>(converted.GetBox()->CastTo(mType));
            if (!from)
                zdetail::ThrowInvalidConversion();
            if (from != mField)
                zdetail::AssignValue(*mField, *from);
        }
    }

    // As Assign, for a value of the field's very type.
    bool WriteFrom(ZMetaData* type, const void* in) override
    {
        if constexpr (kIsObjectPointer || !std::is_copy_assignable_v<F> || std::is_same_v<F, Any>)
        {
            return false;
        }
        else
        {
            if (type != mType)
                return false;
            if (in != mField)
                zdetail::AssignValue(*mField, *static_cast<const F*>(in));
            return true;
        }
    }

    F* GetField() const { return mField; }

private:
    Any mOwner;
    F* mField;
};
