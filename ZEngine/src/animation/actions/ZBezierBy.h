// ZBezierBy: moves its node along a cubic Bezier curve that starts where the node is; the points of
// the configuration are relative to that start. Movement made by others while it runs stays in effect
// (the curve is added to it), so two Bezier actions on one node add up.
// ZBezierActionConfig: the curve's two control points and its end, a plain value scripts make and fill.
#pragma once

#include "animation/actions/ZFiniteAction.h"
#include "math/vec3.h"

struct ZBezierActionConfig
{
    vec3 Control1Position;
    vec3 Control2Position;
    vec3 EndPosition;
};

class ZBezierBy : public ZFiniteAction
{
public:
    explicit ZBezierBy(float duration = 0.0f, const ZBezierActionConfig& config = ZBezierActionConfig());
    ZMetaData* GetMetaData() const override;

    void StartWithTarget(ZNode2D* target) override;
    void Update(float t) override;

protected:
    ZBezierActionConfig mConfig;
    // Follows outside changes of the node's position.
    vec3 mStartPosition;
    // The position this action set last.
    vec3 mPreviousPosition;
};
