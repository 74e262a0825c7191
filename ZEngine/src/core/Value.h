// The box kinds behind Any and the boxing families: Value<T> (an owned copy of a plain value),
// Value<T> for engine objects (one reference), Value<Any>, and MakeValue / MakeObjectValue / AnyCast.
// Included by Any.h; include Any.h instead.
#pragma once

#include "core/Any.h"
#include "core/ZBoxedHolder.h"

#include <cstdio>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace zdetail
{
[[noreturn]] void ThrowInvalidConversion();
} // namespace zdetail

namespace zdetail
{
// Small plain values (numbers, vectors) live inside their box, so boxing one allocates only the box.
inline constexpr std::size_t kInlinePayloadSize = 16;
template <typename T>
inline constexpr bool kIsInlinePayload = sizeof(T) <= kInlinePayloadSize && alignof(T) <= alignof(void*) &&
                                         std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>;
struct InlinePayloadTag
{
};
} // namespace zdetail

// Plain values: the payload is a copy owned by the box (inside it when small, else on the heap).
template <typename T, typename Enable = void>
class Value final : public ZBoxedValue
{
public:
    Value(T* payload, bool owns) : ZBoxedValue(::GetMetaData<T>()), mPayload(payload), mOwns(owns)
    {
        static_assert(sizeof(Value) <= kBoxBlockSize, "every box must fit one pool block");
    }
    // The payload is a copy of `value` kept inside the box.
    Value(zdetail::InlinePayloadTag, const T& value)
        : ZBoxedValue(::GetMetaData<T>()), mPayload(new (mInline) T(value)), mOwns(true), mInlined(true)
    {
        static_assert(zdetail::kIsInlinePayload<T>, "only small plain values live inside their box");
    }
    // A payload kept inside the box must not be shared by a copy of the box.
    Value(const Value&) = delete;
    Value& operator=(const Value&) = delete;
    ~Value() override
    {
        if (mOwns && !mInlined)
            delete mPayload;
        mPayload = nullptr;
    }

    void* CastTo(ZMetaData* type) const override { return CastPointer(mType, mPayload, type); }

    // Only a value of the very same type is copied in; anything else is ignored.
    void Assign(const Any& source) override
    {
        ZBoxedValue* box = source.GetBox();
        if (!box || box->GetType() != mType)
            return;
        if (const T* value = static_cast<const T*>(box->CastTo(mType)))
        {
            if constexpr (std::is_copy_assignable_v<T>)
            {
                if (value != mPayload)
                    zdetail::AssignValue(*mPayload, *value);
            }
        }
    }

    // As Assign, for a value of the very type.
    bool WriteFrom(ZMetaData* type, const void* in) override
    {
        if (type != mType)
            return false;
        if constexpr (std::is_copy_assignable_v<T>)
        {
            if (in != mPayload)
                zdetail::AssignValue(*mPayload, *static_cast<const T*>(in));
        }
        return true;
    }

    bool OwnsPayload() const override { return mOwns; }
    T* GetPayload() const { return mPayload; }

private:
    T* mPayload;
    bool mOwns;
    bool mInlined = false;
    alignas(void*) unsigned char mInline[zdetail::kIsInlinePayload<T> ? zdetail::kInlinePayloadSize : 1];
};

// Engine objects: the box holds one reference; its type is the object's own (dynamic) record.
template <typename T>
class Value<T, std::enable_if_t<std::is_base_of_v<ZObject, T>>> final : public ZBoxedValue
{
public:
    explicit Value(ZObject* object) : ZBoxedValue(TypeOf(object)), mObject(object)
    {
        static_assert(sizeof(Value) <= kBoxBlockSize, "every box must fit one pool block");
        mObject->Reference();
    }
    ~Value() override { mObject->Dereference(); }

    void* CastTo(ZMetaData* type) const override
    {
        if (type == ::GetMetaData<ZObject>())
            return mObject;
        // The record describes the most-derived object, so cast from its address.
        return CastPointer(mType, dynamic_cast<void*>(mObject), type);
    }

    ZObject* GetObject() const { return mObject; }

private:
    static ZMetaData* TypeOf(ZObject* object)
    {
        ZMetaData* type = object->GetMetaData();
        return type ? type : ::GetMetaData<T>();
    }

    ZObject* mObject;
};

// An Any inside a box: the record of "Any", assignment writes through into the held Any.
template <>
class Value<Any, void> final : public ZBoxedValue
{
public:
    explicit Value(const Any& value);
    ~Value() override;

    void* CastTo(ZMetaData* type) const override;
    void Assign(const Any& source) override;
    bool OwnsPayload() const override { return true; }
    Any* GetPayload() const { return mPayload; }

private:
    Any* mPayload;
};

// A box owning a heap copy of the value (count 1).
template <typename T>
ptr<Value<T>> MakeValue(const T& value)
{
    static_assert(!std::is_base_of_v<ZObject, T>, "engine objects are boxed with MakeObjectValue");
    if constexpr (zdetail::kIsInlinePayload<T>)
    {
        return ptr<Value<T>>(new Value<T>(zdetail::InlinePayloadTag(), value));
    }
    else
    {
        std::unique_ptr<T> payload(new T(value));
        ptr<Value<T>> box(new Value<T>(payload.get(), true));
        payload.release();
        return box;
    }
}

inline ptr<Value<Any>> MakeValue(const Any& value)
{
    return ptr<Value<Any>>(new Value<Any>(value));
}

// Takes over a heap value; null gives an empty Any.
template <typename T>
Any MakeOwnedValue(T* value)
{
    if (!value)
        return Any();
    std::unique_ptr<T> payload(value);
    Any box(new Value<T>(payload.get(), true));
    payload.release();
    return box;
}

