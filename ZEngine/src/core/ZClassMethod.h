// ZClassMethod: a reflected member function, called on an object through its member-function pointer
// (so a virtual function reaches the object's override). Property accessors are ZClassMethods named "".
#pragma once

#include "core/ZFunction.h"

template <typename M>
class ZClassMethod final : public ZFunction
{
    using Traits = zdetail::MemberFunctionTraits<M>;
    using Result = typename Traits::Result;
    using Class = typename Traits::Class;

public:
    ZClassMethod(const std::string& name, M method)
        : ZFunction(ZFunctionKind_Method, name, zdetail::DescribedType<Result>(), GetMetaData<Class>(),
                    Describe(static_cast<typename Traits::Args*>(nullptr))),
          mMethod(method)
    {
    }

    Any InvokeOn(void* object, const Any* args, size_t count) const override
    {
        if (!object)
            return Any();
        return Call(static_cast<Class*>(object), args, count, static_cast<typename Traits::Args*>(nullptr));
    }

private:
    template <typename... A>
    static std::vector<ZMetaData*> Describe(std::tuple<A...>*)
    {
        return zdetail::DescribeArgs<A...>();
    }

    template <typename... A>
    Any Call(Class* self, const Any* args, size_t count, std::tuple<A...>*) const
    {
        return zdetail::CallAndBox<Result>([&]() -> Result {
            return zdetail::ApplyConverted<A...>(
                [&](auto&&... converted) -> Result { return (self->*mMethod)(std::forward<decltype(converted)>(converted)...); },
                args, count, std::index_sequence_for<A...>{});
        });
    }

    M mMethod;
};
