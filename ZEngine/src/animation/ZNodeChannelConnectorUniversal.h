// ZNodeChannelConnectorUniversal: a connector that reaches its property only through the property's
// reflected getter and setter, so every property marked "CanBeAnimated" animates without code of its
// own. It evaluates into a buffer of the property's type that it keeps from call to call. The target
// object (the node or a component) is borrowed: the connector lives in a layer instance bound to the
// target's node and must not outlive it.
#pragma once

#include "animation/ZNodeChannelConnectorBase.h"
#include "core/Any.h"

class ZFunction;
class ZNode2D;

class ZNodeChannelConnectorUniversal : public ZNodeChannelConnectorBase
{
public:
    ZNodeChannelConnectorUniversal(const Any& target, ZAnimationChannelBase* channel, ZFunction* getter,
                                   ZFunction* setter);

    void Apply(float t) override;
    void SetValue(void* value) override;
    void GetValue(void* value) override;

    // False when the pairing cannot work: no value buffer for the property's type, or a channel of
    // another value type than the property's.
    bool IsUsable() const;
    const Any& GetTarget() const { return mTarget; }

    // The node's connector for the channel: its own animatable properties first, then each component's
    // ("Component.Property"; a later component of one name wins). Null when nothing matches or the
    // channel's type differs from the property's. Installed as the node's connector factory.
    static ZNodeChannelConnectorBase* CreateFor(ZNode2D* node, ZAnimationChannelBase* channel);

private:
    void* Buffer() const;

    Any mTarget;
    Any mValue;
    Any mArgument;
    void* mSetterObject = nullptr;
    ZMetaData* mValueType = nullptr;
    ZFunction* mGetter;
    ZFunction* mSetter;
};
