// ZClassMethod: a reflected member function, called on an object through its member-function pointer
// (so a virtual function reaches the object's override). Property accessors are ZClassMethods named "".
#pragma once

#include "core/ZFunction.h"

#include <new>
#include <tuple>

// The member pointer's type M fixes the result, class and argument types at compile time. InvokeOn
// takes boxed arguments, while GetInto and SetFrom skip the boxing when the types match exactly.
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
        // The null tuple pointer carries only a type: it lets the compiler deduce A... and is
        // never dereferenced.
        return Call(static_cast<Class*>(object), args, count, static_cast<typename Traits::Args*>(nullptr));
    }

    bool GetInto(void* object, ZMetaData* type, void* out) const override
    {
        using Plain = std::remove_cv_t<std::remove_reference_t<Result>>;
        if constexpr (std::tuple_size_v<typename Traits::Args> == 0 && zdetail::kIsPlainCopy<Plain>)
        {
            // Tested before the call, so on false the getter has not run and the caller can take
            // the boxed path without calling it twice.
            if (!object || type != mResultType)
                return false;
            // `out` is raw storage, so the result is constructed there; an assignment would act on
            // an object that does not exist yet.
            new (out) Plain((static_cast<Class*>(object)->*mMethod)());
            return true;
        }
        else
        {
            return false;
        }
    }

    bool SetFrom(void* object, ZMetaData* type, const void* in) const override
    {
        if constexpr (std::tuple_size_v<typename Traits::Args> == 1)
        {
            using Parameter = std::tuple_element_t<0, typename Traits::Args>;
            if constexpr (zdetail::kIsCopiedParameter<Parameter>)
            {
                using Plain = std::remove_cv_t<std::remove_reference_t<Parameter>>;
                // The cast below reads *in as Plain without converting, so the type must equal the
                // recorded parameter type.
                if (!object || type != mArgTypes[0])
                    return false;
                (static_cast<Class*>(object)->*mMethod)(*static_cast<const Plain*>(in));
                return true;
            }
        }
        return false;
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
        // The explicit Result return types keep a reference result a reference until CallAndBox
        // receives it; plain deduction would turn it into a copy.
        return zdetail::CallAndBox<Result>([&]() -> Result {
            return zdetail::ApplyConverted<A...>(
                [&](auto&&... converted) -> Result { return (self->*mMethod)(std::forward<decltype(converted)>(converted)...); },
                args, count, std::index_sequence_for<A...>{});
        });
    }

    M mMethod;
};
