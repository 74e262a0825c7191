// ZClassConstructor: a reflected constructor; Invoke returns the new value boxed (an engine object as
// one reference to it, a plain value as an owned copy). Its name is the type's registered name.
#pragma once

#include "core/ZFunction.h"

template <typename S>
class ZClassConstructor;

template <typename T, typename... A>
class ZClassConstructor<T(A...)> final : public ZFunction
{
public:
    ZClassConstructor()
        : ZFunction(ZFunctionKind_Constructor, GetMetaData<T>()->GetTypeName(), GetMetaData<T>(), GetMetaData<T>(),
                    zdetail::DescribeArgs<A...>())
    {
    }

    Any Invoke(const Any* args, size_t count) const override
    {
        return zdetail::ApplyConverted<A...>(
            [](auto&&... converted) -> Any {
                if constexpr (std::is_base_of_v<ZObject, T>)
                    return MakeObjectValue(new T(std::forward<decltype(converted)>(converted)...));
                else
                    return MakeOwnedValue(new T(std::forward<decltype(converted)>(converted)...));
            },
            args, count, std::index_sequence_for<A...>{});
    }
};
