// Channel connectors: the bridge from an animation channel to one reflected property of a node or
// of one of its components, applied through the property's setter and read through its getter.
#pragma once

#include "scene/ZAnimationChannelBase.h"
#include "core/Any.h"
#include "core/ZFunction.h"
#include "core/ZObject.h"

class ZNodeChannelConnectorBase : public ZObject
{
public:
    explicit ZNodeChannelConnectorBase(ZAnimationChannelBase* channel) : mChannel(channel) {}

    ZAnimationChannelBase* GetChannel() const { return mChannel.get(); }
    virtual Any GetValue() const = 0;
    virtual void SetValue(const Any& value) = 0;

protected:
    ptr<ZAnimationChannelBase> mChannel;
};

class ZNodeChannelConnectorUniversal : public ZNodeChannelConnectorBase
{
public:
    // The target is boxed, so the connector keeps the node or component alive while it exists.
    ZNodeChannelConnectorUniversal(const Any& target, ZAnimationChannelBase* channel, ZFunction* getter,
                                   ZFunction* setter)
        : ZNodeChannelConnectorBase(channel), mTarget(target), mGetter(getter), mSetter(setter)
    {
        ZFunction* accessor = getter ? getter : setter;
        if (accessor && target.GetBox())
            mObject = target.GetBox()->CastTo(accessor->GetOwnerType());
    }

    const Any& GetTarget() const { return mTarget; }

    Any GetValue() const override
    {
        if (!mGetter || !mObject)
            return Any();
        return mGetter->CallMemberNoArgs(mObject);
    }

    void SetValue(const Any& value) override
    {
        if (!mSetter || !mObject)
            return;
        mSetter->CallMember(mObject, &value, 1);
    }

private:
    Any mTarget;
    void* mObject = nullptr;
    ZFunction* mGetter;
    ZFunction* mSetter;
};
