// ZAnimationLayerInstance: one layer bound to one node inside a playing animation, with one connector
// slot per channel of the layer (empty where the node has no animatable member of the channel's name).
// It takes over the layer's channel-added callback, so channels added to the layer later reach its
// node, and gives the callback up when it goes. A node below the animation's root is held counted, so
// a node taken out of the tree and dropped while the animation stays bound is still there to be written
// (it is no longer drawn) instead of freed; the root itself is borrowed, since it owns the animation
// through its animator.
#pragma once

#include "animation/ZAnimationLayer.h"
#include "animation/ZNodeChannelConnectorBase.h"
#include "core/ZObject.h"
#include "scene/ZNode2D.h"

#include <vector>

class ZAnimationLayerInstance : public ZObject
{
public:
    ZAnimationLayerInstance(ZNode2D* node, ZAnimationLayer* layer, bool holdNode = false);
    ~ZAnimationLayerInstance() override;

    ZAnimationLayer* GetLayer() const { return mLayer.get(); }
    ZNode2D* GetNode() const { return mNode; }
    std::vector<ptr<ZNodeChannelConnectorBase>>& GetConnectors() { return mConnectors; }

    // Appends the node's connector for the channel, or an empty slot.
    void AddConnectorFor(ZAnimationChannelBase* channel);

private:
    ZNode2D* mNode;
    ptr<ZNode2D> mHeldNode;
    ptr<ZAnimationLayer> mLayer;
    std::vector<ptr<ZNodeChannelConnectorBase>> mConnectors;
};
