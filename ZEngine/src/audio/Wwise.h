// The engine's thin wrapper over the sound kit: start and stop the kit with its file packages,
// banks, game objects, events, game parameters, states, switches, positions and per-frame render.
// Messages go to standard output with printf, most without a line end. Main thread only.
#pragma once

#include "audio/ZSoundKit.h"

#include <string>

namespace Wwise
{
// The listener's game object, registered by Init and made the default listener.
constexpr ZSoundObjectId kListenerId = 10000;

// The kit every call goes to; the silent kit unless another was installed. Null restores it.
ZSoundKit* GetSoundKit();
void SetSoundKit(ZSoundKit* kit);

const char* GetResultText(int32_t result);

bool Init(bool communication);
void Term();
ZSoundResult RenderAudio();
bool LoadBank(const std::string& name);
ZSoundResult UnloadBank(const std::string& name);
ZSoundObjectId RegisterGameObject();
ZSoundResult UnregisterGameObject(ZSoundObjectId id);
ZSoundResult SetPosition(ZSoundObjectId id, const ZSoundTransform& transform);
ZSoundResult SetListenerPosition(const ZSoundTransform& transform);
bool PostEvent(const std::string& event, ZSoundObjectId id);
// Identifier 0 stands for every game object.
ZSoundResult SetRTPCValue(const std::string& parameter, ZSoundObjectId id, float value);
ZSoundResult SetState(const std::string& group, const std::string& state);
ZSoundResult SetSwitch(const std::string& group, const std::string& value, ZSoundObjectId id);
void StopAll(ZSoundObjectId id);
ZSoundResult Suspend();
ZSoundResult WakeupFromSuspend();

// Game objects whose registration the kit accepted and that are not unregistered yet.
int32_t GetRegisteredObjectCount();
} // namespace Wwise
