// ZBezierTo: a Bezier move to absolute points (in the coordinates of the node's position); at each start
// the curve is made relative to where the node is, so it ends at the absolute end unless something
// else moves the node meanwhile.
#pragma once

#include "animation/actions/ZBezierBy.h"

class ZBezierTo : public ZBezierBy
{
public:
    explicit ZBezierTo(float duration = 0.0f, const ZBezierActionConfig& config = ZBezierActionConfig());
    ZMetaData* GetMetaData() const override;

    void StartWithTarget(ZNode2D* target) override;

private:
    ZBezierActionConfig mAbsoluteConfig;
};
