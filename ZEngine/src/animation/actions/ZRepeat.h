// ZRepeat: runs one finite action a number of times, restarting it between runs so that it captures
// fresh start values (a repeated move-by keeps going). One large step can complete several runs.
#pragma once

#include "animation/actions/ZFiniteAction.h"

#include <cstdint>

class ZRepeat : public ZFiniteAction
{
public:
    ZRepeat(uint64_t times = 0, ZFiniteAction* inner = nullptr);
    ZMetaData* GetMetaData() const override;

    void StartWithTarget(ZNode2D* target) override;
    void SetTarget(ZNode2D* target) override;
    void Stop() override;
    // Done once every run has completed.
    bool IsDone() const override;
    void Update(float t) override;

private:
    ptr<ZFiniteAction> mInnerAction;
    uint64_t mTimes;
    // Runs completed since the start.
    uint64_t mTotal = 0;
    // The progress at which the current run ends.
    float mNextDt = 0.0f;
};
