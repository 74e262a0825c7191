// "slide.zan" for the animator tests: the root's "Position" from (0, 10) at 0 s to (10, 10) at 1 s.
#pragma once

#include "animation/ZAnimationChannel.h"
#include "animation/ZAnimationDescriptor.h"
#include "core/ObjectJson.h"

#include <string>

namespace ztest
{
inline std::string SlideAnimationFile()
{
    ptr<ZAnimationDescriptor> descriptor(new ZAnimationDescriptor());
    descriptor->SetName("slide");
    descriptor->SetDuration(1.0f);
    ptr<ZAnimationLayer> layer(new ZAnimationLayer());
    ptr<ZAnimationChannelBase> channel = ZAnimationChannelBase::Create("Position", GetMetaData<vec3>());
    channel->SetKeyValue(channel->CreateKey(0.0f), Any(vec3(0, 10, 0)));
    channel->SetKeyValue(channel->CreateKey(1.0f), Any(vec3(10, 10, 0)));
    layer->AddChannel(channel.get());
    descriptor->AddLayer(layer.get());
    return SerializeToJson(Any(descriptor.get()));
}
} // namespace ztest
