// ZTintTo: blends its node's colour, alpha (the opacity) included, to a colour; each weighted colour
// and their sum are kept within 0..1 per channel.
#pragma once

#include "animation/actions/ZFiniteAction.h"
#include "math/ZColor.h"

class ZTintTo : public ZFiniteAction
{
public:
    explicit ZTintTo(float duration = 0.0f, const ZColor& color = ZColor());
    ZMetaData* GetMetaData() const override;

    void StartWithTarget(ZNode2D* target) override;
    void Update(float t) override;

private:
    ZColor mStartColor;
    ZColor mEndColor;
};
