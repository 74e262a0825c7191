// ZAnimationChannelBase: the base of animation channels; a channel is matched to a node or
// component property by its name. The animation subsystem grows the keys and interpolation.
#pragma once

#include "core/ZObject.h"

#include <string>

class ZAnimationChannelBase : public ZObject
{
public:
    ZAnimationChannelBase() = default;
    explicit ZAnimationChannelBase(std::string name) : mName(std::move(name)) {}

    const std::string& GetName() const { return mName; }
    void SetName(const std::string& name) { mName = name; }

protected:
    std::string mName;
};
