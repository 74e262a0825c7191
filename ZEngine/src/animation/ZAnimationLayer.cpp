/*
 * Adds one reflected property, the node path, to the channel list, whose storage and reflection
 * stay in the base class.
 */
#include "animation/ZAnimationLayer.h"

#include "core/RegisterType.h"

ZMetaData* ZAnimationLayer::GetMetaData() const
{
    return ::GetMetaData<ZAnimationLayer>();
}

void ZAnimationLayer::Reflect(ZMetaData& meta)
{
    meta.AddBase<ZAnimationLayerBase, ZAnimationLayer>()
        .AddConstructor<ZAnimationLayer>()
        .AddProperty("NodePath", &ZAnimationLayer::GetNodePath, &ZAnimationLayer::SetNodePath);
}
