/*
 * Registers for channels the layer gains later; the constructor makes no connectors for those
 * already in it.
 */
#include "animation/ZAnimationLayerInstance.h"

ZAnimationLayerInstance::ZAnimationLayerInstance(ZNode2D* node, ZAnimationLayer* layer, bool holdNode)
    : mNode(node)
    , mHeldNode(holdNode ? node : nullptr)
    , mLayer(layer)
{
    if (mLayer)
        mLayer->SetOnChannelAdded(this, [this](ZAnimationChannelBase* channel) { AddConnectorFor(channel); });
}

ZAnimationLayerInstance::~ZAnimationLayerInstance()
{
    // The callback captured a bare this, so it must not outlive the instance.
    if (mLayer)
        mLayer->ClearOnChannelAdded(this);
}

void ZAnimationLayerInstance::AddConnectorFor(ZAnimationChannelBase* channel)
{
    mConnectors.emplace_back(mNode ? mNode->CreateChannelConnector(channel) : nullptr);
}
