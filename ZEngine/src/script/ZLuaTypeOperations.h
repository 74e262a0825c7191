// The script side of the reflection's type operations (LuaPush, LuaGet, LuaCheck): helpers that move a
// value between a plain registry reference and the stack, and the operations of engine object types.
#pragma once

#include "core/Any.h"
#include "core/ZMetaData.h"
#include "script/ZLuaStack.h"

// Pushes the referenced value and returns true; false (nothing pushed) for no reference or a closed state.
bool ZLuaPushRaw(lua_State*& L, const ZLuaRef& ref);
// A new plain reference to the value on top of the stack, which is popped.
ZLuaRef ZLuaPopRaw(lua_State* L);

// Gives a reflected engine class its operations: references to the same object, typed as T.
template <typename T>
void ZLuaFillObjectOperations(ZTypeOperations& operations)
{
    static_assert(std::is_base_of_v<ZObject, T>);
    operations.LuaPush = [](lua_State* L, void* object) -> ZLuaRef {
        ZLuaStack<T*>::Push(L, static_cast<T*>(object));
        return ZLuaPopRaw(L);
    };
    operations.LuaGet = [](const ZLuaRef& ref) -> Any {
        lua_State* L = nullptr;
        if (!ZLuaPushRaw(L, ref))
            return Any();
        ZLuaObjectBlock* block = ZLuaGetBlock(L, -1);
        T* object = block && !ZLuaIsDestroyed(block) ? static_cast<T*>(ZLuaCastBlock(block, ZLuaTypeOf<T>())) : nullptr;
        lua_pop(L, 1);
        return object ? MakeObjectValue(object) : Any();
    };
    operations.LuaCheck = [](const ZLuaRef& ref) -> bool {
        lua_State* L = nullptr;
        if (!ZLuaPushRaw(L, ref))
            return false;
        bool accepted = ZLuaDetail::IsInstance(L, -1, ZLuaTypeOf<T>());
        lua_pop(L, 1);
        return accepted;
    };
}

// Gives a reflected value type (a vector, a colour, a container) its operations: a boxed value reaches
// a script as a copy, and a script value is read back into a new boxed copy.
template <typename T>
void ZLuaFillValueOperations()
{
    ZTypeOperations& operations = GetMetaData<T>()->GetTypeOperations();
    operations.LuaPush = [](lua_State* L, void* object) -> ZLuaRef {
        if (!L || !object)
            return ZLuaRef();
        ZLuaStack<T>::Push(L, *static_cast<T*>(object));
        return ZLuaPopRaw(L);
    };
    operations.LuaGet = [](const ZLuaRef& ref) -> Any {
        lua_State* L = nullptr;
        if (!ZLuaPushRaw(L, ref))
            return Any();
        Any result;
        // A handle whose collector ran holds nothing: it reads back empty.
        ZLuaObjectBlock* block = ZLuaGetBlock(L, -1);
        if (block && !ZLuaIsDestroyed(block) && ZLuaDetail::IsInstance(L, -1, ZLuaTypeOf<T>()))
            result = Any(MakeValue<T>(*ZLuaDetail::GetInstance<T>(L, -1)));
        lua_pop(L, 1);
        return result;
    };
    operations.LuaCheck = [](const ZLuaRef& ref) -> bool {
        lua_State* L = nullptr;
        if (!ZLuaPushRaw(L, ref))
            return false;
        const bool accepted = ZLuaDetail::IsInstance(L, -1, ZLuaTypeOf<T>());
        lua_pop(L, 1);
        return accepted;
    };
}
