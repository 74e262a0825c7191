// The type record of ZObject and its registration. Its "RegisterTypeLua" is added by its binding in
// the script area (script/ZObjectLua.cpp), as for every bound class.
#include "core/RegisterType.h"
#include "core/ZObject.h"

ZMetaData* ZObject::GetMetaData() const
{
    return ::GetMetaData<ZObject>();
}

void ZObject::Reflect(ZMetaData&) {}

namespace
{
const bool sObjectRegistered = [] {
    RegisterType<ZObject>("ZObject", &ZObject::Reflect);
    return true;
}();
} // namespace
