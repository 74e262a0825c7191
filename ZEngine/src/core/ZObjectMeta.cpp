// The type record of ZObject and its registration. The script binding adds "RegisterTypeLua" to
// ZObject's reflection through the reflect hook, beside its Lua usertype.
#include "core/RegisterType.h"
#include "core/ZObject.h"
#include "core/ZObjectHooks.h"

ZMetaData* ZObject::GetMetaData() const
{
    return ::GetMetaData<ZObject>();
}

void ZObject::Reflect(ZMetaData& meta)
{
    if (gObjectReflectHook)
        gObjectReflectHook(meta);
}

namespace
{
const bool sObjectRegistered = [] {
    RegisterType<ZObject>("ZObject", &ZObject::Reflect);
    return true;
}();
} // namespace
