// The script class "ZObject" (named as ZObject's "RegisterTypeLua"), and the hook that ties engine
// objects to scripts: a dying object clears the references scripts hold to it.
#include "script/ZObjectLua.h"

#include "core/ZObjectHooks.h"
#include "script/ZLuaBindType.h"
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

const bool sObjectHooksSet = [] {
    gObjectDestroyedHook = &OnObjectDestroyed;
    gPlainObjectDestroyedHook = &OnPlainObjectDestroyed;
    return true;
}();

const bool sBound = ZLuaBindType<ZObject>(&RegisterObjectTypeLua);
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
