// Script class "ZComponentAnimator": the animation's name, playback mode and direction by name, the
// scene-start switch and the playing animation; `new` makes an animator to add to a node.
#include "animation/ZComponentAnimator.h"
#include "script/ZLuaBindType.h"
#include "script/ZLuaClass.h"
#include "script/ZLuaTypeOperations.h"

namespace
{
void RegisterComponentAnimatorLua(ZLuaState* state)
{
    if (!state)
        return;
    using C = ZComponentAnimator;
    ZLuaClass<C>(state->GetLuaState(), "ZComponentAnimator")
        .Bases<ZComponent>()
        .Constructors<ZLuaCtor<>>()
        .Method("GetAnimationName", &C::GetAnimationName)
        .Method("GetPlaybackMode", &C::GetPlaybackMode)
        .Method("SetPlaybackMode", &C::SetPlaybackMode)
        .Method("GetPlaybackDirection", &C::GetPlaybackDirection)
        .Method("SetPlaybackDirection", &C::SetPlaybackDirection)
        .Method("GetPlayOnSceneStart", &C::GetPlayOnSceneStart)
        .Method("SetPlayOnSceneStart", &C::SetPlayOnSceneStart)
        .Method("GetAnimation", &C::GetAnimation);
}

const bool sOperations = [] {
    ZLuaFillObjectOperations<ZComponentAnimator>(GetMetaData<ZComponentAnimator>()->GetTypeOperations());
    return true;
}();
const bool sBound = ZLuaBindType<ZComponentAnimator>(&RegisterComponentAnimatorLua);
} // namespace
