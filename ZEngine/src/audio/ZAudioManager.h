// The engine's single entry point to sound: starts and stops the sound engine, counts bank uses,
// gives sound objects their game-object identifiers, posts events, sets game parameters, states and
// switches, keeps the two volumes and suspends sound in the background. While it is not active
// (not started, start failed, or disabled) every call returns at once. Main thread only.
#pragma once

#include "core/ZObject.h"

#include <map>
#include <memory>
#include <string>

class ZSoundObject;

class ZAudioManager : public ZObject
{
public:
    // The separate instance of a reflected construction; the sound engine is reached only
    // through GetInstance.
    ZAudioManager() = default;
    ~ZAudioManager() override;

    ZMetaData* GetMetaData() const override;
    static void Reflect(ZMetaData& meta);

    static ZAudioManager* GetInstance();

    virtual bool IsActive() const;
    virtual bool Init(bool enabled, bool communication);
    virtual void Shutdown();
    virtual bool RetainBank(const std::string& name);
    virtual bool ReleaseBank(const std::string& name);
    virtual void RegisterSoundObject(ZSoundObject* object);
    virtual void UnregisterSoundObject(ZSoundObject* object);
    virtual bool PostEvent(const char* event, ZSoundObject* object = nullptr);
    virtual int32_t SetRTPCVal(const std::string& parameter, ZSoundObject* object, float value);
    virtual int32_t SetState(const std::string& group, const std::string& state);
    virtual int32_t SetSwitch(const std::string& group, const std::string& value, ZSoundObject* object = nullptr);
    virtual void StopAll(ZSoundObject* object = nullptr);
    virtual bool IsReady() const;
    virtual void OnLostFocus();
    virtual void OnGotFocus();
    virtual int32_t SetSfxVolume(float volume);
    virtual int32_t SetMusicVolume(float volume);

    // Once per frame, at the end of the application's update.
    void Update();

    float GetSfxVolume() const { return mSfxVolume; }
    float GetMusicVolume() const { return mMusicVolume; }

    bool IsInitialized() const { return mInitialized; }
    // The bank's use count; -1 for a name never retained.
    int32_t GetBankUseCount(const std::string& name) const;

private:
    struct BankReference
    {
        int32_t mCount = 0;
        std::string mName;
        bool Load();
        void Retain();
        void Release();
    };

    void WarnBeforeFocus(const char* format, const std::string& name) const;

    bool mInitialized = false;
    std::map<std::string, std::unique_ptr<BankReference>> mBanks;
    float mSfxVolume = 1.0f;
    float mMusicVolume = 1.0f;
    bool mGotFocus = false;
    bool mEnabled = true;
};

// The object that receives events, switches and stops that name no sound object; exists exactly
// while the manager is initialised.
extern ZSoundObject* gDefaultSoundObject;
