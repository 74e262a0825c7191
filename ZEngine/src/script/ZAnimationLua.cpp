// Script class "ZAnimation" (a playing animation: play, pause, rewind, its time, mode and direction)
// and the read-only enumeration tables "ZPlaybackType" and "ZPlaybackDirection".
#include "animation/ZAnimation.h"
#include "scene/ZNode2D.h"
#include "script/ZLuaBindType.h"
#include "script/ZLuaClass.h"
#include "script/ZLuaTypeOperations.h"

namespace
{
void RegisterAnimationLua(ZLuaState* state)
{
    if (!state)
        return;
    lua_State* L = state->GetLuaState();
    // The numbers are written out here, not taken from C++ enumerators, so a change to the
    // numbering behind the playback type and direction accessors has to be repeated in these two
    // tables.
    ZLuaSetEnum(L, "ZPlaybackType", {{"Normal", 0}, {"PingPong", 1}, {"Loop", 2}});
    ZLuaSetEnum(L, "ZPlaybackDirection", {{"Forward", 0}, {"Backward", 1}});
    using A = ZAnimation;
    // No constructor and no "Create" are bound, so a script works on an animation it was handed
    // and cannot make one through this class. No base is declared either.
    ZLuaClass<A>(L, "ZAnimation")
        .Method("IsActive", &A::IsActive)
        .Method("CurrentTime", &A::CurrentTime)
        .Method("Duration", &A::Duration)
        .Method("Play", &A::Play)
        .Method("Pause", &A::Pause)
        .Method("Rewind", &A::Rewind)
        .Method("UpdateChannels", &A::UpdateChannels)
        .Method("GetRootNode", &A::GetRootNode)
        .Method("GetPlaybackType", &A::GetPlaybackType)
        .Method("SetPlaybackType", &A::SetPlaybackType)
        .Method("GetPlaybackDirection", &A::GetPlaybackDirection)
        .Method("SetPlaybackDirection", &A::SetPlaybackDirection)
        .Method("GetLoopIndex", &A::GetLoopIndex);
}

// Runs before sBound, since statics of one source file initialise in order of definition.
const bool sOperations = [] {
    ZLuaFillObjectOperations<ZAnimation>(GetMetaData<ZAnimation>()->GetTypeOperations());
    return true;
}();
// The register function is local to this file, so this pointer is how the rest of the program
// reaches it.
const bool sBound = ZLuaBindType<ZAnimation>(&RegisterAnimationLua);
} // namespace
