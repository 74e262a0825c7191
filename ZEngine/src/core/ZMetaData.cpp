/*
 * Holds the reflection data of one type and answers queries that also cover its bases. Init gives
 * the type its id and operations and must come before Reflect, Assign or PushToLua, which read
 * them; AddMember and AddInheritanceHelper then fill the lists. Counts, index lookups and
 * attribute searches recurse through the base links with the bases first, whereas FindMember tries
 * the type's own members first. Cast follows the same links to adjust object pointers, and
 * CreateInstance and Assign remember the method they find.
 */
#include "core/ZMetaData.h"

#include "core/Any.h"
#include "core/ZClassField.h"
#include "core/ZClassMember.h"
#include "core/ZInheritanceHelper.h"
#include "core/ZMetaMethod.h"
#include "core/ZMetaProperty.h"
#include "core/ZTypeManager.h"

namespace
{
// Identifiers are never reused; the first type initialised gets 1.
uint64_t sLastTypeId = 0;

// `lists` maps a type to the vector being counted, so one walk serves every member kind. A base
// reached along two paths is counted once per path, which ItemByIndex relies on.
template <typename Item, typename Lists>
size_t CountWithBases(const ZMetaData& meta, const std::vector<Item*>& own, Lists lists)
{
    size_t count = own.size();
    for (ZInheritanceHelperBase* base : meta.GetBases())
        count += CountWithBases(*base->GetBaseType(), lists(*base->GetBaseType()), lists);
    return count;
}

template <typename Item, typename Lists>
Item* ItemByIndex(const ZMetaData& meta, size_t index, Lists lists)
{
    // Bases' index spaces first, in base order, then the type's own list.
    for (ZInheritanceHelperBase* base : meta.GetBases())
    {
        // With bases of 3 and 2 items, index 4 becomes 1 after the first base and picks item 1 of
        // the second; index 6 becomes 3, then 1, and picks the type's own item 1.
        const ZMetaData& baseMeta = *base->GetBaseType();
        const size_t baseCount = CountWithBases(baseMeta, lists(baseMeta), lists);
        if (index < baseCount)
            return ItemByIndex<Item>(baseMeta, index, lists);
        index -= baseCount;
    }
    const std::vector<Item*>& own = lists(meta);
    return index < own.size() ? own[index] : nullptr;
}

// `list` is a pointer to the getter, called on each type in the walk. Matches come out bases
// first, each type's items in registration order.
template <typename Item>
void CollectWithAttribute(const ZMetaData& meta, const std::string& key, const std::vector<Item*>& (ZMetaData::*list)() const,
                          std::vector<Item*>& out)
{
    for (ZInheritanceHelperBase* base : meta.GetBases())
        CollectWithAttribute(*base->GetBaseType(), key, list, out);
    for (Item* item : (meta.*list)())
    {
        if (item->HasAttribute(key))
            out.push_back(item);
    }
}
} // namespace

ZMetaData::~ZMetaData() = default;

void ZMetaData::Init(const std::string& typeName, uint64_t size)
{
    // A non-zero id marks an initialised type; a repeated call keeps the first name, size and
    // operations.
    if (mTypeId != 0)
        return;
    mName = typeName;
    mTypeName = typeName;
    mSize = size;
    mOperations = std::make_unique<ZTypeOperations>();
    mTypeId = ++sLastTypeId;
}

void ZMetaData::Register()
{
    ZTypeManager::Instance().Register(this);
}

void ZMetaData::Reflect()
{
    if (mReflected || !mOperations->Reflect)
        return;
    // Set before the call, so that a reflection function that gets back here for the same type
    // returns at once instead of recursing.
    mReflected = true;
    mOperations->Reflect(*this);
}

namespace
{
// One counter shared by all types: a changed value says that something was added somewhere, not to
// which type.
uint64_t sMemberGeneration = 0;
} // namespace

uint64_t ZMetaData::GetMemberGeneration()
{
    return sMemberGeneration;
}

ZMetaData& ZMetaData::AddMember(ZClassMember* member)
{
    if (!member)
        return *this;
    ++sMemberGeneration;
    // The kind alone decides the static_cast, so it must match the member's real class.
    switch (member->GetKind())
    {
    case ZMemberKind_Field:
        mFields.push_back(static_cast<ZClassFieldBase*>(member));
        break;
    case ZMemberKind_Property:
        mProperties.push_back(static_cast<ZMetaProperty*>(member));
        break;
    case ZMemberKind_Method:
        mMethods.push_back(static_cast<ZMetaMethod*>(member));
        break;
    default:
        // Leaving here keeps mMembers equal to the three typed lists together, in one common
        // registration order.
        return *this;
    }
    mMembers.push_back(member);
    return *this;
}

ZMetaData& ZMetaData::AddInheritanceHelper(ZInheritanceHelperBase* helper)
{
    if (helper)
    {
        ++sMemberGeneration;
        mBases.push_back(helper);
    }
    return *this;
}

size_t ZMetaData::GetMemberCount() const
{
    return CountWithBases(*this, mMembers, [](const ZMetaData& m) -> const std::vector<ZClassMember*>& { return m.mMembers; });
}

size_t ZMetaData::GetFieldCount() const
{
    return CountWithBases(*this, mFields, [](const ZMetaData& m) -> const std::vector<ZClassFieldBase*>& { return m.mFields; });
}

size_t ZMetaData::GetPropertyCount() const
{
    return CountWithBases(*this, mProperties,
                          [](const ZMetaData& m) -> const std::vector<ZMetaProperty*>& { return m.mProperties; });
}

