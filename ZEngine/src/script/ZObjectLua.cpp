#include "script/ZObjectLua.h"

#include "core/ZMetaData.h"
#include "script/ZLuaClass.h"

void RegisterObjectLua(lua_State* L)
{
    ZLuaClass<ZObject>(L, "ZObject")
        .Method("Reference", [](ZObject& object) { return object.Reference(); })
        .Method("Dereference", [](ZObject& object) { object.Dereference(); })
        .Method("GetReferencesCount", [](const ZObject& object) { return object.GetReferencesCount(); })
        .Method("MetaData", [](const ZObject& object) { return object.GetMetaData(); });
}
