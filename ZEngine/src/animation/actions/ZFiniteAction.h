// ZFiniteAction: an action with a duration. Its step turns elapsed time into progress t from 0 to 1
// and hands it to Update, so a concrete action only says what t means for its node; the last step
// applies t = 1 exactly and stops the action, keeping how far it went past the end as its overshoot.
#pragma once

#include "scene/ZAction.h"

class ZFiniteAction : public ZAction
{
public:
    // The shortest duration; every duration at or below it (0 and negative ones too) becomes it.
    static constexpr float kMinDuration = 1e-6f;

    explicit ZFiniteAction(float duration);
    ZMetaData* GetMetaData() const override;

    void StartWithTarget(ZNode2D* target) override;
    void Stop() override;
    void Step(float dt) override;

    virtual float GetDuration() const { return mDuration; }
    virtual float GetOvershoot() const { return mOvershoot; }

    static float UsableDuration(float duration) { return duration > kMinDuration ? duration : kMinDuration; }

protected:
    float mDuration;
    float mElapsed = 0.0f;
    float mOvershoot = 0.0f;
};
