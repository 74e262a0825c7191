// ZMetaData: the reflection record of one type: identity (id, registered name, compiler name, size),
// bases, members (fields, properties, methods, constructors) and the type's operations.
// Records are created on first use by GetMetaData<T>() and never freed; members and base links are
// created during the reflection pass and never freed either.
#pragma once

#include "core/ZObject.h"
#include "core/ZTypeOperations.h"
#include "core/ptr.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

class Any;
class ZClassMember;
class ZClassFieldBase;
class ZMetaProperty;
class ZMetaMethod;
class ZFunction;
class ZInheritanceHelperBase;

// Attribute keys given to a member at registration ("Hidden", "ReadOnly", "FilePath", ...).
using ZAttributeList = std::initializer_list<const char*>;

class ZMetaData : public ZObject
{
public:
    ZMetaData() = default;
    ~ZMetaData() override;
    ZMetaData(const ZMetaData&) = delete;
    ZMetaData& operator=(const ZMetaData&) = delete;

    // First initialisation only; a second call changes nothing.
    void Init(const std::string& typeName, uint64_t size);
    bool IsInitialized() const { return mTypeId != 0; }
    uint64_t GetTypeId() const { return mTypeId; }
    const std::string& GetTypeName() const { return mName; }
    const std::string& GetCompilerTypeName() const { return mTypeName; }
    uint64_t GetSize() const { return mSize; }
    void SetName(const std::string& name) { mName = name; }
    ZTypeOperations& GetTypeOperations() { return *mOperations; }
    const ZTypeOperations& GetTypeOperations() const { return *mOperations; }
    void Register();

    // Runs the type's reflect function once; later calls do nothing.
    void Reflect();
    bool IsReflected() const { return mReflected; }

    ZMetaData& AddMember(ZClassMember* member);
    ZMetaData& AddInheritanceHelper(ZInheritanceHelperBase* helper);

    // Counts and indices cover the bases first (in base order), then the type's own members.
    size_t GetMemberCount() const;
    size_t GetFieldCount() const;
    size_t GetPropertyCount() const;
    ZClassMember* GetMemberByIndex(size_t index) const;
    ZClassFieldBase* GetFieldByIndex(size_t index) const;
    ZMetaProperty* GetPropertyByIndex(size_t index) const;

    // Own members first, then each base in order; a derived member hides a base member of its name.
    ZClassMember* FindMember(const std::string& name) const;
    // Changes whenever any record gains a member or a base, so a remembered FindMember result is
    // still the answer while this stays the same.
    static uint64_t GetMemberGeneration();
    const std::vector<ZMetaMethod*>& GetMethods() const { return mMethods; }
    const std::vector<ZClassFieldBase*>& GetFields() const { return mFields; }
    const std::vector<ZMetaProperty*>& GetProperties() const { return mProperties; }
    const std::vector<ZClassMember*>& GetMembers() const { return mMembers; }
    const std::vector<ZInheritanceHelperBase*>& GetBases() const { return mBases; }
    // Bases' matches first (recursively), then the type's own, in order of addition.
    std::vector<ZMetaMethod*> GetMethodsWithAttribute(const std::string& key) const;
    std::vector<ZMetaProperty*> GetPropertiesWithAttribute(const std::string& key) const;

    // Depth-first search for the link whose base type is `ancestor`; a type is not its own ancestor.
    ZInheritanceHelperBase* FindBaseHelper(const ZMetaData* ancestor) const;
    bool DerivesFrom(const ZMetaData* ancestor) const { return FindBaseHelper(ancestor) != nullptr; }

    // The pointer, seen as this type, converted to `target`: unchanged for the same type and for
    // "void"; cast along the inheritance path when one derives from the other; null when unrelated.
    void* Cast(void* object, const ZMetaData* target) const;

