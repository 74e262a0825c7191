/*
 * Feeds the position of one camera to the sound engine: OnAdd looks the camera up, and OnUpdate
 * reads it and passes a freshly built transform to Wwise. Until OnAdd has run, updates send
 * nothing.
 */
#include "audio/ZComponentWwiseListener.h"

#include "audio/Wwise.h"
#include "core/RegisterType.h"
#include "scene/ZCameraNode.h"

namespace
{
const bool sListenerRegistered = [] {
    RegisterType<ZComponentWwiseListener>("ZComponentWwiseListener", &ZComponentWwiseListener::Reflect);
    return true;
}();
} // namespace

ZComponentWwiseListener::ZComponentWwiseListener()
{
    SetName("WwiseListener");
}

ZMetaData* ZComponentWwiseListener::GetMetaData() const
{
    return ::GetMetaData<ZComponentWwiseListener>();
}

void ZComponentWwiseListener::Reflect(ZMetaData& meta)
{
    meta.AddBase<ZComponent, ZComponentWwiseListener>().AddConstructor<ZComponentWwiseListener>();
}

void ZComponentWwiseListener::OnAdd()
{
    ZComponent::OnAdd();
    // Null when the owner is not a ZCameraNode, which OnUpdate takes as its signal to skip.
    mCamera = dynamic_cast<ZCameraNode*>(GetOwner());
}

void ZComponentWwiseListener::OnUpdate(float)
{
    if (!mCamera)
        return;
    const vec3 p = mCamera->GetWorldPosition();
    ZSoundTransform transform;
    transform.mFront = ZSoundVector{ 0.0f, 0.0f, -1.0f };
    transform.mTop = ZSoundVector{ 0.0f, 1.0f, 0.0f };
    // Must mirror x as ZSoundObject::SetPosition does, or listener and emitters would sit in
    // different spaces: (3, 2, 5) becomes (-3, 2, 5).
    transform.mPosition = ZSoundVector{ -p.x, p.y, p.z };
    Wwise::SetListenerPosition(transform);
}
