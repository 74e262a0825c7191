// ZLayoutNode: a plain container whose position, anchor and size switch between points and shares of
// a reference size per axis, so a node can take half its parent's width and keep a fixed height.
// Position and size shares are of the parent's size in points, anchor shares of the node's own size.
#pragma once

#include "scene/ZNode2D.h"

class ZLayoutNode : public ZNode2D
{
public:
    ZLayoutNode() = default;
    ZMetaData* GetMetaData() const override;

    bool IsAnchorPercent() const override { return mAnchorXPercent || mAnchorYPercent; }
    bool IsPositionPercent() const override { return mPositionXPercent || mPositionYPercent; }
    bool IsSizePercent() const override { return mSizeWidthPercent || mSizeHeightPercent; }
    // Both axes at once; unlike a plain node, the stored anchor is not converted.
    void SetIsAnchorPercent(bool percent) override;
    void SetIsPositionPercent(bool percent) override;
    void SetIsSizePercent(bool percent) override;
    vec3 GetPositionInPoints() const override;
    vec2 GetAnchorInPoints() const override;
    vec2 GetSizeInPoints() const override;

    bool GetPositionXPercent() const { return mPositionXPercent; }
    void SetPositionXPercent(bool percent) { SetFlag(mPositionXPercent, percent); }
    bool GetPositionYPercent() const { return mPositionYPercent; }
    void SetPositionYPercent(bool percent) { SetFlag(mPositionYPercent, percent); }
    bool GetAnchorXPercent() const { return mAnchorXPercent; }
    void SetAnchorXPercent(bool percent) { SetFlag(mAnchorXPercent, percent); }
    bool GetAnchorYPercent() const { return mAnchorYPercent; }
    void SetAnchorYPercent(bool percent) { SetFlag(mAnchorYPercent, percent); }
    bool IsSizeWidthPercent() const { return mSizeWidthPercent; }
    void SetSizeWidthPercent(bool percent) { SetFlag(mSizeWidthPercent, percent); }
    bool IsSizeHeightPercent() const { return mSizeHeightPercent; }
    void SetSizeHeightPercent(bool percent) { SetFlag(mSizeHeightPercent, percent); }

    static void Reflect(ZMetaData& meta);

protected:
    void ClearAxisFlags();

private:
    void SetFlag(bool& flag, bool percent);

    bool mPositionXPercent = false;
    bool mPositionYPercent = false;
    bool mAnchorXPercent = false;
    bool mAnchorYPercent = false;
    bool mSizeWidthPercent = false;
    bool mSizeHeightPercent = false;
};
