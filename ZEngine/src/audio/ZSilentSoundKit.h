// The sound kit that plays nothing but keeps the state a real kit would: started layers, loaded
// packages and banks, registered game objects, posted events, parameter values, states, switches
// and positions, plus a log of every call in order. Tests and scripts inspect it; the game runs
// silent on it. A file package loads when the file exists.
#pragma once

#include "audio/ZSoundKit.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class ZSilentSoundKit : public ZSoundKit
{
public:
    struct PostedEvent
    {
        std::string mName;
        ZSoundObjectId mObject = 0;
        ZPlayingId mPlayingId = 0;
    };

    ZSoundResult InitMemory() override;
    bool CreateStreamManager() override;
    ZSoundResult InitDevice() override;
    ZSoundResult SetCurrentLanguage(const std::string& language) override;
    ZSoundResult AddBasePath(const std::string& path) override;
    ZSoundResult InitSoundEngine() override;
    ZSoundResult InitMusicEngine() override;
    ZSoundResult InitCommunication(const std::string& networkName) override;
    ZSoundResult LoadFilePackage(const std::string& path) override;
    ZSoundResult SetDefaultListeners(ZSoundObjectId listener) override;

    ZSoundResult UnregisterAllGameObjects() override;
    void TermCommunication() override;
    void TermMusicEngine() override;
    void TermSoundEngine() override;
    ZSoundResult UnloadAllFilePackages() override;
    void TermDevice() override;
    bool HasStreamManager() const override { return mStreamManager; }
    void DestroyStreamManager() override;
    void TermMemory() override;

    ZSoundResult RenderAudio() override;
    ZSoundResult Suspend() override;
    ZSoundResult WakeupFromSuspend() override;

    ZSoundResult LoadBank(const std::string& name) override;
    ZSoundResult UnloadBank(const std::string& name) override;

    ZSoundResult RegisterGameObject(ZSoundObjectId id, const std::string& name) override;
    ZSoundResult UnregisterGameObject(ZSoundObjectId id) override;
    ZSoundResult SetPosition(ZSoundObjectId id, const ZSoundTransform& transform) override;

    ZPlayingId PostEvent(const std::string& event, ZSoundObjectId id) override;
    ZSoundResult SetRTPCValue(const std::string& parameter, float value, ZSoundObjectId id) override;
    ZSoundResult SetState(const std::string& group, const std::string& state) override;
    ZSoundResult SetSwitch(const std::string& group, const std::string& value, ZSoundObjectId id) override;
    void StopAll(ZSoundObjectId id) override;

    // What tests may configure: results of single steps, banks that fail to load, refused events.
    std::map<std::string, ZSoundResult> mStepResults;
    std::set<std::string> mFailingBanks;
    std::set<std::string> mRefusedEvents;

    // The kit's state.
    std::vector<std::string> mCalls;
    bool mMemory = false;
    bool mStreamManager = false;
    bool mDevice = false;
    bool mSoundEngine = false;
    bool mMusicEngine = false;
    bool mCommunication = false;
    bool mSuspended = false;
    std::string mLanguage;
    std::vector<std::string> mBasePaths;
    std::vector<std::string> mPackages;
    std::set<std::string> mBanks;
    std::map<ZSoundObjectId, std::string> mGameObjects;
    ZSoundObjectId mDefaultListener = kInvalidSoundObject;
    std::map<ZSoundObjectId, ZSoundTransform> mPositions;
    std::vector<PostedEvent> mEvents;
    std::vector<ZSoundObjectId> mStops;
    // (parameter, object) -> value; kInvalidSoundObject as the object means "every object".
    std::map<std::pair<std::string, ZSoundObjectId>, float> mParameters;
    std::map<std::string, std::string> mStates;
    std::map<std::pair<std::string, ZSoundObjectId>, std::string> mSwitches;
    int32_t mRenderCount = 0;

    // A parameter's value as an object sees it: its own, else the one set for every object.
    bool GetParameter(const std::string& parameter, ZSoundObjectId id, float& value) const;

private:
    ZSoundResult Step(const char* name);

    ZPlayingId mNextPlayingId = 1;
};
