/*
 * Registers the node type by name during static initialisation; construction clears the axis flags
 * and sets a default name, and reflection adds just the base and constructor.
 */
#include "scene/ZClippingNode.h"

#include "core/RegisterType.h"

namespace
{
const bool sClippingNodeRegistered = [] {
    RegisterType<ZClippingNode>("ZClippingNode", &ZClippingNode::Reflect);
    return true;
}();
} // namespace

ZClippingNode::ZClippingNode()
{
    ClearAxisFlags();
    SetName("NewClippingNode");
}

ZMetaData* ZClippingNode::GetMetaData() const
{
    return ::GetMetaData<ZClippingNode>();
}

void ZClippingNode::Reflect(ZMetaData& meta)
{
    meta.AddBase<ZLayoutNode, ZClippingNode>()
        .AddConstructor<ZClippingNode>();
}
