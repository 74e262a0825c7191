/*
 * Ties the life of a sound object to the time its component spends on a node. OnAdd creates the
 * object, OnUpdate and PostEvent use it, and OnRemove or the destructor deletes it, with a null
 * pointer marking the time in between.
 */
#include "audio/ZComponentWwiseSoundSource.h"

#include "audio/ZAudioManager.h"
#include "audio/ZSoundObject.h"
#include "core/RegisterType.h"
#include "scene/ZNode2D.h"

ZComponentWwiseSoundSource::ZComponentWwiseSoundSource()
{
    SetName("WwiseSoundSource");
}

ZComponentWwiseSoundSource::~ZComponentWwiseSoundSource()
{
    delete mSoundObject;
}

ZMetaData* ZComponentWwiseSoundSource::GetMetaData() const
{
    return ::GetMetaData<ZComponentWwiseSoundSource>();
}

void ZComponentWwiseSoundSource::OnAdd()
{
    ZComponent::OnAdd();
    // A repeated OnAdd without OnRemove would otherwise leak the earlier object and leave it
    // registered with the audio manager.
    delete mSoundObject;
    mSoundObject = new ZSoundObject();
    mManager = ZAudioManager::GetInstance();
}

void ZComponentWwiseSoundSource::OnRemove()
{
    ZComponent::OnRemove();
    delete mSoundObject;
    // Makes later updates and posts do nothing, and keeps the destructor from deleting the object
    // twice.
    mSoundObject = nullptr;
}

void ZComponentWwiseSoundSource::OnUpdate(float)
{
    if (mSoundObject && mOwner)
        mSoundObject->SetPosition(mOwner->GetWorldPosition());
}

bool ZComponentWwiseSoundSource::PostEvent(const std::string& event)
{
    if (!mManager || !mSoundObject)
        return false;
    return mManager->PostEvent(event.c_str(), mSoundObject);
}

void ZComponentWwiseSoundSource::Reflect(ZMetaData& meta)
{
    meta.AddBase<ZComponent, ZComponentWwiseSoundSource>()
        .AddConstructor<ZComponentWwiseSoundSource>();
}

namespace
{
const bool sRegistered = [] {
    RegisterType<ZComponentWwiseSoundSource>("ZComponentWwiseSoundSource", &ZComponentWwiseSoundSource::Reflect);
    return true;
}();
} // namespace
