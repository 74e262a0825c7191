#include "audio/ZSoundObject.h"

#include "audio/Wwise.h"
#include "audio/ZAudioManager.h"
#include "core/ZObjectHooks.h"

ZSoundObject::ZSoundObject()
{
    ZAudioManager::GetInstance()->RegisterSoundObject(this);
    mTransform.mFront = {0.0f, 0.0f, 1.0f};
    mTransform.mTop = {0.0f, 1.0f, 0.0f};
}

ZSoundObject::~ZSoundObject()
{
    ZAudioManager::GetInstance()->UnregisterSoundObject(this);
    // Scripts may still hold this object (through its sound source); they now see it destroyed.
    if (gPlainObjectDestroyedHook)
        gPlainObjectDestroyedHook(this);
}

void ZSoundObject::SetPosition(const vec3& position)
{
    mTransform.mPosition = {-position.x, position.y, position.z};
    if (mId != 0)
        Wwise::SetPosition(mId, mTransform);
}