ZClassMember* ZMetaData::GetMemberByIndex(size_t index) const
{
    return ItemByIndex<ZClassMember>(*this, index,
                                     [](const ZMetaData& m) -> const std::vector<ZClassMember*>& { return m.mMembers; });
}

ZClassFieldBase* ZMetaData::GetFieldByIndex(size_t index) const
{
    return ItemByIndex<ZClassFieldBase>(*this, index,
                                        [](const ZMetaData& m) -> const std::vector<ZClassFieldBase*>& { return m.mFields; });
}

ZMetaProperty* ZMetaData::GetPropertyByIndex(size_t index) const
{
    return ItemByIndex<ZMetaProperty>(*this, index,
                                      [](const ZMetaData& m) -> const std::vector<ZMetaProperty*>& { return m.mProperties; });
}

// A member of the type hides one of the same name in a base; among the bases, the first in
// depth-first order wins.
ZClassMember* ZMetaData::FindMember(const std::string& name) const
{
    for (ZClassMember* member : mMembers)
    {
        if (member->GetName() == name)
            return member;
    }
    for (ZInheritanceHelperBase* base : mBases)
    {
        if (ZClassMember* member = base->GetBaseType()->FindMember(name))
            return member;
    }
    return nullptr;
}

std::vector<ZMetaMethod*> ZMetaData::GetMethodsWithAttribute(const std::string& key) const
{
    std::vector<ZMetaMethod*> out;
    CollectWithAttribute(*this, key, &ZMetaData::GetMethods, out);
    return out;
}

std::vector<ZMetaProperty*> ZMetaData::GetPropertiesWithAttribute(const std::string& key) const
{
    std::vector<ZMetaProperty*> out;
    CollectWithAttribute(*this, key, &ZMetaData::GetProperties, out);
    return out;
}

// On success `path` has gained the links from this type up to the ancestor, nearest first; on
// failure it is as it was passed in. A type does not count as its own ancestor.
bool ZMetaData::FindBasePath(const ZMetaData* ancestor, std::vector<ZInheritanceHelperBase*>& path) const
{
    for (ZInheritanceHelperBase* base : mBases)
    {
        path.push_back(base);
        if (base->GetBaseType() == ancestor || base->GetBaseType()->FindBasePath(ancestor, path))
            return true;
        path.pop_back();
    }
    return false;
}

ZInheritanceHelperBase* ZMetaData::FindBaseHelper(const ZMetaData* ancestor) const
{
    std::vector<ZInheritanceHelperBase*> path;
    if (!ancestor || !FindBasePath(ancestor, path))
        return nullptr;
    // The last link is the one whose base is the ancestor itself: for C derived from B derived
    // from A, asking C for A returns the link between B and A.
    return path.back();
}

void* ZMetaData::Cast(void* object, const ZMetaData* target) const
{
    // Neither case needs a pointer adjustment, and a null object simply comes back as null.
    if (target == this || target == ::GetMetaData<void>())
        return object;
    if (!object || !target)
        return nullptr;

    // Every link along the path is applied in turn, so each step sees a pointer of its own class
    // (this matters under multiple inheritance).
    std::vector<ZInheritanceHelperBase*> path;
    // Downcast: the path runs from the target up to this type, so it is applied backwards. From A
    // to C with C derived from B, the steps are A to B, then B to C, ending early if one yields
    // null.
    if (target->FindBasePath(this, path))
    {
        for (auto link = path.rbegin(); link != path.rend() && object; ++link)
            object = (*link)->Downcast(object);
        return object;
    }
    // Upcast: the failed search above left `path` empty, and the links now apply in the order
    // found.
    if (FindBasePath(target, path))
    {
        for (ZInheritanceHelperBase* link : path)
            object = link->Upcast(object);
        return object;
    }
    // Unrelated types: never reinterpret the memory as another type.
    return nullptr;
}

Any ZMetaData::CreateInstance()
{
    if (!mDefaultConstructor)
    {
        // Only the type's own methods are searched, as a base's constructor would build a base
        // object. A failed search is not remembered and runs again on the next call.
        for (ZMetaMethod* method : mMethods)
        {
            ZFunction* function = method->GetFunction();
            if (function->GetKind() == ZFunctionKind_Constructor && function->GetArgCount() == 0)
            {
                mDefaultConstructor = method;
                break;
            }
        }
    }
    // An empty Any tells the caller that there is no constructor without arguments.
    if (!mDefaultConstructor)
        return Any();
    return mDefaultConstructor->GetFunction()->CallStatic(nullptr, 0);
}

bool ZMetaData::Assign(void* destination, void* source)
{
    if (!destination || !source)
        return false;
    if (!mAssignment)
    {
        for (ZMetaMethod* method : mMethods)
        {
            if (method->GetFunction()->GetKind() == ZFunctionKind_Assignment)
            {
                mAssignment = method;
                break;
            }
        }
    }
    if (mAssignment)
    {
        // The assignment function receives the destination first, then the source, both boxed as
        // this type.
        std::vector<Any> args{ Any(new ZBoxedHolder(this, destination)), Any(new ZBoxedHolder(this, source)) };
        mAssignment->GetFunction()->CallStatic(args);
        return true;
    }
    // No type registers an assignment function; the type's own copy assignment does the job.
    if (mOperations->CopyAssign)
    {
        // Copying an object onto itself is skipped but still reported as success.
        if (destination != source)
            mOperations->CopyAssign(destination, source);
        return true;
    }
    return false;
}

ZLuaRef ZMetaData::PushToLua(lua_State* state, void* object) const
{
    // A null state, a null object or a type without a push function gives an empty reference.
    if (!state || !object || !mOperations->LuaPush)
        return ZLuaRef();
    return mOperations->LuaPush(state, object);
}
