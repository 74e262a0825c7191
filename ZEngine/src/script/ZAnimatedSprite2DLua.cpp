/*
 * Makes the animated sprite usable from scripts through two static initialisers: one fills its
 * object operations, the next passes the register function to ZLuaBindType. That function, given a
 * state, builds the script class on top of ZSprite2D.
 */
#include "script/ZAnimatedSprite2DLua.h"

#include "scene/ZAnimatedSprite2D.h"
#include "script/ZLuaBindType.h"
#include "script/ZLuaClass.h"
#include "script/ZLuaTypeOperations.h"

namespace
{
// The lambda exists to run a statement during static initialisation; its result carries no
// information. Statics of one source file initialise in order, so the operations are filled before
// the binding below.
const bool sOperations = [] {
    ZLuaFillObjectOperations<ZAnimatedSprite2D>(GetMetaData<ZAnimatedSprite2D>()->GetTypeOperations());
    return true;
}();
const bool sBound = ZLuaBindType<ZAnimatedSprite2D>(&RegisterAnimatedSprite2DLua);
} // namespace

void RegisterAnimatedSprite2DLua(ZLuaState* state)
{
    if (!state)
        return;
    using A = ZAnimatedSprite2D;
    // Script names follow the member names except "Stop", which calls StopPlayback.
    ZLuaClass<A>(state->GetLuaState(), "ZAnimatedSprite2D")
        .Bases<ZSprite2D>()
        .Constructors<ZLuaCtor<>>()
        .Method("GetFrameSize", &A::GetFrameSize)
        .Method("SetFrameSize", &A::SetFrameSize)
        .Method("GetRealFrameCount", &A::GetRealFrameCount)
        .Method("GetFrameCount", &A::GetFrameCount)
        .Method("SetFrameCount", &A::SetFrameCount)
        .Method("GetFPS", &A::GetFPS)
        .Method("SetFPS", &A::SetFPS)
        .Method("IsLoop", &A::IsLoop)
        .Method("SetLoop", &A::SetLoop)
        .Method("Play", &A::Play)
        .Method("Pause", &A::Pause)
        .Method("Stop", &A::StopPlayback)
        .Method("GetDuration", &A::GetDuration)
        .Method("Rewind", &A::Rewind)
        .Method("IsActive", &A::IsActive);
}
