/*
 * Registers the layer type under its base class with a constructor, so reflection can create one.
 */
#include "animation/ZAnimationEventLayer.h"

#include "core/RegisterType.h"

ZMetaData* ZAnimationEventLayer::GetMetaData() const
{
    return ::GetMetaData<ZAnimationEventLayer>();
}

void ZAnimationEventLayer::Reflect(ZMetaData& meta)
{
    meta.AddBase<ZAnimationLayerBase, ZAnimationEventLayer>().AddConstructor<ZAnimationEventLayer>();
}
