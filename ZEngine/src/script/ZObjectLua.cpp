// The script class "ZObject", and the two hooks that tie engine objects to scripts: a dying object
// clears the references scripts hold to it, and the reflection of "ZObject" lists "RegisterTypeLua".
#include "script/ZObjectLua.h"

#include "core/RegisterType.h"
#include "core/ZObjectHooks.h"
#include "script/ZLuaClass.h"

#include <pthread.h>

namespace
{
// Scripts run on the main thread only; an object the resource loader drops on its own thread was never
// handed to a script, and the handle table is not touched from there.
const pthread_t sMainThread = pthread_self();

void OnObjectDestroyed(ZObject* object)
{
    if (pthread_equal(pthread_self(), sMainThread))
        ZLuaObjectDestroyed(object);
}

void OnPlainObjectDestroyed(const void* object)
{
    if (pthread_equal(pthread_self(), sMainThread))
        ZLuaObjectDestroyed(const_cast<void*>(object));
}

void ReflectObjectForScripts(ZMetaData& meta)
{
    meta.AddStaticMethod("RegisterTypeLua", &RegisterObjectTypeLua);
}

const bool sObjectHooksSet = [] {
    gObjectDestroyedHook = &OnObjectDestroyed;
    gPlainObjectDestroyedHook = &OnPlainObjectDestroyed;
    gObjectReflectHook = &ReflectObjectForScripts;
    return true;
}();
} // namespace

void RegisterObjectLua(lua_State* L)
{
    ZLuaClass<ZObject>(L, "ZObject")
        .Method("Reference", [](ZObject& object) { return ZLuaTakeReference(&object); })
        .Method("Dereference", [](ZObject& object, ZLuaStateArg state) { ZLuaDropReference(state.mState, 1, &object); })
        .Method("GetReferencesCount", [](const ZObject& object) { return object.GetReferencesCount(); })
        .Method("MetaData", [](const ZObject& object) { return object.GetMetaData(); });
}

void RegisterObjectTypeLua(ZLuaState* state)
{
    if (state)
        RegisterObjectLua(state->GetLuaState());
}
