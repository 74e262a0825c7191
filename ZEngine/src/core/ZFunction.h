// ZFunction: a reflected callable (member method, static function, constructor, external method)
// invoked with Any arguments and returning an Any. Functions are made during the reflection pass and
// never freed. The helpers below convert arguments and box results for the function templates.
#pragma once

#include "core/Any.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

enum ZFunctionKind : int32_t
{
    ZFunctionKind_Method = 1,
    ZFunctionKind_Static = 2,
    ZFunctionKind_Constructor = 3,
    ZFunctionKind_Assignment = 5,
    ZFunctionKind_External = 6,
};

class ZFunction
{
public:
    ZFunction(ZFunctionKind kind, const std::string& name, ZMetaData* result, ZMetaData* owner,
              std::vector<ZMetaData*> args)
        : mResultType(result), mOwnerType(owner), mArgTypes(std::move(args)), mKind(kind), mName(name)
    {
    }

    // A missing argument counts as an empty Any; the base versions call nothing.
    virtual Any Invoke(const Any* args, size_t count) const;
    // A null object calls nothing and gives an empty Any.
    virtual Any InvokeOn(void* object, const Any* args, size_t count) const;

    Any CallStatic(const std::vector<Any>& args) const { return Invoke(args.data(), args.size()); }
    Any CallStatic(const Any* args, size_t count) const { return Invoke(args, count); }
    Any CallMember(void* object, const std::vector<Any>& args) const
    {
        return InvokeOn(object, args.data(), args.size());
    }
    Any CallMember(void* object, const Any* args, size_t count) const { return InvokeOn(object, args, count); }
    Any CallMemberNoArgs(void* object) const { return InvokeOn(object, nullptr, 0); }

    // Unboxed calls of property accessors. GetInto: a getter without parameters whose result is a
    // value of exactly `type` copy-constructs it into `out` (raw storage for one `type`). SetFrom: a
    // setter of one value or constant-reference parameter of exactly `type` is called with *in.
    // False, calling nothing, for a null object or any other shape (the boxed call then decides).
    virtual bool GetInto(void* object, ZMetaData* type, void* out) const;
    virtual bool SetFrom(void* object, ZMetaData* type, const void* in) const;

    ZMetaData* GetResultType() const { return mResultType; }
    ZMetaData* GetOwnerType() const { return mOwnerType; }
    size_t GetArgCount() const { return mArgTypes.size(); }
    ZMetaData* GetArgType(int32_t index) const;
    std::string GetName() const { return mName; }
    ZFunctionKind GetKind() const { return mKind; }

protected:
    ~ZFunction() = default;

    ZMetaData* mResultType;
    ZMetaData* mOwnerType;
    std::vector<ZMetaData*> mArgTypes;
    ZFunctionKind mKind;
    std::string mName;
};

namespace zdetail
{
template <typename... Args>
std::vector<ZMetaData*> DescribeArgs()
{
    return { DescribedType<Args>()... };
}

const Any& ArgumentAt(const Any* args, size_t count, size_t index);

// One converted parameter: values and constant references take a copy (throwing "Invalid type
// conversion!"); pointers to engine objects take null when the argument does not convert; other
// pointers and non-constant references point into the argument's box (or a converted copy kept here).
template <typename P>
class Argument
{
    using Plain = std::remove_cv_t<std::remove_reference_t<P>>;
    static constexpr bool kIsPointer = std::is_pointer_v<Plain>;
    static constexpr bool kIsMutableRef =
        std::is_lvalue_reference_v<P> && !std::is_const_v<std::remove_reference_t<P>> && !std::is_same_v<Plain, Any>;
    static constexpr bool kByValue = !kIsPointer && !kIsMutableRef;

public:
    explicit Argument(const Any& arg)
    {
        if constexpr (std::is_same_v<Plain, Any>)
        {
            mValue.emplace(arg);
        }
        else if constexpr (kIsPointer)
        {
            using Pointee = std::remove_cv_t<std::remove_pointer_t<Plain>>;
            if constexpr (std::is_base_of_v<ZObject, Pointee>)
                mPointer = AnyCast<Pointee*>(arg);
            else
                mPointer = AnyPointerCast<Pointee>(arg, mKeepAlive);
        }
        else if constexpr (kIsMutableRef)
        {
            mPointer = AnyPointerCast<Plain>(arg, mKeepAlive);
            if (!mPointer)
                ThrowInvalidConversion();
        }
        else
        {
            mValue.emplace(AnyCast<Plain>(arg));
        }
    }

