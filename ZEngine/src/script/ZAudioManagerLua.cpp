// The script class "ZAudioManager". Scripts reach the one manager through GetInstance; the virtual
// operations are bound through member pointers, so they go through the manager's slots. Sound objects
// travel as references (nil for none) between GetSoundObject of a sound source and these calls; a
// reference to one that has died reads as destroyed.
#include "script/ZAudioManagerLua.h"

#include "audio/ZAudioManager.h"
#include "audio/ZSoundObject.h"
#include "core/ZMetaData.h"
#include "script/ZLuaBindType.h"
#include "script/ZLuaClass.h"
#include "script/ZLuaTypeOperations.h"

namespace
{
const bool sAudioManagerOperations = [] {
    ZLuaFillObjectOperations<ZAudioManager>(GetMetaData<ZAudioManager>()->GetTypeOperations());
    // A sound object dies with its component's removal; a script's reference then reads as destroyed.
    ZLuaTypeOf<ZSoundObject>()->mReportsDestruction = true;
    return true;
}();
const bool sBound = ZLuaBindType<ZAudioManager>(&RegisterAudioManagerLua);
} // namespace

void RegisterAudioManagerLua(ZLuaState* state)
{
    if (!state)
        return;
    using M = ZAudioManager;
    ZLuaClass<M>(state->GetLuaState(), "ZAudioManager")
        .Bases<ZObject>()
        .Static("GetInstance", &M::GetInstance)
        .Method("GetSfxVolume", &M::GetSfxVolume)
        .Method("GetMusicVolume", &M::GetMusicVolume)
        .Method("SetSfxVolume", &M::SetSfxVolume)
        .Method("SetMusicVolume", &M::SetMusicVolume)
        .Method("PostEvent", &M::PostEvent)
        .Method("SetRTPCVal", &M::SetRTPCVal)
        .Method("SetState", &M::SetState)
        .Method("SetSwitch", &M::SetSwitch)
        .Method("RetainBank", &M::RetainBank)
        .Method("ReleaseBank", &M::ReleaseBank)
        .Method("RegisterSoundObject", &M::RegisterSoundObject)
        .Method("UnregisterSoundObject", &M::UnregisterSoundObject);
}
