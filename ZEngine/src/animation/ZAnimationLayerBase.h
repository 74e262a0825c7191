// ZAnimationLayerBase: a list of channels. A playing animation that binds the layer to a node hears
// about channels added later (the editor adds them) through one channel-added callback, which belongs
// to the layer instance that set it and is cleared when that instance goes.
#pragma once

#include "animation/ZAnimationChannelBase.h"
#include "core/ZObject.h"

#include <functional>
#include <string>
#include <vector>

class ZAnimationLayerBase : public ZObject
{
public:
    using ChannelAdded = std::function<void(ZAnimationChannelBase*)>;

    ZAnimationLayerBase() = default;
    ~ZAnimationLayerBase() override;
    ZAnimationLayerBase(const ZAnimationLayerBase&) = delete;
    ZAnimationLayerBase& operator=(const ZAnimationLayerBase&) = delete;
    ZMetaData* GetMetaData() const override;

    // Appends the channel with one reference and tells the callback; null is ignored.
    void AddChannel(ZAnimationChannelBase* channel);
    // The first channel of exactly that name, or null.
    ZAnimationChannelBase* FindChannel(const std::string& name) const;
    // Takes the channel out and gives up the layer's reference to it; false when it is not here.
    bool RemoveChannel(ZAnimationChannelBase* channel);
    const std::vector<ZAnimationChannelBase*>& GetChannels() const { return mChannels; }

    // After a read: drops empty entries, then tells the callback of every channel in order.
    void AfterDeserialize();

    // The callback replaces any earlier one; `owner` names who set it, so that only the owner clears it.
    void SetOnChannelAdded(const void* owner, ChannelAdded callback);
    void ClearOnChannelAdded(const void* owner);
    bool HasOnChannelAdded() const { return static_cast<bool>(mOnChannelAdded); }

    static void Reflect(ZMetaData& meta);

protected:
    std::vector<ZAnimationChannelBase*> mChannels;
    ChannelAdded mOnChannelAdded;
    const void* mOnChannelAddedOwner = nullptr;
};
