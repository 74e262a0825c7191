/*
 * Stands in for a real sound engine by answering from containers in memory. Start-up, shutdown,
 * suspend and render calls go through Step, which logs them and returns a preset result, while
 * bank calls log themselves together with the bank's name. Calls on objects, events, parameters,
 * states and switches are not logged but change the state directly. Banks, game objects and events
 * are refused until InitSoundEngine has succeeded.
 */
#include "audio/ZSilentSoundKit.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

// Logs the name before looking up its result, so a step set to fail still appears in mCalls. A
// name without an entry in mStepResults succeeds.
ZSoundResult ZSilentSoundKit::Step(const char* name)
{
    mCalls.emplace_back(name);
    auto found = mStepResults.find(name);
    return found == mStepResults.end() ? SoundResult::Success : found->second;
}

ZSoundResult ZSilentSoundKit::InitMemory()
{
    ZSoundResult result = Step("InitMemory");
    // The flag follows the latest result, so a repeated call that fails clears it again.
    mMemory = result == SoundResult::Success;
    return result;
}

bool ZSilentSoundKit::CreateStreamManager()
{
    mStreamManager = Step("CreateStreamManager") == SoundResult::Success;
    return mStreamManager;
}

ZSoundResult ZSilentSoundKit::InitDevice()
{
    ZSoundResult result = Step("InitDevice");
    mDevice = result == SoundResult::Success;
    return result;
}

ZSoundResult ZSilentSoundKit::SetCurrentLanguage(const std::string& language)
{
    // Kept even when the step is set to fail; AddBasePath treats its path the same way.
    mLanguage = language;
    return Step("SetCurrentLanguage");
}

ZSoundResult ZSilentSoundKit::AddBasePath(const std::string& path)
{
    mBasePaths.push_back(path);
    return Step("AddBasePath");
}

ZSoundResult ZSilentSoundKit::InitSoundEngine()
{
    ZSoundResult result = Step("InitSoundEngine");
    mSoundEngine = result == SoundResult::Success;
    return result;
}

ZSoundResult ZSilentSoundKit::InitMusicEngine()
{
    ZSoundResult result = Step("InitMusicEngine");
    mMusicEngine = result == SoundResult::Success;
    return result;
}

ZSoundResult ZSilentSoundKit::InitCommunication(const std::string&)
{
    ZSoundResult result = Step("InitCommunication");
    mCommunication = result == SoundResult::Success;
    return result;
}

ZSoundResult ZSilentSoundKit::LoadFilePackage(const std::string& path)
{
    ZSoundResult result = Step("LoadFilePackage");
    // A preset failure wins before the disk is looked at.
    if (result != SoundResult::Success)
        return result;
    // With an error code the check does not throw; a missing path or a directory simply gives
    // Fail.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return SoundResult::Fail;
    mPackages.push_back(path);
    return SoundResult::Success;
}

ZSoundResult ZSilentSoundKit::SetDefaultListeners(ZSoundObjectId listener)
{
    mDefaultListener = listener;
    return Step("SetDefaultListeners");
}

ZSoundResult ZSilentSoundKit::UnregisterAllGameObjects()
{
    // The objects are dropped whatever result is preset for the step.
    mGameObjects.clear();
    mPositions.clear();
    return Step("UnregisterAllGameObjects");
}

void ZSilentSoundKit::TermCommunication()
{
    // The preset result is ignored here, as in the other void shutdown steps: termination cannot
    // fail.
    Step("TermCommunication");
    mCommunication = false;
}

void ZSilentSoundKit::TermMusicEngine()
{
    Step("TermMusicEngine");
    mMusicEngine = false;
}

void ZSilentSoundKit::TermSoundEngine()
{
    Step("TermSoundEngine");
    mSoundEngine = false;
    // Banks and game objects do not outlive the engine, so after a restart they must be loaded and
    // registered again.
    mBanks.clear();
    mGameObjects.clear();
}

ZSoundResult ZSilentSoundKit::UnloadAllFilePackages()
{
    mPackages.clear();
    return Step("UnloadAllFilePackages");
}

void ZSilentSoundKit::TermDevice()
{
    Step("TermDevice");
    mDevice = false;
}

void ZSilentSoundKit::DestroyStreamManager()
{
    Step("DestroyStreamManager");
    mStreamManager = false;
}

void ZSilentSoundKit::TermMemory()
{
    Step("TermMemory");
    mMemory = false;
}

ZSoundResult ZSilentSoundKit::RenderAudio()
{
    // Counts attempts, including those set to fail.
    ++mRenderCount;
    return Step("RenderAudio");
}