    // A new default-constructed instance from the type's own no-argument constructor, or empty.
    Any CreateInstance();
    // Copies *source onto *destination through the type's assignment function; false without one.
    bool Assign(void* destination, void* source);
    ZLuaRef PushToLua(lua_State* state, void* object) const;

    // Registration helpers used inside reflect functions; each returns the record, so calls chain.
    // Their definitions live in core/RegisterType.h, which reflect functions include.
    template <typename Base, typename T>
    ZMetaData& AddBase();
    template <typename T, typename... Args>
    ZMetaData& AddConstructor();
    template <typename F>
    ZMetaData& AddStaticMethod(const std::string& name, F function, ZAttributeList attributes = {});
    template <typename M>
    ZMetaData& AddMethod(const std::string& name, M method, ZAttributeList attributes = {});
    template <typename T, typename F>
    ZMetaData& AddExternalMethod(const std::string& name, F function, ZAttributeList attributes = {});
    template <typename F, typename T>
    ZMetaData& AddField(const std::string& name, F T::*field, ZAttributeList attributes = {});
    template <typename F>
    ZMetaData& AddField(const std::string& name, size_t offset, ZAttributeList attributes = {});
    template <typename G, typename S>
    ZMetaData& AddProperty(const std::string& name, G getter, S setter, ZAttributeList attributes = {});

private:
    bool FindBasePath(const ZMetaData* ancestor, std::vector<ZInheritanceHelperBase*>& path) const;

    uint64_t mTypeId = 0;
    std::string mName;
    std::string mTypeName;
    uint64_t mSize = 0;
    std::vector<ZClassMember*> mMembers;
    std::vector<ZMetaMethod*> mMethods;
    std::vector<ZClassFieldBase*> mFields;
    std::vector<ZMetaProperty*> mProperties;
    std::vector<ZInheritanceHelperBase*> mBases;
    std::unique_ptr<ZTypeOperations> mOperations = std::make_unique<ZTypeOperations>();
    ZMetaMethod* mDefaultConstructor = nullptr;
    ZMetaMethod* mAssignment = nullptr;
    bool mReflected = false;
};

// `object` (of type `from`) seen as `target`; the same type, the usual case, needs no walk of the bases.
inline void* CastPointer(const ZMetaData* from, void* object, const ZMetaData* target)
{
    if (!from)
        return nullptr;
    if (target == from)
        return object;
    return from->Cast(object, target);
}

namespace zdetail
{
// Types are described with references, const and pointers taken away.
template <typename T>
using MetaType = std::remove_cv_t<std::remove_pointer_t<std::remove_cv_t<std::remove_reference_t<T>>>>;

template <typename T>
inline ZMetaData* CreateMetaData()
{
    ZMetaData* meta = new ZMetaData();
    if constexpr (std::is_void_v<T>)
        meta->Init("void", 0);
    else
        meta->Init(typeid(T).name(), sizeof(T));
    return meta;
}
} // namespace zdetail

// The one record of T, created on first use.
template <typename T>
inline ZMetaData* GetMetaData()
{
    if constexpr (!std::is_same_v<T, zdetail::MetaType<T>>)
    {
        return GetMetaData<zdetail::MetaType<T>>();
    }
    else
    {
        // Held for the whole run and never released: boxes, members and the registry point at it
        // until the last static object is gone.
        static ZMetaData* const sMeta = static_cast<ZMetaData*>(zdetail::CreateMetaData<T>()->Reference());
        return sMeta;
    }
}

namespace zdetail
{
// The record a parameter or result is described by: references, const and pointers taken away,
// and ptr<T> seen as T.
template <typename T>
struct DescribedTypeOf
{
    using Type = MetaType<T>;
};
template <typename T>
struct DescribedTypeOf<ptr<T>>
{
    using Type = T;
};
template <typename T>
ZMetaData* DescribedType()
{
    return ::GetMetaData<typename DescribedTypeOf<MetaType<T>>::Type>();
}

} // namespace zdetail
