#include "animation/ik/ZCMNode.h"

#include "core/RegisterType.h"
#include "core/ZBoxedHolder.h"

ZCMNode::ZCMNode()
{
    SetName("ZCMNode");
}

ZCMNode::~ZCMNode()
{
    // Lent, not counted: a reference taken and dropped here would destroy the node a second time.
    mOnDestroy.Emit(MakeHolder(this));
    mOnDestroy.Clear();
}

ZMetaData* ZCMNode::GetMetaData() const
{
    return ::GetMetaData<ZCMNode>();
}

void ZCMNode::Reflect(ZMetaData& meta)
{
    meta.AddBase<ZNode2D, ZCMNode>().AddConstructor<ZCMNode>();
}
