// ZAnimationEventLayer: a layer kind reserved for timed events; it has a stored form and no behaviour
// of its own, and a descriptor's layer list never holds one.
#pragma once

#include "animation/ZAnimationLayerBase.h"

class ZAnimationEventLayer : public ZAnimationLayerBase
{
public:
    ZAnimationEventLayer() = default;
    ZMetaData* GetMetaData() const override;

    static void Reflect(ZMetaData& meta);
};
