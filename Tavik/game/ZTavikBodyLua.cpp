// The script class "ZTavikBody": the creature's body as scripts see it, with its one member of its own.
#include "game/ZTavikBody.h"
#include "script/ZLuaBindType.h"
#include "script/ZLuaClass.h"
#include "script/ZLuaTypeOperations.h"

namespace
{
void RegisterTavikBodyLua(ZLuaState* state)
{
    if (!state)
        return;
    ZLuaClass<ZTavikBody>(state->GetLuaState(), "ZTavikBody")
        .Bases<ZBody>()
        .Constructors<ZLuaCtor<>>()
        .Method("ReduceSpeed", &ZTavikBody::ReduceSpeed);
}

const bool sOperations = [] {
    ZLuaFillObjectOperations<ZTavikBody>(GetMetaData<ZTavikBody>()->GetTypeOperations());
    return true;
}();
const bool sBound = ZLuaBindType<ZTavikBody>(&RegisterTavikBodyLua);
} // namespace
