// ZClippingNode: a layout node under its own type name, made by the editor and scripts as a group of
// clipped content. It visits and draws its subtree like any node and sets up no clipping yet.
#pragma once

#include "scene/ZLayoutNode.h"

class ZClippingNode : public ZLayoutNode
{
public:
    ZClippingNode();
    ZMetaData* GetMetaData() const override;
    void Visit() override { ZLayoutNode::Visit(); }

    static void Reflect(ZMetaData& meta);
};
