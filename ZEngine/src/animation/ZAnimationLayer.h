// ZAnimationLayer: the channels that animate one node, named by its path below the animation's root:
// empty for the root itself, otherwise beginning with "/" (the player appends it to the root's name).
#pragma once

#include "animation/ZAnimationLayerBase.h"

class ZAnimationLayer : public ZAnimationLayerBase
{
public:
    ZAnimationLayer() = default;
    ZMetaData* GetMetaData() const override;

    const std::string& GetNodePath() const { return mNodePath; }
    void SetNodePath(const std::string& path) { mNodePath = path; }

    static void Reflect(ZMetaData& meta);

private:
    std::string mNodePath;
};
