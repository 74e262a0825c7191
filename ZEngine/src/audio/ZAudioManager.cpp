/*
 * Puts state and policy on top of the Wwise functions: whether sound is running, how often each
 * bank is in use, and which game object a call without a sound object goes to. Init starts the
 * kit, creates the default sound object and retains two banks; Shutdown undoes this. Calls that
 * reach the kit first check IsActive, so game code can make them without knowing whether sound
 * started. Bank records stay in the map after their last release, until Shutdown clears it.
 */
#include "audio/ZAudioManager.h"

#include "audio/Wwise.h"
#include "audio/ZSoundObject.h"
#include "core/RegisterType.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

ZSoundObject* gDefaultSoundObject = nullptr;

ZAudioManager::~ZAudioManager() = default;

ZMetaData* ZAudioManager::GetMetaData() const
{
    return ::GetMetaData<ZAudioManager>();
}

void ZAudioManager::Reflect(ZMetaData& meta)
{
    meta.AddBase<ZObject, ZAudioManager>()
        .AddConstructor<ZAudioManager>();
}

namespace
{
const bool sRegistered = [] {
    RegisterType<ZAudioManager>("ZAudioManager", &ZAudioManager::Reflect);
    return true;
}();
} // namespace

ZAudioManager* ZAudioManager::GetInstance()
{
    // Never destroyed: sound objects may unregister from static destructors. The instance holds a
    // reference of its own, so a Reference and Dereference pair from a script leaves it alive.
    static ZAudioManager* instance = [] {
        auto* made = new ZAudioManager();
        made->Reference();
        return made;
    }();
    return instance;
}

bool ZAudioManager::IsActive() const
{
    return mInitialized && mEnabled;
}

bool ZAudioManager::Init(bool enabled, bool communication)
{
    mEnabled = enabled;
    // Disabled sound counts as success. A later call with enabled true can still start it, while a
    // second start of a running manager returns false.
    if (!enabled)
        return true;
    if (mInitialized)
        return false;
    if (!Wwise::Init(communication))
        return false;
    // Must be set before the lines below: while the manager is inactive, RegisterSoundObject gives
    // out no identifier and RetainBank loads nothing.
    mInitialized = true;
    gDefaultSoundObject = new ZSoundObject();
    // The Init bank has to be loaded before other banks. A failure of either bank does not make
    // the start fail.
    RetainBank("Init.bnk");
    RetainBank("sound.bnk");
    return true;
}

void ZAudioManager::Shutdown()
{
    if (!mInitialized)
        return;
    // Deleted while still initialised, so that it unregisters its game object.
    delete gDefaultSoundObject;
    gDefaultSoundObject = nullptr;
    mInitialized = false;
    // The counts are dropped without unloading each bank, because the whole kit stops next.
    mBanks.clear();
    Wwise::Term();
}

void ZAudioManager::Update()
{
    if (IsActive())
        Wwise::RenderAudio();
}

bool ZAudioManager::BankReference::Load()
{
    if (mCount > 0)
        return true;
    if (!Wwise::LoadBank(mName))
        return false;
    mCount = 1;
    return true;
}

void ZAudioManager::BankReference::Retain()
{
    // A count of 0 means the bank was unloaded, so it has to be loaded again, which sets the count
    // to 1.
    if (mCount > 0)
        ++mCount;
    else
        Load();
}

void ZAudioManager::BankReference::Release()
{
    if (mCount <= 0)
        return;
    // Two retains need two releases: the first takes the count from 2 to 1, the second to 0 and
    // unloads the bank.
    if (--mCount == 0)
        Wwise::UnloadBank(mName);
}

bool ZAudioManager::RetainBank(const std::string& name)
{
    if (!IsActive())
        return true;
    auto found = mBanks.find(name);
    if (found != mBanks.end())
    {
        found->second->Retain();
        return true;
    }
    auto reference = std::make_unique<BankReference>();
    reference->mName = name;
    // A bank that fails its first load gets no record, so the next retain tries again.
    if (!reference->Load())
    {
        std::printf("AudioManager: Failed to load sound bank '%s'", name.c_str());
        return false;
    }
    mBanks.emplace(name, std::move(reference));
    return true;
}

bool ZAudioManager::ReleaseBank(const std::string& name)
{
    if (!IsActive())
        return true;
    auto found = mBanks.find(name);
    // False means the name has no record. Releasing a bank whose count is already 0 changes
    // nothing and returns true.
    if (found == mBanks.end())
        return false;
    found->second->Release();
    return true;
}

