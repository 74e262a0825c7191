/*
 * Makes the sound-source component usable from scripts: static initialisers fill its type
 * operations and attach the registration function, which binds two methods on top of ZComponent
 * once it is given a script state.
 */
#include "script/ZComponentWwiseSoundSourceLua.h"

#include "audio/ZComponentWwiseSoundSource.h"
#include "audio/ZSoundObject.h"
#include "core/ZMetaData.h"
#include "script/ZLuaBindType.h"
#include "script/ZLuaClass.h"
#include "script/ZLuaTypeOperations.h"

namespace
{
// Only the initialiser's side effect matters; the stored value is not read.
const bool sSoundSourceOperations = [] {
    ZLuaFillObjectOperations<ZComponentWwiseSoundSource>(GetMetaData<ZComponentWwiseSoundSource>()->GetTypeOperations());
    return true;
}();
const bool sBound = ZLuaBindType<ZComponentWwiseSoundSource>(&RegisterComponentWwiseSoundSourceLua);
} // namespace

void RegisterComponentWwiseSoundSourceLua(ZLuaState* state)
{
    if (!state)
        return;
    using S = ZComponentWwiseSoundSource;
    ZLuaClass<S>(state->GetLuaState(), "ZComponentWwiseSoundSource")
        .Bases<ZComponent>()
        .Method("PostEvent", &S::PostEvent)
        .Method("GetSoundObject", &S::GetSoundObject);
}
