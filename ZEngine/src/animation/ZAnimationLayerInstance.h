// ZAnimationLayerInstance: one layer bound to one node inside a playing animation, with one connector
// slot per channel of the layer (empty where the node has no animatable member of the channel's name).
// It takes over the layer's channel-added callback, so channels added to the layer later reach its
// node, and gives the callback up when it goes.
#pragma once

#include "animation/ZAnimationLayer.h"
#include "animation/ZNodeChannelConnectorBase.h"
#include "core/ZObject.h"

#include <vector>

class ZNode2D;

class ZAnimationLayerInstance : public ZObject
{
public:
    ZAnimationLayerInstance(ZNode2D* node, ZAnimationLayer* layer);
    ~ZAnimationLayerInstance() override;

    ZAnimationLayer* GetLayer() const { return mLayer.get(); }
    ZNode2D* GetNode() const { return mNode; }
    std::vector<ptr<ZNodeChannelConnectorBase>>& GetConnectors() { return mConnectors; }

    // Appends the node's connector for the channel, or an empty slot.
    void AddConnectorFor(ZAnimationChannelBase* channel);

private:
    ZNode2D* mNode;
    ptr<ZAnimationLayer> mLayer;
    std::vector<ptr<ZNodeChannelConnectorBase>> mConnectors;
};
