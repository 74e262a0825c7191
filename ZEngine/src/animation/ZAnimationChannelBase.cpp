/*
 * Owns the keyframe list of a channel, holding one reference per entry, and builds the typed
 * channel that matches a property's value type. Keys enter through AddKey or a read followed by
 * AfterDeserialize; both paths check the key type, set the back pointer and sort, because typed
 * evaluation walks the list in time order and casts without checking.
 */
#include "animation/ZAnimationChannelBase.h"

#include "animation/ZAnimationChannel.h"
#include "animation/ZAnimationKeyInterface.h"
#include "core/RegisterType.h"
#include "core/ZLog.h"
#include "core/ZObjectVector.h"
#include "math/ZColor.h"
#include "math/vec2.h"
#include "math/vec3.h"

#include <algorithm>
#include <cmath>

ZAnimationChannelBase::~ZAnimationChannelBase()
{
    // The list is emptied first, so anything that runs while a key is released sees a channel
    // without keys instead of dangling pointers.
    std::vector<ZAnimationKeyInterface*> keys;
    keys.swap(mKeys);
    for (ZAnimationKeyInterface* key : keys)
        if (key)
            key->Dereference();
}

ZMetaData* ZAnimationChannelBase::GetMetaData() const
{
    return ::GetMetaData<ZAnimationChannelBase>();
}

void ZAnimationChannelBase::Evaluate(void* /*out*/, float /*t*/) const {}

Any ZAnimationChannelBase::GetValueAt(float /*t*/) const
{
    return Any();
}

int ZAnimationChannelBase::CreateKey(float /*t*/)
{
    return -1;
}

void ZAnimationChannelBase::SetKeyValue(int /*index*/, Any /*value*/) {}

ptr<ZAnimationChannelBase> ZAnimationChannelBase::Create(const std::string& name, ZMetaData* valueType)
{
    ptr<ZAnimationChannelBase> channel;
    if (!valueType)
        return channel;
    // Types are matched by metadata identity, so nothing is converted: a type that merely
    // resembles one of these yields null.
    if (valueType == ::GetMetaData<float>())
        channel = new ZAnimationChannel<float>();
    else if (valueType == ::GetMetaData<vec2>())
        channel = new ZAnimationChannel<vec2>();
    else if (valueType == ::GetMetaData<vec3>())
        channel = new ZAnimationChannel<vec3>();
    else if (valueType == ::GetMetaData<int>())
        channel = new ZAnimationChannel<int>();
    else if (valueType == ::GetMetaData<std::string>())
        channel = new ZAnimationChannel<std::string>();
    else if (valueType == ::GetMetaData<std::wstring>())
        channel = new ZAnimationChannel<std::wstring>();
    else if (valueType == ::GetMetaData<bool>())
        channel = new ZAnimationChannel<bool>();
    else if (valueType == ::GetMetaData<ZColor>())
        channel = new ZAnimationChannel<ZColor>();
    // Set directly and not through SetName, so an empty name is stored too.
    if (channel)
        channel->mName = name;
    return channel;
}

void ZAnimationChannelBase::SetName(const std::string& name)
{
    if (!name.empty())
        mName = name;
}

Any ZAnimationChannelBase::GetKey(int index) const
{
    return MakeObjectValue(mKeys[static_cast<size_t>(index)]);
}

float ZAnimationChannelBase::GetKeyTime(int index) const
{
    if (index < 0 || index >= GetKeysCount())
        return -1.0f;
    return mKeys[static_cast<size_t>(index)]->GetTime();
}

bool ZAnimationChannelBase::AcceptsKey(const ZAnimationKeyInterface* key) const
{
    if (!key)
        return false;
    // The base channel evaluates nothing, so it keeps any key; a typed channel only its own.
    ZMetaData* keyType = GetKeyType();
    return !keyType || key->GetMetaData() == keyType;
}

void ZAnimationChannelBase::AddKey(ZAnimationKeyInterface* key)
{
    if (!AcceptsKey(key))
        return;
    // The order below matters only at the end: the key is appended last and the stable sort then
    // places it behind existing keys of equal time.
    key->SetChannel(this);
    key->Reference();
    mKeys.push_back(key);
    SortKeys();
}

void ZAnimationChannelBase::RemoveKey(int index)
{
    if (index < 0 || index >= GetKeysCount())
        return;
    // The pointer is copied out before the erase, and the reference is dropped last because that
    // may destroy the key. Removal leaves the rest in order, so no sort is needed.
    ZAnimationKeyInterface* key = mKeys[static_cast<size_t>(index)];
    mKeys.erase(mKeys.begin() + index);
    key->Dereference();
}

ZAnimationKeyInterface* ZAnimationChannelBase::FindNearestKey(float t, float maxDistance) const
{
    if (mKeys.empty())
        return nullptr;
    ZAnimationKeyInterface* best = mKeys[0];
    float bestDistance = std::fabs(best->GetTime() - t);
    for (size_t i = 1; i < mKeys.size(); ++i)
    {
        const float distance = std::fabs(mKeys[i]->GetTime() - t);
        // The strict comparison keeps the earlier entry on a tie: with keys at 1 and 3 and t = 2,
        // the key at 1 is found. A maxDistance of 1 still accepts it, while 0.5 gives null.
        if (distance < bestDistance)
        {
            best = mKeys[i];
            bestDistance = distance;
        }
    }
    if (maxDistance >= 0.0f && bestDistance > maxDistance)
        return nullptr;
    return best;
}

// Changing a key's time does not reorder the list, so code that moves a key must call this before
// the channel is evaluated again.
void ZAnimationChannelBase::SortKeys()
{
    std::stable_sort(mKeys.begin(), mKeys.end(), [](const ZAnimationKeyInterface* a, const ZAnimationKeyInterface* b) {
        return a->GetTime() < b->GetTime();
    });
}

void ZAnimationChannelBase::AfterDeserialize()
{
    std::vector<ZAnimationKeyInterface*> kept;
    kept.reserve(mKeys.size());
    for (ZAnimationKeyInterface* key : mKeys)
    {
        if (AcceptsKey(key))
        {
            // The pointer moves over with the reference the list already holds, so the count stays
            // as it is; a dropped key gives that reference back below.
            kept.push_back(key);
            continue;
        }
        LogError("Deserializer: channel '" + mName + "' drops a key of type '" +
                    (key ? key->GetMetaData()->GetTypeName() : std::string("null")) + "'");
        if (key)
            key->Dereference();
    }
    mKeys.swap(kept);
    for (ZAnimationKeyInterface* key : mKeys)
        key->SetChannel(this);
    SortKeys();
}

void ZAnimationChannelBase::Reflect(ZMetaData& meta)
{
    using C = ZAnimationChannelBase;
    // The key list is registered as a plain field, which bypasses AddKey. The AfterDeserialize
    // hook therefore has to restore the type check, the channel pointers and the order.
    meta.AddBase<ZObject, C>()
        .AddConstructor<C>()
        .AddProperty("Name", &C::GetName, &C::SetName)
        .AddField("mKeys", &C::mKeys, { "Hidden" })
        .AddMethod("AfterDeserialize", &C::AfterDeserialize, { "AfterDeserialize" });
}
