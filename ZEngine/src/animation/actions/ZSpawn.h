// ZSpawn: two finite actions side by side on one node, both given the same progress. The shorter one is
// padded with a delay, so both last the spawn's whole duration (the longer of the two). Longer lists
// are nested pairs (Make).
#pragma once

#include "animation/actions/ZFiniteAction.h"

#include <vector>

class ZSpawn : public ZFiniteAction
{
public:
    ZSpawn(ZFiniteAction* first = nullptr, ZFiniteAction* second = nullptr);
    ZMetaData* GetMetaData() const override;

    // The actions side by side as nested pairs; null for none or a missing one.
    static ZFiniteAction* Make(const std::vector<ZFiniteAction*>& actions);

    void StartWithTarget(ZNode2D* target) override;
    void SetTarget(ZNode2D* target) override;
    void Stop() override;
    void Update(float t) override;

private:
    ptr<ZFiniteAction> mActions[2];
};