    P Get()
    {
        if constexpr (kIsPointer)
            return static_cast<P>(mPointer);
        else if constexpr (kIsMutableRef)
            return *mPointer;
        else if constexpr (std::is_rvalue_reference_v<P>)
            return std::move(*mValue);
        else
            return *mValue;
    }

private:
    using Pointer = std::conditional_t<kIsPointer, Plain, std::conditional_t<kIsMutableRef, Plain*, void*>>;
    std::optional<std::conditional_t<kByValue, Plain, char>> mValue;
    Pointer mPointer = nullptr;
    Any mKeepAlive;
};

// Boxes a function result: values as owned copies, engine objects as one reference (null as empty),
// other pointers lent through a holder, an Any as it is.
template <typename R>
Any BoxResult(R&& result)
{
    using Plain = std::remove_cv_t<std::remove_reference_t<R>>;
    if constexpr (std::is_same_v<Plain, Any>)
    {
        return Any(std::move(result));
    }
    else if constexpr (std::is_same_v<Plain, const char*> || std::is_same_v<Plain, char*>)
    {
        return result ? Any(std::string(result)) : Any();
    }
    else if constexpr (std::is_pointer_v<Plain>)
    {
        using Pointee = std::remove_cv_t<std::remove_pointer_t<Plain>>;
        if constexpr (std::is_base_of_v<ZObject, Pointee>)
            return MakeObjectValue(result);
        else
            return MakeHolder(result);
    }
    else if constexpr (IsPtr<Plain>::value)
    {
        return MakeObjectValue(result.get());
    }
    else
    {
        return Any(MakeValue<Plain>(result));
    }
}

template <typename R, typename Call>
Any CallAndBox(Call&& call)
{
    if constexpr (std::is_void_v<R>)
    {
        call();
        return Any();
    }
    else
    {
        return BoxResult<R>(call());
    }
}

template <typename... Args, typename F, size_t... I>
decltype(auto) ApplyConverted(F&& f, [[maybe_unused]] const Any* args, [[maybe_unused]] size_t count,
                              std::index_sequence<I...>)
{
    // Braced initialisation converts the arguments in order, first to last.
    std::tuple<Argument<Args>...> converted{ Argument<Args>(ArgumentAt(args, count, I))... };
    return f(std::get<I>(converted).Get()...);
}

// A result or parameter handled as a plain copy (BoxResult's MakeValue, Argument's converted copy):
// not void, a pointer, a handle, text pointer or an Any.
template <typename T>
inline constexpr bool kIsPlainCopy =
    !std::is_void_v<T> && !std::is_pointer_v<T> && !IsPtr<T>::value && !std::is_same_v<T, Any> &&
    !std::is_base_of_v<ZObject, T> && std::is_copy_constructible_v<T>;

// A parameter Argument<P> passes as a converted copy: by value or by constant reference.
template <typename P>
inline constexpr bool kIsCopiedParameter =
    !std::is_rvalue_reference_v<P> &&
    (!std::is_reference_v<P> || std::is_const_v<std::remove_reference_t<P>>) &&
    kIsPlainCopy<std::remove_cv_t<std::remove_reference_t<P>>>;

template <typename M>
struct MemberFunctionTraits;

#define ZORVANE_MEMBER_TRAITS(QUALIFIERS)                                                                \
    template <typename R, typename T, typename... A>                                                   \
    struct MemberFunctionTraits<R (T::*)(A...) QUALIFIERS>                                             \
    {                                                                                                  \
        using Result = R;                                                                              \
        using Class = T;                                                                               \
        using Args = std::tuple<A...>;                                                                 \
    };
ZORVANE_MEMBER_TRAITS()
ZORVANE_MEMBER_TRAITS(const)
ZORVANE_MEMBER_TRAITS(noexcept)
ZORVANE_MEMBER_TRAITS(const noexcept)
#undef ZORVANE_MEMBER_TRAITS
} // namespace zdetail
