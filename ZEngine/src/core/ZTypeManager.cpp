/*
 * Keeps each registered type twice: in a map for lookup by name and in a vector that fixes the
 * order of walks. Reflection runs over the vector and fills in the methods that FindCast later
 * searches, so conversions through a "(cast)" function depend on the source type having been
 * reflected. Convert tries inheritance first and a cast function second.
 */
#include "core/ZTypeManager.h"

#include "core/Any.h"
#include "core/ZFunction.h"
#include "core/ZLog.h"
#include "core/ZMetaMethod.h"

ZTypeManager& ZTypeManager::Instance()
{
    static ZTypeManager sInstance;
    return sInstance;
}

void ZTypeManager::Register(ZMetaData* meta)
{
    if (!meta)
        return;
    // emplace fails on a name already present, and returning here keeps the duplicate out of
    // mOrder as well.
    if (!mTypesByName.emplace(meta->GetTypeName(), meta).second)
        return;
    mOrder.push_back(meta);
}

ZMetaData* ZTypeManager::FindByName(const std::string& name) const
{
    auto found = mTypesByName.find(name);
    return found == mTypesByName.end() ? nullptr : found->second;
}

void ZTypeManager::ForEachType(const std::function<void(ZMetaData*)>& function) const
{
    if (!function)
        return;
    // A copy: the callback may register further types.
    const std::vector<ZMetaData*> types = mOrder;
    for (ZMetaData* meta : types)
        function(meta);
}

void ZTypeManager::ReflectAllTypes()
{
    // A reflect function may register types; those are reflected in the same pass.
    for (size_t i = 0; i < mOrder.size(); ++i)
    {
        // Read by index, with the size checked again each round, because Reflect may append to
        // mOrder and reallocate it, which would invalidate iterators.
        ZMetaData* meta = mOrder[i];
        if (meta->IsReflected() || !meta->GetTypeOperations().Reflect)
            continue;
        LogMessage("Reflecting: " + meta->GetTypeName());
        meta->Reflect();
    }
}

// Finds a single direct step only: casts from A to B and from B to C do not make A convertible to
// C.
ZFunction* ZTypeManager::FindCast(ZMetaData* from, ZMetaData* to)
{
    if (!from || !to)
        return nullptr;
    for (ZMetaMethod* method : from->GetMethods())
    {
        ZFunction* function = method->GetFunction();
        // The count is tested first, so that GetArgType(0) below is asked only of functions that
        // have an argument.
        if (function->GetKind() != ZFunctionKind_Static || function->GetArgCount() != 1)
            continue;
        ZMetaData* result = function->GetResultType();
        ZMetaData* arg = function->GetArgType(0);
        if (!result || !arg || result->GetTypeId() != to->GetTypeId() || arg->GetTypeId() != from->GetTypeId())
            continue;
        if (function->GetName() == "(cast)")
            return function;
    }
    return nullptr;
}

bool ZTypeManager::CanConvert(ZMetaData* from, ZMetaData* to) const
{
    if (!from || !to)
        return false;
    if (from == to)
        return true;
    ZMetaData* anyType = GetMetaData<Any>();
    if (from == anyType || to == anyType)
        return true;
    if (from->DerivesFrom(to) || to->DerivesFrom(from))
        return true;
    return FindCast(from, to) != nullptr;
}

Any ZTypeManager::Convert(const Any& value, ZMetaData* to) const
{
    Any current = value.GetValue();
    ZMetaData* from = current.GetType();
    if (!from || !to)
        return Any();
    // Up or down the hierarchy no new value is made: the caller gets the box as it stands.
    if (from->DerivesFrom(to) || to->DerivesFrom(from))
        return current;
    ZFunction* cast = FindCast(from, to);
    if (!cast)
        return Any();
    return cast->CallStatic(&current, 1);
}
