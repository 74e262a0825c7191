// Any: a handle to a shared, reference-counted box holding a value of any reflected type.
// Copies share the box; assigning into an Any that holds a box writes through into it (a value of
// another type is ignored; AssignConverted converts first). Main thread only.
#pragma once

#include "core/ZBoxedValue.h"
#include "core/ZMetaData.h"
#include "core/ptr.h"

#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

class Any;

namespace zdetail
{
template <typename T>
inline constexpr bool kIsAnyConstructible =
    !std::is_same_v<std::decay_t<T>, Any> && !std::is_array_v<T> &&
    !std::is_same_v<std::decay_t<T>, std::nullptr_t> &&
    !std::is_convertible_v<std::decay_t<T>, ZBoxedValue*> &&
    !std::is_same_v<std::decay_t<T>, ptr<ZBoxedValue>> && !std::is_same_v<std::decay_t<T>, const char*> &&
    !std::is_same_v<std::decay_t<T>, char*>;

template <typename T>
struct IsPtr : std::false_type
{
};
template <typename T>
struct IsPtr<ptr<T>> : std::true_type
{
};

// Values (not pointers or handles to objects) that assignment can store without boxing them.
template <typename T>
inline constexpr bool kIsPlainAssignable =
    kIsAnyConstructible<T> && !std::is_pointer_v<std::decay_t<T>> && !IsPtr<std::decay_t<T>>::value;
}

class Any
{
public:
    Any() = default;
    Any(std::nullptr_t) {}
    Any(const char* text);
    Any(ZBoxedValue* box) : mBox(box) {}
    Any(const ptr<ZBoxedValue>& box) : mBox(box) {}
    template <typename U, typename = std::enable_if_t<!std::is_same_v<U, ZBoxedValue>>>
    Any(const ptr<U>& box) : mBox(box.get())
    {
        static_assert(std::is_base_of_v<ZBoxedValue, U>, "Any(ptr<U>) takes boxes only");
    }

    // A value is boxed as its own copy; a pointer to an engine object as one reference to it.
    template <typename T, typename = std::enable_if_t<zdetail::kIsAnyConstructible<T>>>
    Any(const T& value);

    // Copies hold the source's value: a computed box (a property reference) is evaluated.
    Any(const Any& other);
    Any(Any& other) : Any(static_cast<const Any&>(other)) {}
    // Moving hands the box over as it is.
    Any(Any&& other) noexcept = default;
    ~Any() = default;

    // Write-through: a held box receives the source's value; an empty Any takes the source's value.
    Any& operator=(const Any& source);
    // A plain value is stored straight into a box that holds, or stands for, exactly its type (a value,
    // a field or a property reference); otherwise it is boxed and assigned as above.
    template <typename T, typename = std::enable_if_t<zdetail::kIsPlainAssignable<T>>>
    Any& operator=(const T& value);
    // As operator=, with the source converted to this Any's type first (empty when it cannot be).
    Any& AssignConverted(const Any& source);

    Any GetValue() const;
    bool IsNull() const;
    // The box without evaluating it (null when empty).
    ZBoxedValue* GetBox() const { return mBox.get(); }
    bool HasBox() const { return mBox.get() != nullptr; }
    ZMetaData* GetType() const;
    Any ConvertTo(ZMetaData* type) const;
    Any Invoke() const;
    Any InvokeWithArgs(const std::vector<Any>& args) const;
    Any GetMember(const std::string& name) const;
    Any operator[](const char* name) const { return GetMember(name); }
    void Reset() { mBox.reset(); }

    // A new instance of the registered type, or empty.
    static Any New(const std::string& typeName);

private:
    ptr<ZBoxedValue> mBox;
};

namespace zdetail
{
// One value of a reflected type copied onto another. A vector of Any takes copies of the source's
// element handles (each sharing the source element's box): assigning element by element would
// write through into the target's old boxes, which other Any values may share.
template <typename T>
void AssignValue(T& destination, const T& source)
{
    if constexpr (std::is_same_v<T, std::vector<Any>>)
    {
        std::vector<Any> handles(source.begin(), source.end());
        destination.swap(handles);
    }
    else
        destination = source;
}
} // namespace zdetail

#include "core/Value.h"
