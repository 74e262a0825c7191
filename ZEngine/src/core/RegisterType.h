// Registration of reflected types and the helpers their reflect functions are written with.
// A reflect function reads as a table of the class's members, one per line, in JSON order:
//
//     void ZSpriteFillable::Reflect(ZMetaData& meta)
//     {
//         meta.AddBase<ZNode2D, ZSpriteFillable>()
//             .AddConstructor<ZSpriteFillable>()
//             .AddField("mMinGradient", &ZSpriteFillable::mMinGradient)
//             .AddProperty("MainTex", &ZSpriteFillable::GetMainTex, &ZSpriteFillable::SetMainTex, { "FilePath" })
//             .AddProperty("FillValue", &ZSpriteFillable::GetFillValue, &ZSpriteFillable::SetFillValue,
//                          { "CanBeAnimated", "RangeBar" });
//     }
//
// and the class registers from a static initialiser: RegisterType<ZSpriteFillable>("ZSpriteFillable",
// &ZSpriteFillable::Reflect). Its script binding adds the static "RegisterTypeLua" from the script
// area (script/ZLuaBindType.h); the class itself knows nothing of Lua.
#pragma once

#include "core/Any.h"
#include "core/ZClassConstructor.h"
#include "core/ZClassField.h"
#include "core/ZClassMethod.h"
#include "core/ZClassMethodExternal.h"
#include "core/ZInheritanceHelper.h"
#include "core/ZMetaData.h"
#include "core/ZMetaMethod.h"
#include "core/ZMetaProperty.h"
#include "core/ZStaticFunction.h"
#include "core/ZTypeManager.h"

#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

namespace zdetail
{
template <typename T, typename F>
size_t OffsetOfMember(F T::*member)
{
    // Under the Itanium C++ ABI (every compiler we build with) a data-member pointer is its byte
    // offset; reading it avoids touching an object that was never constructed.
    static_assert(sizeof(member) == sizeof(std::ptrdiff_t), "data-member pointers hold an offset");
    std::ptrdiff_t offset = 0;
    std::memcpy(&offset, &member, sizeof(offset));
    return static_cast<size_t>(offset);
}

template <typename M>
ZFunction* MakeAccessor(M method)
{
    if constexpr (std::is_null_pointer_v<M>)
        return nullptr;
    else
        return method ? new ZClassMethod<M>("", method) : nullptr;
}

template <typename S>
struct FunctionSignature;
template <typename R, typename... A>
struct FunctionSignature<std::function<R(A...)>>
{
    using Type = R(A...);
};
} // namespace zdetail

template <typename Base, typename T>
ZMetaData& ZMetaData::AddBase()
{
    return AddInheritanceHelper(new ZInheritanceHelper<Base, T>(::GetMetaData<Base>(), ::GetMetaData<T>()));
}

template <typename T, typename... Args>
ZMetaData& ZMetaData::AddConstructor()
{
    return AddMember(new ZMetaMethod(new ZClassConstructor<T(Args...)>(), {}));
}

template <typename F>
ZMetaData& ZMetaData::AddStaticMethod(const std::string& name, F function, ZAttributeList attributes)
{
    return AddMember(new ZMetaMethod(new ZStaticFunction<F>(name, function), attributes));
}

template <typename M>
ZMetaData& ZMetaData::AddMethod(const std::string& name, M method, ZAttributeList attributes)
{
    static_assert(std::is_member_function_pointer_v<M>, "AddMethod takes a member function");
    return AddMember(new ZMetaMethod(new ZClassMethod<M>(name, method), attributes));
}

template <typename T, typename F>
ZMetaData& ZMetaData::AddExternalMethod(const std::string& name, F function, ZAttributeList attributes)
{
    std::function wrapped = function;
    using Signature = typename zdetail::FunctionSignature<decltype(wrapped)>::Type;
    return AddMember(new ZMetaMethod(new ZClassMethodExternal<Signature>(name, std::move(wrapped)), attributes));
}

template <typename F, typename T>
ZMetaData& ZMetaData::AddField(const std::string& name, F T::*field, ZAttributeList attributes)
{
    return AddMember(new ZClassField<F>(name, ::GetMetaData<T>(), zdetail::OffsetOfMember(field), attributes));
}

template <typename F>
ZMetaData& ZMetaData::AddField(const std::string& name, size_t offset, ZAttributeList attributes)
{
    return AddMember(new ZClassField<F>(name, this, offset, attributes));
}

template <typename G, typename S>
ZMetaData& ZMetaData::AddProperty(const std::string& name, G getter, S setter, ZAttributeList attributes)
{
    return AddMember(new ZMetaProperty(name, zdetail::MakeAccessor(getter), zdetail::MakeAccessor(setter), attributes));
}

// Fills T's operations, gives the record its registered name and enters it in the registry.
template <typename T>
ZMetaData* RegisterType(const std::string& name, std::function<void(ZMetaData&)> reflect = nullptr)
{
    ZMetaData* meta = ::GetMetaData<T>();
    if (!meta->IsInitialized())
        return meta;
    ZTypeOperations& operations = meta->GetTypeOperations();
    if constexpr (!std::is_void_v<T> && std::is_destructible_v<T>)
    {
        operations.Delete = [](void** object) {
            if (object && *object)
                delete static_cast<T*>(*object);
        };
        operations.Destruct = [](void** object) {
            if (object && *object)
                static_cast<T*>(*object)->~T();
        };
    }
    if constexpr (!std::is_void_v<T> && std::is_copy_assignable_v<T> && !std::is_base_of_v<ZObject, T>)
    {
        operations.CopyAssign = [](void* destination, const void* source) {
            zdetail::AssignValue(*static_cast<T*>(destination), *static_cast<const T*>(source));
        };
    }
    ZLuaTypeOperations<T>::Fill(operations);
    operations.Reflect = std::move(reflect);
    meta->SetName(name);
    meta->Register();
    return meta;
}
