// The script class "ZComponentDamageArea": its two fields and nothing else.
#include "game/ZComponentDamageArea.h"
#include "script/ZLuaBindType.h"
#include "script/ZLuaClass.h"
#include "script/ZLuaTypeOperations.h"

namespace
{
void RegisterComponentDamageAreaLua(ZLuaState* state)
{
    if (!state)
        return;
    using T = ZComponentDamageArea;
    // Both fields are bound directly to the members. A new mHitPerSecond counts from the next
    // update, while a new mTavikColliderName is read only when the component starts.
    ZLuaClass<T>(state->GetLuaState(), "ZComponentDamageArea")
        .Bases<ZComponent>()
        .Constructors<ZLuaCtor<>>()
        .Field("mHitPerSecond", &T::mHitPerSecond)
        .Field("mTavikColliderName", &T::mTavikColliderName);
}

// Initialisers in one source file run in order of declaration, so this precedes sBound.
const bool sOperations = [] {
    ZLuaFillObjectOperations<ZComponentDamageArea>(GetMetaData<ZComponentDamageArea>()->GetTypeOperations());
    return true;
}();
const bool sBound = ZLuaBindType<ZComponentDamageArea>(&RegisterComponentDamageAreaLua);
} // namespace
