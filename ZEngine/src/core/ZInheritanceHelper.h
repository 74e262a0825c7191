// Base links of reflected types: one ZInheritanceHelper<Base, Derived> per direct base, made by AddBase.
#pragma once

#include <type_traits>

class ZMetaData;

class ZInheritanceHelperBase
{
public:
    ZInheritanceHelperBase(ZMetaData* base, ZMetaData* derived) : mBase(base), mDerived(derived) {}

    // Base* -> Derived*: null when the object is not a Derived (polymorphic bases); null stays null.
    virtual void* Downcast(void* base) const = 0;
    // Derived* -> its Base sub-object; null stays null.
    virtual void* Upcast(void* derived) const = 0;

    ZMetaData* GetBaseType() const { return mBase; }
    ZMetaData* GetDerivedType() const { return mDerived; }

protected:
    // Links are never deleted.
    ~ZInheritanceHelperBase() = default;

private:
    ZMetaData* mBase;
    ZMetaData* mDerived;
};

template <typename Base, typename Derived>
class ZInheritanceHelper final : public ZInheritanceHelperBase
{
    static_assert(std::is_base_of_v<Base, Derived>, "AddBase<Base, T>: T must derive from Base");

public:
    ZInheritanceHelper(ZMetaData* base, ZMetaData* derived) : ZInheritanceHelperBase(base, derived) {}

    void* Downcast(void* base) const override
    {
        if (!base)
            return nullptr;
        if constexpr (std::is_polymorphic_v<Base>)
            return dynamic_cast<Derived*>(static_cast<Base*>(base));
        else
            return static_cast<Derived*>(static_cast<Base*>(base));
    }

    void* Upcast(void* derived) const override
    {
        if (!derived)
            return nullptr;
        return static_cast<Base*>(static_cast<Derived*>(derived));
    }
};
