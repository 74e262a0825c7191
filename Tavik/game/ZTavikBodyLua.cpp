/*
 * Makes the soft body usable from scripts: object operations are filled into its type's metadata
 * during static initialisation, while the class and its one bound method are registered later, by
 * two separate calls.
 */
#include "game/ZTavikBodyLua.h"

#include "game/ZTavikBody.h"
#include "script/ZLuaClass.h"
#include "script/ZLuaTypeOperations.h"

namespace
{
const bool sOperations = [] {
    ZLuaFillObjectOperations<ZTavikBody>(GetMetaData<ZTavikBody>()->GetTypeOperations());
    return true;
}();
} // namespace

void RegisterTavikBodyLua(ZLuaState* state)
{
    if (!state)
        return;
    ZLuaClass<ZTavikBody>(state->GetLuaState(), "ZTavikBody").Bases<ZBody>().Constructors<ZLuaCtor<>>();
}

void RegisterTavikBodyReduceSpeedLua(ZLuaState* state)
{
    if (!state)
        return;
    ZLuaClass<ZTavikBody>::Extend(state->GetLuaState()).Method("ReduceSpeed", &ZTavikBody::ReduceSpeed);
}
