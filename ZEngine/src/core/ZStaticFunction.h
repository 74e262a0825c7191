// ZStaticFunction: a reflected free or static function (also every "(cast)" conversion).
#pragma once

#include "core/ZFunction.h"

// Declared but not defined: only the function pointer types specialised below can be instantiated,
// anything else fails to compile.
template <typename F>
class ZStaticFunction;

template <typename R, typename... A>
class ZStaticFunction<R (*)(A...)> final : public ZFunction
{
public:
    using Pointer = R (*)(A...);

    ZStaticFunction(const std::string& name, Pointer function)
        : ZFunction(ZFunctionKind_Static, name, zdetail::DescribedType<R>(), nullptr, zdetail::DescribeArgs<A...>()),
          mFunction(function)
    {
    }

    Any Invoke(const Any* args, size_t count) const override
    {
        return zdetail::CallAndBox<R>([&]() -> R {
            // The index sequence numbers the parameter types, 0 and 1 for two of them, so that
            // each can be matched with its element of `args`. The lambda spells out `-> R` because
            // plain deduction would turn a returned reference into a copy.
            return zdetail::ApplyConverted<A...>(
                [&](auto&&... converted) -> R { return mFunction(std::forward<decltype(converted)>(converted)...); },
                args, count, std::index_sequence_for<A...>{});
        });
    }

private:
    Pointer mFunction;
};

// Since C++17 noexcept is part of the function type, so a noexcept pointer does not match the
// specialisation above and needs this one.
template <typename R, typename... A>
class ZStaticFunction<R (*)(A...) noexcept> final : public ZFunction
{
public:
    ZStaticFunction(const std::string& name, R (*function)(A...) noexcept)
        : ZFunction(ZFunctionKind_Static, name, zdetail::DescribedType<R>(), nullptr, zdetail::DescribeArgs<A...>()),
          mFunction(function)
    {
    }

    Any Invoke(const Any* args, size_t count) const override
    {
        return zdetail::CallAndBox<R>([&]() -> R {
            return zdetail::ApplyConverted<A...>(
                [&](auto&&... converted) -> R { return mFunction(std::forward<decltype(converted)>(converted)...); },
                args, count, std::index_sequence_for<A...>{});
        });
    }

private:
    R (*mFunction)(A...) noexcept;
};
