// ZRepeatForever: runs one finite action again and again until it is stopped (by tag, by StopActions or
// with its node); it never reports done. The time a run goes past its end is carried into the next run,
// so nothing is lost between runs. It has no duration, so it cannot be placed inside another action.
#pragma once

#include "animation/actions/ZFiniteAction.h"

class ZRepeatForever : public ZAction
{
public:
    explicit ZRepeatForever(ZFiniteAction* inner = nullptr);
    ZMetaData* GetMetaData() const override;

    void StartWithTarget(ZNode2D* target) override;
    void SetTarget(ZNode2D* target) override;
    void Stop() override;
    bool IsRunning() const override { return mRunning; }
    bool IsDone() const override { return false; }
    void Step(float dt) override;
    void Update(float) override {}

private:
    ptr<ZFiniteAction> mInnerAction;
};