ZSoundResult ZSilentSoundKit::Suspend()
{
    mSuspended = true;
    return Step("Suspend");
}

ZSoundResult ZSilentSoundKit::WakeupFromSuspend()
{
    mSuspended = false;
    return Step("WakeupFromSuspend");
}

ZSoundResult ZSilentSoundKit::LoadBank(const std::string& name)
{
    // Logged with the name, such as "LoadBank Music", and without Step, so mStepResults has no
    // effect on bank calls.
    mCalls.push_back("LoadBank " + name);
    if (!mSoundEngine)
        return SoundResult::Fail;
    if (mFailingBanks.count(name))
        return SoundResult::FileNotFound;
    // insert reports false for a name already in the set. Loads are not counted: after two loads a
    // single UnloadBank removes the bank.
    if (!mBanks.insert(name).second)
        return SoundResult::BankAlreadyLoaded;
    return SoundResult::Success;
}

ZSoundResult ZSilentSoundKit::UnloadBank(const std::string& name)
{
    mCalls.push_back("UnloadBank " + name);
    return mBanks.erase(name) ? SoundResult::Success : SoundResult::IdNotFound;
}

ZSoundResult ZSilentSoundKit::RegisterGameObject(ZSoundObjectId id, const std::string& name)
{
    // Neither value can name an object: 0 is a ZSoundObject without an identifier, and
    // kInvalidSoundObject stands for no object or for every object.
    if (!mSoundEngine || id == 0 || id == kInvalidSoundObject)
        return SoundResult::InvalidId;
    // Registering an identifier again replaces its name and still succeeds.
    mGameObjects[id] = name;
    return SoundResult::Success;
}

ZSoundResult ZSilentSoundKit::UnregisterGameObject(ZSoundObjectId id)
{
    if (!mGameObjects.erase(id))
        return SoundResult::IdNotFound;
    mPositions.erase(id);
    return SoundResult::Success;
}

ZSoundResult ZSilentSoundKit::SetPosition(ZSoundObjectId id, const ZSoundTransform& transform)
{
    if (!mGameObjects.count(id))
        return SoundResult::IdNotFound;
    mPositions[id] = transform;
    return SoundResult::Success;
}

ZPlayingId ZSilentSoundKit::PostEvent(const std::string& event, ZSoundObjectId id)
{
    // The object is not checked, since an event may be posted on kInvalidSoundObject.
    if (!mSoundEngine || event.empty() || mRefusedEvents.count(event))
        return 0;
    // Playing identifiers start at 1, which leaves 0 free to mean failure. A refused event returns
    // earlier and uses up no number.
    PostedEvent posted{event, id, mNextPlayingId++};
    mEvents.push_back(posted);
    return posted.mPlayingId;
}

ZSoundResult ZSilentSoundKit::SetRTPCValue(const std::string& parameter, float value, ZSoundObjectId id)
{
    if (id != kInvalidSoundObject && !mGameObjects.count(id))
        return SoundResult::IdNotFound;
    if (id == kInvalidSoundObject)
    {
        // A value for every object replaces the values objects had of their own.
        for (auto it = mParameters.begin(); it != mParameters.end();)
            it = it->first.first == parameter ? mParameters.erase(it) : std::next(it);
    }
    // With 0.5 set for object 7 and then 1 for every object, the entry of 7 is gone and it reads
    // 1. A later value for 7 takes precedence again, for 7 alone.
    mParameters[{parameter, id}] = value;
    return SoundResult::Success;
}

bool ZSilentSoundKit::GetParameter(const std::string& parameter, ZSoundObjectId id, float& value) const
{
    auto found = mParameters.find({parameter, id});
    // The object's own entry is tried first, then the shared one. When neither exists, value is
    // left untouched.
    if (found == mParameters.end())
        found = mParameters.find({parameter, kInvalidSoundObject});
    if (found == mParameters.end())
        return false;
    value = found->second;
    return true;
}

ZSoundResult ZSilentSoundKit::SetState(const std::string& group, const std::string& state)
{
    mStates[group] = state;
    return SoundResult::Success;
}

ZSoundResult ZSilentSoundKit::SetSwitch(const std::string& group, const std::string& value, ZSoundObjectId id)
{
    if (!mGameObjects.count(id))
        return SoundResult::IdNotFound;
    mSwitches[{group, id}] = value;
    return SoundResult::Success;
}

void ZSilentSoundKit::StopAll(ZSoundObjectId id)
{
    // Only the request is recorded; mEvents keeps the events already posted.
    mStops.push_back(id);
}
