/*
 * Resolves a node's size, position and anchor into points when some axes are stored as fractions.
 * Size and position scale with the parent's size, while the anchor scales with the node's own.
 * Sizes resolve upwards through the parents at each call, and the flag setters here ask for a
 * matrix update because the resolved values may change.
 */
#include "scene/ZLayoutNode.h"

#include "core/RegisterType.h"

namespace
{
const bool sLayoutNodeRegistered = [] {
    RegisterType<ZLayoutNode>("ZLayoutNode", &ZLayoutNode::Reflect);
    return true;
}();
} // namespace

ZMetaData* ZLayoutNode::GetMetaData() const
{
    return ::GetMetaData<ZLayoutNode>();
}

void ZLayoutNode::Reflect(ZMetaData& meta)
{
    using L = ZLayoutNode;
    meta.AddBase<ZNode2D, L>()
        .AddConstructor<L>()
        .AddProperty("PositionXPercent", &L::GetPositionXPercent, &L::SetPositionXPercent)
        .AddProperty("PositionYPercent", &L::GetPositionYPercent, &L::SetPositionYPercent)
        .AddProperty("AnchorXPercent", &L::GetAnchorXPercent, &L::SetAnchorXPercent)
        .AddProperty("AnchorYPercent", &L::GetAnchorYPercent, &L::SetAnchorYPercent)
        .AddProperty("SizeWidthPercent", &L::IsSizeWidthPercent, &L::SetSizeWidthPercent)
        .AddProperty("SizeHeightPercent", &L::IsSizeHeightPercent, &L::SetSizeHeightPercent);
}

// The stored number is not converted: 0.5 read as half of the reference size becomes 0.5 points
// once the flag is cleared.
void ZLayoutNode::SetFlag(bool& flag, bool percent)
{
    flag = percent;
    ShouldUpdateMatrix();
}

// Resets the per-axis flags only; the node-wide ones set by the three setters below keep their
// values.
void ZLayoutNode::ClearAxisFlags()
{
    mPositionXPercent = mPositionYPercent = false;
    mAnchorXPercent = mAnchorYPercent = false;
    mSizeWidthPercent = mSizeHeightPercent = false;
    ShouldUpdateMatrix();
}

void ZLayoutNode::SetIsAnchorPercent(bool percent)
{
    mAnchorXPercent = mAnchorYPercent = mIsAnchorPercent = percent;
    ShouldUpdateMatrix();
}

void ZLayoutNode::SetIsPositionPercent(bool percent)
{
    mPositionXPercent = mPositionYPercent = mIsPositionPercent = percent;
    ShouldUpdateMatrix();
}

void ZLayoutNode::SetIsSizePercent(bool percent)
{
    mSizeWidthPercent = mSizeHeightPercent = mIsSizePercent = percent;
    ShouldUpdateMatrix();
}

vec2 ZLayoutNode::GetSizeInPoints() const
{
    if (!IsSizePercent())
        return mSize;
    if (!mParent)
        return vec2(0.0f, 0.0f);
    // The parent may itself be sized by fraction, so this can recurse: 0.5 inside 0.5 of a width
    // of 800 gives 400, then 200.
    const vec2 parent = mParent->GetSizeInPoints();
    return vec2(mSizeWidthPercent ? parent.x * mSize.x : mSize.x, mSizeHeightPercent ? parent.y * mSize.y : mSize.y);
}

vec3 ZLayoutNode::GetPositionInPoints() const
{
    if (!IsPositionPercent())
        return mPosition;
    if (!mParent)
        return vec3(0.0f, 0.0f, mPosition.z);
    const vec2 parent = mParent->GetSizeInPoints();
    // With a parent of 800 by 600 and only x as a fraction, (0.5, 20) becomes (400, 20). Depth is
    // passed through unscaled.
    return vec3(mPositionXPercent ? parent.x * mPosition.x : mPosition.x,
                mPositionYPercent ? parent.y * mPosition.y : mPosition.y, mPosition.z);
}

vec2 ZLayoutNode::GetAnchorInPoints() const
{
    if (!IsAnchorPercent())
        return mAnchor;
    const vec2 size = GetSizeInPoints();
    return vec2(mAnchorXPercent ? size.x * mAnchor.x : mAnchor.x, mAnchorYPercent ? size.y * mAnchor.y : mAnchor.y);
}
