// ZClassMethodExternal: a method the class itself does not have (container operations), held as a
// function object whose first parameter is the object. Its recorded argument types begin with the
// owner type; the Any arguments of a call are only the remaining ones.
#pragma once

#include "core/ZFunction.h"

#include <functional>

template <typename S>
class ZClassMethodExternal;

template <typename R, typename T, typename... A>
class ZClassMethodExternal<R(T*, A...)> final : public ZFunction
{
public:
    ZClassMethodExternal(const std::string& name, std::function<R(T*, A...)> function)
        : ZFunction(ZFunctionKind_External, name, zdetail::DescribedType<R>(), GetMetaData<T>(),
                    zdetail::DescribeArgs<T*, A...>()),
          mFunction(std::move(function))
    {
    }

    Any InvokeOn(void* object, const Any* args, size_t count) const override
    {
        if (!object || !mFunction)
            return Any();
        T* self = static_cast<T*>(object);
        return zdetail::CallAndBox<R>([&]() -> R {
            return zdetail::ApplyConverted<A...>(
                [&](auto&&... converted) -> R { return mFunction(self, std::forward<decltype(converted)>(converted)...); },
                args, count, std::index_sequence_for<A...>{});
        });
    }

private:
    std::function<R(T*, A...)> mFunction;
};
