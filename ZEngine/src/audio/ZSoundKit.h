// The sound kit: the low-level sound engine the Wwise wrapper drives. Its operations are the steps of
// start-up and shutdown, banks, game objects, events, game parameters, states, switches, positions,
// suspension and rendering. Results are the kit's result codes (1 success, see Wwise::GetResultText).
#pragma once

#include <cstdint>
#include <string>

using ZSoundResult = int32_t;
using ZSoundObjectId = uint64_t;
using ZPlayingId = uint32_t;

namespace SoundResult
{
constexpr ZSoundResult NotImplemented = 0;
constexpr ZSoundResult Success = 1;
constexpr ZSoundResult Fail = 2;
constexpr ZSoundResult InvalidId = 14;
constexpr ZSoundResult IdNotFound = 15;
constexpr ZSoundResult FileNotFound = 66;
constexpr ZSoundResult BankAlreadyLoaded = 69;
} // namespace SoundResult

// The kit's "no game object": events on it play nowhere, stop-all on it stops everything.
constexpr ZSoundObjectId kInvalidSoundObject = ~ZSoundObjectId(0);

struct ZSoundVector
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// Front orientation, top orientation, position: the order the kit takes them in.
struct ZSoundTransform
{
    ZSoundVector mFront;
    ZSoundVector mTop;
    ZSoundVector mPosition;
};

class ZSoundKit
{
public:
    virtual ~ZSoundKit() = default;

    // Start-up, in the order the wrapper calls them.
    virtual ZSoundResult InitMemory() = 0;
    virtual bool CreateStreamManager() = 0;
    virtual ZSoundResult InitDevice() = 0;
    virtual ZSoundResult SetCurrentLanguage(const std::string& language) = 0;
    virtual ZSoundResult AddBasePath(const std::string& path) = 0;
    virtual ZSoundResult InitSoundEngine() = 0;
    virtual ZSoundResult InitMusicEngine() = 0;
    virtual ZSoundResult InitCommunication(const std::string& networkName) = 0;
    virtual ZSoundResult LoadFilePackage(const std::string& path) = 0;
    virtual ZSoundResult SetDefaultListeners(ZSoundObjectId listener) = 0;

    // Shutdown, in the order the wrapper calls them.
    virtual ZSoundResult UnregisterAllGameObjects() = 0;
    virtual void TermCommunication() = 0;
    virtual void TermMusicEngine() = 0;
    virtual void TermSoundEngine() = 0;
    virtual ZSoundResult UnloadAllFilePackages() = 0;
    virtual void TermDevice() = 0;
    virtual bool HasStreamManager() const = 0;
    virtual void DestroyStreamManager() = 0;
    virtual void TermMemory() = 0;

    virtual ZSoundResult RenderAudio() = 0;
    virtual ZSoundResult Suspend() = 0;
    virtual ZSoundResult WakeupFromSuspend() = 0;

    virtual ZSoundResult LoadBank(const std::string& name) = 0;
    virtual ZSoundResult UnloadBank(const std::string& name) = 0;

    virtual ZSoundResult RegisterGameObject(ZSoundObjectId id, const std::string& name) = 0;
    virtual ZSoundResult UnregisterGameObject(ZSoundObjectId id) = 0;
    virtual ZSoundResult SetPosition(ZSoundObjectId id, const ZSoundTransform& transform) = 0;

    // 0 when the event could not be posted.
    virtual ZPlayingId PostEvent(const std::string& event, ZSoundObjectId id) = 0;
    // kInvalidSoundObject sets the parameter for every game object.
    virtual ZSoundResult SetRTPCValue(const std::string& parameter, float value, ZSoundObjectId id) = 0;
    virtual ZSoundResult SetState(const std::string& group, const std::string& state) = 0;
    virtual ZSoundResult SetSwitch(const std::string& group, const std::string& value, ZSoundObjectId id) = 0;
    virtual void StopAll(ZSoundObjectId id) = 0;
};
