/*
 * Keeps a list of channels in which each entry carries one reference, given back on removal or
 * destruction. Channels arrive through AddChannel, or straight into the reflected field during a
 * read; in the second case nobody has been told of them, so AfterDeserialize has to follow.
 */
#include "animation/ZAnimationLayerBase.h"

#include "core/RegisterType.h"
#include "core/ZLog.h"

#include <algorithm>

ZAnimationLayerBase::~ZAnimationLayerBase()
{
    // The member list is emptied before any reference goes, so code that runs while a channel is
    // destroyed finds no half-released entries.
    std::vector<ZAnimationChannelBase*> channels;
    channels.swap(mChannels);
    for (ZAnimationChannelBase* channel : channels)
        if (channel)
            channel->Dereference();
}

ZMetaData* ZAnimationLayerBase::GetMetaData() const
{
    return ::GetMetaData<ZAnimationLayerBase>();
}

void ZAnimationLayerBase::AddChannel(ZAnimationChannelBase* channel)
{
    if (!channel)
        return;
    channel->Reference();
    mChannels.push_back(channel);
    if (mOnChannelAdded)
        mOnChannelAdded(channel);
}

ZAnimationChannelBase* ZAnimationLayerBase::FindChannel(const std::string& name) const
{
    for (ZAnimationChannelBase* channel : mChannels)
        if (channel && channel->GetName() == name)
            return channel;
    return nullptr;
}

bool ZAnimationLayerBase::RemoveChannel(ZAnimationChannelBase* channel)
{
    const auto found = std::find(mChannels.begin(), mChannels.end(), channel);
    // Only the first matching entry goes: a channel added twice holds two references and needs two
    // calls.
    if (!channel || found == mChannels.end())
        return false;
    mChannels.erase(found);
    channel->Dereference();
    return true;
}

void ZAnimationLayerBase::AfterDeserialize()
{
    const size_t before = mChannels.size();
    std::erase(mChannels, nullptr);
    if (mChannels.size() != before)
        LogError("Deserializer: a layer drops " + std::to_string(before - mChannels.size()) + " empty channel entries");
    if (!mOnChannelAdded)
        return;
    for (ZAnimationChannelBase* channel : mChannels)
        mOnChannelAdded(channel);
}

void ZAnimationLayerBase::SetOnChannelAdded(const void* owner, ChannelAdded callback)
{
    mOnChannelAdded = std::move(callback);
    mOnChannelAddedOwner = owner;
}

void ZAnimationLayerBase::ClearOnChannelAdded(const void* owner)
{
    // Another owner may have replaced the callback since; a late clear from the earlier one must
    // leave it alone.
    if (owner != mOnChannelAddedOwner)
        return;
    mOnChannelAdded = nullptr;
    mOnChannelAddedOwner = nullptr;
}

void ZAnimationLayerBase::Reflect(ZMetaData& meta)
{
    using L = ZAnimationLayerBase;
    meta.AddBase<ZObject, L>()
        .AddConstructor<L>()
        .AddField("mChannels", &L::mChannels, { "Hidden" })
        .AddMethod("AfterDeserialize", &L::AfterDeserialize, { "AfterDeserialize" });
}
