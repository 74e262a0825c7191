// A sound emitter on a node: owns a ZSoundObject from OnAdd to OnRemove, moves it to the node's
// world position every update (x mirrored by the sound object) and posts sound events on it.
#pragma once

#include "scene/ZComponent.h"

#include <string>

class ZAudioManager;
class ZSoundObject;

class ZComponentWwiseSoundSource : public ZComponent
{
public:
    ZComponentWwiseSoundSource();
    ~ZComponentWwiseSoundSource() override;

    ZMetaData* GetMetaData() const override;
    void OnAdd() override;
    void OnRemove() override;
    void OnUpdate(float dt) override;

    // False, and nothing posted, while the component is not on a node.
    bool PostEvent(const std::string& event);
    ZSoundObject* GetSoundObject() const { return mSoundObject; }

    static void Reflect(ZMetaData& meta);

private:
    ZSoundObject* mSoundObject = nullptr;
    ZAudioManager* mManager = nullptr;
};