int32_t ZAudioManager::GetBankUseCount(const std::string& name) const
{
    auto found = mBanks.find(name);
    return found == mBanks.end() ? -1 : found->second->mCount;
}

void ZAudioManager::RegisterSoundObject(ZSoundObject* object)
{
    if (IsActive() && object)
        object->SetId(Wwise::RegisterGameObject());
}

void ZAudioManager::UnregisterSoundObject(ZSoundObject* object)
{
    if (!IsActive() || !object || object->GetId() == 0)
        return;
    Wwise::UnregisterGameObject(object->GetId());
    // Clearing the identifier makes a second unregister stop at the check above.
    object->SetId(0);
}

void ZAudioManager::WarnBeforeFocus(const char* format, const std::string& name) const
{
    if (!mGotFocus)
        std::printf(format, name.c_str());
}

bool ZAudioManager::PostEvent(const char* event, ZSoundObject* object)
{
    if (!IsActive())
        return true;
    // Null becomes an empty name, which returns before the kit is called.
    const std::string name = event ? event : "";
    WarnBeforeFocus("AudioManager: Event '%s' is posted before app got focus for the first time.", name);
    if (name.empty())
        return true;
    ZSoundObject* target = object ? object : gDefaultSoundObject;
    Wwise::PostEvent(name, target ? target->GetId() : kInvalidSoundObject);
    return true;
}

int32_t ZAudioManager::SetRTPCVal(const std::string& parameter, ZSoundObject* object, float value)
{
    if (!IsActive())
        return 0;
    WarnBeforeFocus("AudioManager: PRTC '%s' is set before app got focus for the first time.", parameter);
    // No object means 0, which applies the value globally; PostEvent and SetSwitch use the default
    // object instead.
    return Wwise::SetRTPCValue(parameter, object ? object->GetId() : 0, value);
}

int32_t ZAudioManager::SetState(const std::string& group, const std::string& state)
{
    if (!IsActive())
        return 0;
    WarnBeforeFocus("AudioManager: State '%s' is set before app got focus for the first time.", group);
    return Wwise::SetState(group, state);
}

int32_t ZAudioManager::SetSwitch(const std::string& group, const std::string& value, ZSoundObject* object)
{
    if (!IsActive())
        return 0;
    WarnBeforeFocus("AudioManager: Switch '%s' is set before app got focus for the first time.", group);
    ZSoundObject* target = object ? object : gDefaultSoundObject;
    return Wwise::SetSwitch(group, value, target ? target->GetId() : kInvalidSoundObject);
}

void ZAudioManager::StopAll(ZSoundObject* object)
{
    // Without an object the invalid identifier is passed, not the default object's.
    if (IsActive())
        Wwise::StopAll(object ? object->GetId() : kInvalidSoundObject);
}

bool ZAudioManager::IsReady() const
{
    return !IsActive() || mInitialized;
}

void ZAudioManager::OnLostFocus()
{
    if (!IsActive())
        return;
    // Renders once more so that events already queued are processed before sound is suspended.
    Wwise::RenderAudio();
    Wwise::Suspend();
}

void ZAudioManager::OnGotFocus()
{
    if (!IsActive())
        return;
    Wwise::WakeupFromSuspend();
    // Stays set when focus is lost again, so the warnings cover only the time before the first
    // focus.
    mGotFocus = true;
}

namespace
{
// A volume from 0 to 100; not-a-number, which no comparison limits, is 0.
float LimitVolume(float volume)
{
    return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 100.0f);
}
} // namespace

int32_t ZAudioManager::SetSfxVolume(float volume)
{
    if (!IsActive())
        return 0;
    // 150 is stored as 100 and -5 as 0. While inactive the call returns earlier and the old volume
    // stays.
    mSfxVolume = LimitVolume(volume);
    return Wwise::SetRTPCValue("rtpc_app_volume_sound", 0, mSfxVolume);
}

int32_t ZAudioManager::SetMusicVolume(float volume)
{
    if (!IsActive())
        return 0;
    mMusicVolume = LimitVolume(volume);
    // Sent with identifier 0, so the music volume applies globally.
    return Wwise::SetRTPCValue("rtpc_app_volume_music", 0, mMusicVolume);
}
