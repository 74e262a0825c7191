// A sound emitter known to the sound engine: registers a game object with the audio manager when
// built and unregisters it when destroyed. Not reference counted; whoever creates one deletes it.
#pragma once

#include "audio/ZSoundKit.h"
#include "math/vec3.h"

class ZSoundObject
{
public:
    ZSoundObject();
    virtual ~ZSoundObject();

    ZSoundObject(const ZSoundObject&) = delete;
    ZSoundObject& operator=(const ZSoundObject&) = delete;

    // Sends the position with x mirrored. Nothing is sent while the object has no identifier.
    void SetPosition(const vec3& position);

    // 0 while the object is not registered with an active manager.
    ZSoundObjectId GetId() const { return mId; }
    void SetId(ZSoundObjectId id) { mId = id; }
    const ZSoundTransform& GetTransform() const { return mTransform; }

private:
    ZSoundObjectId mId = 0;
    ZSoundTransform mTransform;
};
