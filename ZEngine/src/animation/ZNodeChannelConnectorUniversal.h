// ZNodeChannelConnectorUniversal: a connector that reaches its property only through the property's
// reflected getter and setter, so every property marked "CanBeAnimated" animates without code of its
// own. It evaluates into a buffer of the property's type that it keeps from call to call. A node target
// is borrowed: the connector lives in a layer instance bound to that node, which keeps it. A component
// target is held counted and written only while it is attached to a node, so a component removed while
// the animation stays bound is neither freed under the connector nor written after its removal.
#pragma once

#include "animation/ZNodeChannelConnectorBase.h"
#include "core/Any.h"
#include "scene/ZComponent.h"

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
    // False once a component target has left its node.
    bool TargetAttached() const { return !mComponent || mComponent->GetOwner(); }

    Any mTarget;
    ptr<ZComponent> mComponent;
    Any mValue;
    Any mArgument;
    void* mSetterObject = nullptr;
    ZMetaData* mValueType = nullptr;
    ZFunction* mGetter;
    ZFunction* mSetter;
};
