// ZComponentBranch ("Branch"): makes a node sway and spring back like a twig. While the scene plays it
// keeps three particles of its own, outside the physics world: a root on the node's anchor point, a tip
// "Length" along the node's up direction and a fixed rest tip where the tip would be undisturbed. An
// angular constraint pulls the tip back, wind pushes it, and every 1/60 s of game time the node turns
// to point from the root to the tip. A branch whose parent carries a branch has a free root (a chain).
// Stopping play puts the node back where play found it.
#pragma once

#include "core/Any.h"
#include "core/ZCountdown.h"
#include "physics/ZAngularConstrait.h"
#include "physics/ZParticle.h"
#include "physics/ZWindInterface.h"
#include "scene/ZComponent.h"

#include <map>
#include <string>

class ZComponentBranch : public ZComponent, public ZWindInterface
{
public:
    ZComponentBranch();
    ~ZComponentBranch() override = default;
    ZMetaData* GetMetaData() const override;

    void OnStart() override;
    void OnStop() override;
    void OnDraw(int pass) override;
    void OnUpdate(float dt) override;
    void ApplyWind(ZNode2D* area, const vec2& force) override;

    // Places the particles from the node as it stands.
    void Rebuild();

    // Degrees clockwise of the node's starting direction at which the tip rests.
    float GetDefaultAngle() const;
    void SetDefaultAngle(float degrees);
    float GetAngleCoeff() const { return mConstraint.mStiffness; }
    void SetAngleCoeff(float coeff);
    float GetLimitCoeff() const { return mConstraint.mLimitStiffness; }
    void SetLimitCoeff(float coeff);
    // Degrees either side of the rest direction beyond which the limit stiffness pulls.
    float GetRange() const;
    void SetRange(float degrees);
    float GetLength() const { return mConstraint.mLengthAB; }
    void SetLength(float length);
    bool GetKeepAngle() const { return mConstraint.mKeepAngle; }
    void SetKeepAngle(bool keep) { mConstraint.mKeepAngle = keep; }
    bool GetUseRange() const { return mConstraint.mUseLimit; }
    void SetUseRange(bool use) { mConstraint.mUseLimit = use; }

    const ZParticle& GetRoot() const { return mRoot; }
    const ZParticle& GetTip() const { return mTip; }
    const ZParticle& GetRestTip() const { return mRestTip; }
    ZParticle& GetTip() { return mTip; }

    static void Reflect(ZMetaData& meta);

private:
    vec2 mTipOffset;
    ZParticle mTip;
    ZParticle mRestTip;
    ZParticle mRoot;
    // Over (rest tip, root, tip); points into the three particles above.
    ZAngularConstrait mConstraint;
    ZCountdown mTick;
    // "Position" and "Rotation" of the owner when play started.
    std::map<std::string, Any> mSavedState;
};