// One reference to the object; null gives an empty Any.
template <typename T>
Any MakeObjectValue(T* object)
{
    static_assert(std::is_base_of_v<ZObject, T>, "MakeObjectValue boxes engine objects");
    if (!object)
        return Any();
    using Plain = std::remove_cv_t<T>;
    return Any(new Value<Plain>(const_cast<ZObject*>(static_cast<const ZObject*>(object))));
}

// Lends an object without a reference; null gives an empty Any.
template <typename T>
Any MakeHolder(T* object)
{
    if (!object)
        return Any();
    using Plain = std::remove_cv_t<T>;
    return Any(new ZBoxedHolder(::GetMetaData<Plain>(), const_cast<Plain*>(object)));
}

template <typename T, typename>
Any::Any(const T& value)
{
    if constexpr (std::is_pointer_v<T>)
    {
        using Pointee = std::remove_cv_t<std::remove_pointer_t<T>>;
        static_assert(std::is_base_of_v<ZObject, Pointee>,
                      "raw pointers are boxed only for engine objects; use MakeHolder to lend others");
        mBox = MakeObjectValue(value).GetBox();
    }
    else if constexpr (zdetail::IsPtr<T>::value)
    {
        using Pointee = typename T::element_type;
        if constexpr (std::is_base_of_v<ZBoxedValue, Pointee>)
            mBox = value.get();
        else
            mBox = MakeObjectValue(value.get()).GetBox();
    }
    else
    {
        mBox = MakeValue<T>(value).get();
    }
}

template <typename T, typename>
Any& Any::operator=(const T& value)
{
    if (mBox && mBox->WriteFrom(::GetMetaData<T>(), &value))
        return *this;
    return *this = Any(value);
}

// Pointer into the source's own box (same type, a related type, "Any" or "void"); null when the
// value needs a "(cast)" conversion or cannot be seen as T. Valid while the source holds its box.
template <typename T>
T* AnyPointerCast(const Any& value)
{
    ZMetaData* target = ::GetMetaData<T>();
    Any converted = value.ConvertTo(target);
    if (!converted.HasBox())
        return nullptr;
    // An engine object outlives the box; a plain value in a fresh box would die with `converted`.
    if constexpr (!std::is_base_of_v<ZObject, T>)
    {
        if (converted.GetBox() != value.GetBox() && converted.GetBox()->GetReferencesCount() == 1)
            return nullptr;
    }
    return static_cast<T*>(converted.GetBox()->CastTo(target));
}

// As above, also through a "(cast)" conversion: `keepAlive` receives the converted value, and the
// pointer stays valid while it holds it.
template <typename T>
T* AnyPointerCast(const Any& value, Any& keepAlive)
{
    ZMetaData* target = ::GetMetaData<T>();
    keepAlive.Reset();
    keepAlive = value.ConvertTo(target);
    if (!keepAlive.HasBox())
        return nullptr;
    return static_cast<T*>(keepAlive.GetBox()->CastTo(target));
}

// A copy of the value as T; throws "Invalid type conversion!" when it cannot be had. For a pointer to
// an engine object: null instead of throwing ("Bad cast!" when the cast itself fails).
template <typename T>
T AnyCast(const Any& value)
{
    if constexpr (std::is_same_v<T, Any>)
    {
        Any held = value.GetValue();
        if (held.HasBox() && held.GetBox()->GetType() == ::GetMetaData<Any>())
            return *static_cast<Any*>(held.GetBox()->CastTo(::GetMetaData<Any>()));
        return held;
    }
    else if constexpr (std::is_pointer_v<T>)
    {
        using Pointee = std::remove_cv_t<std::remove_pointer_t<T>>;
        if constexpr (std::is_base_of_v<ZObject, Pointee>)
        {
            ZMetaData* target = ::GetMetaData<Pointee>();
            Any converted = value.ConvertTo(target);
            if (!converted.HasBox())
                return nullptr;
            void* address = converted.GetBox()->CastTo(target);
            if (!address)
            {
                std::printf("Bad cast!\n");
                return nullptr;
            }
            return static_cast<T>(address);
        }
        else
        {
            return AnyPointerCast<Pointee>(value);
        }
    }
    else
    {
        static_assert(std::is_copy_constructible_v<T>, "AnyCast copies the value");
        ZMetaData* target = ::GetMetaData<T>();
        // A computed value (a property reference) is evaluated once; a value of the very type is then
        // read in place, without a conversion.
        ZBoxedValue* box = value.GetBox();
        const bool computed = box && box->IsComputed();
        // A reference that makes exactly T (a property's getter) copies it out without a box.
        if constexpr (std::is_move_constructible_v<T>)
        {
            if (computed)
            {
                alignas(T) unsigned char storage[sizeof(T)];
                if (box->ReadInto(target, storage))
                {
                    T* read = std::launder(reinterpret_cast<T*>(storage));
                    T result(std::move(*read));
                    read->~T();
                    return result;
                }
            }
        }
        const Any evaluated = computed ? box->Evaluate() : Any();
        if (computed)
            box = evaluated.GetBox();
        if (box && !box->IsComputed() && box->GetType() == target)
        {
            if (const T* address = static_cast<const T*>(box->CastTo(target)))
                return *address;
        }
        Any converted = (computed ? evaluated : value).ConvertTo(target);
        if (!converted.HasBox())
            zdetail::ThrowInvalidConversion();
        const T* address = static_cast<const T*>(converted.GetBox()->CastTo(target));
        if (!address)
            zdetail::ThrowInvalidConversion();
        return *address;
    }
}
