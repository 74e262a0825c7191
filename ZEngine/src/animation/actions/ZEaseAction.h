// ZEaseAction: runs one finite action through an easing curve. The inner action is never stepped by
// time: it is given the eased progress of this action (with no parameter block, so the custom kind is
// linear and the Elastic kinds use the period 0.3).
#pragma once

#include "animation/actions/ZEase.h"
#include "animation/actions/ZFiniteAction.h"

class ZEaseAction : public ZFiniteAction
{
public:
    ZEaseAction(ZEaseType type = ZEaseType::Linear, ZFiniteAction* inner = nullptr);
    ZMetaData* GetMetaData() const override;

    void StartWithTarget(ZNode2D* target) override;
    void SetTarget(ZNode2D* target) override;
    void Stop() override;
    void Update(float t) override;

private:
    ZEaseType mEaseType;
    ptr<ZFiniteAction> mInnerAction;
};
