/*
 * Links a channel to a reflected property found by name. CreateFor, installed as the scene's
 * connector hook during static initialisation, searches the node and its components; the
 * constructor then prepares one value buffer, a box around it and the object the setter works on.
 * Apply reuses these on each call: the channel evaluates into the buffer and the setter receives
 * it. The target is borrowed, so each read or write asks TargetAttached first.
 */
#include "animation/ZNodeChannelConnectorUniversal.h"

#include "core/ZBoxedHolder.h"
#include "core/ZFunction.h"
#include "core/ZMetaProperty.h"
#include "scene/ZComponent.h"
#include "scene/ZComponentSet.h"
#include "scene/ZNode2D.h"
#include "scene/ZSceneHooks.h"

namespace
{
const bool sHooked = [] {
    gCreateChannelConnectorHook = &ZNodeChannelConnectorUniversal::CreateFor;
    return true;
}();

Any BorrowedObject(ZObject* object)
{
    // GetMetaData is virtual, so the box carries the object's own class and not just ZObject.
    return Any(new ZBoxedHolder(object->GetMetaData(), object));
}

// A value of `type` from its registered default constructor, or its metadata's own instance.
Any NewBuffer(ZMetaData* type)
{
    return type ? type->CreateInstance() : Any();
}
} // namespace

ZNodeChannelConnectorUniversal::ZNodeChannelConnectorUniversal(const Any& target, ZAnimationChannelBase* channel,
                                                               ZFunction* getter, ZFunction* setter)
    : ZNodeChannelConnectorBase(channel)
    , mGetter(getter)
    , mSetter(setter)
{
    // Wrapped again in a holder of the connector's own, so it does not depend on the box the
    // caller passed in.
    if (ZBoxedValue* box = target.GetBox())
        mTarget = Any(new ZBoxedHolder(box->GetType(), box->CastTo(box->GetType())));
    // The getter's result type decides; the channel's type stands in when there is no getter or it
    // reports none.
    mValueType = getter ? getter->GetResultType() : nullptr;
    if (!mValueType && channel)
        mValueType = channel->GetValueType();
    mValue = NewBuffer(mValueType);
    // Made once: Apply hands the buffer to the setter through this non-owning box on every call.
    if (void* buffer = Buffer())
        mArgument = Any(new ZBoxedHolder(mValueType, buffer));
    // The setter may be declared in a base class of the target, so the pointer is cast to that
    // class once, here. It stays null without a setter, and Apply then does nothing.
    if (ZBoxedValue* box = mTarget.GetBox())
        mSetterObject = mSetter ? box->CastTo(mSetter->GetOwnerType()) : nullptr;
}

void* ZNodeChannelConnectorUniversal::Buffer() const
{
    ZBoxedValue* box = mValue.GetBox();
    return box ? box->CastTo(mValueType) : nullptr;
}

bool ZNodeChannelConnectorUniversal::IsUsable() const
{
    if (!mChannel || !Buffer())
        return false;
    // The types must be identical, as nothing here converts: an int channel cannot drive a float
    // property.
    return mChannel->GetValueType() == mValueType;
}

void ZNodeChannelConnectorUniversal::Apply(float t)
{
    // Without keys there is no value to write, and the property keeps the one it has.
    if (!mChannel || mChannel->GetKeysCount() == 0)
        return;
    if (!mArgument.HasBox() || !mSetterObject || !TargetAttached())
        return;
    // Writes into the storage that mArgument points at, so the setter call below sees the new
    // value without a new box.
    mChannel->Evaluate(static_cast<ZBoxedHolder*>(mArgument.GetBox())->GetObject(), t);
    mSetter->CallMember(mSetterObject, &mArgument, 1);
}

void ZNodeChannelConnectorUniversal::SetValue(void* value)
{
    ZBoxedValue* target = mTarget.GetBox();
    if (!mSetter || !target || !value || !TargetAttached())
        return;
    void* object = target->CastTo(mSetter->GetOwnerType());
    if (!object)
        return;
    // Borrows the caller's storage for the call; its type is not checked and must be mValueType.
    const Any argument(new ZBoxedHolder(mValueType, value));
    mSetter->CallMember(object, &argument, 1);
}

void ZNodeChannelConnectorUniversal::GetValue(void* value)
{
    ZBoxedValue* target = mTarget.GetBox();
    if (!mGetter || !target || !value || !TargetAttached())
        return;
    void* object = target->CastTo(mGetter->GetOwnerType());
    if (!object)
        return;
    Any result = mGetter->CallMemberNoArgs(object);
    // The box points at the caller's storage, which must already hold a value of mValueType.
    Any destination(new ZBoxedHolder(mValueType, value));
    destination = result;
}

ZNodeChannelConnectorBase* ZNodeChannelConnectorUniversal::CreateFor(ZNode2D* node, ZAnimationChannelBase* channel)
{
    if (!node || !channel)
        return nullptr;
    const std::string name = channel->GetName();
    ZObject* target = nullptr;
    ZComponent* component = nullptr;
    ZMetaProperty* chosen = nullptr;
    for (ZMetaProperty* property : node->GetMetaData()->GetPropertiesWithAttribute("CanBeAnimated"))
    {
        if (property->GetName() == name)
        {
            target = node;
            chosen = property;
            break;
        }
    }
    // Component properties match with the component's name in front: "Sprite.Alpha" means Alpha on
    // the component Sprite. The break leaves only the inner loop, so if several components match,
    // the last one is used.
    for (ZComponent* candidate : node->GetComponentSet()->GetAll())
    {
        const std::string prefix = candidate->GetName() + ".";
        for (ZMetaProperty* property : candidate->GetMetaData()->GetPropertiesWithAttribute("CanBeAnimated"))
        {
            if (prefix + property->GetName() == name)
            {
                target = candidate;
                component = candidate;
                chosen = property;
                break;
            }
        }
    }
    if (!chosen)
        return nullptr;
    auto* connector =
        new ZNodeChannelConnectorUniversal(BorrowedObject(target), channel, chosen->GetGetter(), chosen->GetSetter());
    // A property type without a default value (wide strings), or a channel of another type than the
    // property's, would evaluate into the wrong buffer: such a pairing gets no connector.
    if (!connector->IsUsable())
    {
        // Nobody else holds the new connector, so it is freed when this ptr goes out of scope.
        ptr<ZNodeChannelConnectorBase> discard(connector);
        return nullptr;
    }
    if (component)
        connector->mComponent = component;
    return connector;
}
