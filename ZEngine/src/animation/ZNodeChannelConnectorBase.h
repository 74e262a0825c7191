// ZNodeChannelConnectorBase: the link from one animation channel to the property it animates on a
// node or on one of the node's components. Apply writes the channel's value at a time into the
// property; SetValue and GetValue move one value of the property's type through the property.
#pragma once

#include "animation/ZAnimationChannelBase.h"
#include "core/ZObject.h"

class ZNodeChannelConnectorBase : public ZObject
{
public:
    explicit ZNodeChannelConnectorBase(ZAnimationChannelBase* channel) : mChannel(channel) {}

    virtual void Apply(float t) = 0;
    // `value` addresses one value of the property's type.
    virtual void SetValue(void* value) = 0;
    virtual void GetValue(void* value) = 0;

    ZAnimationChannelBase* GetChannel() const { return mChannel.get(); }

protected:
    ptr<ZAnimationChannelBase> mChannel;
};
