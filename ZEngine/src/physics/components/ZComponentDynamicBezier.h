// ZComponentDynamicBezier ("DynamicBezier"): makes a Bezier mesh wobble. Each driven corner or control
// point gets a particle, tied to every other by a spring that keeps the shape and to a fixed anchor
// at its rest position. The component steps this small system itself every 1/60 s of game time
// while the scene plays (never in the physics world) and writes the particles back into the mesh's
// points. Wind pushes its free particles; scripts kick, damp and rebuild it.
#pragma once

#include "core/ZCountdown.h"
#include "physics/ZParticle.h"
#include "physics/ZTimeCorrectSpring.h"
#include "physics/ZWindInterface.h"
#include "physics/components/ZDynamicBezierParticleParams.h"
#include "scene/ZComponent.h"

#include <vector>

class ZBezierMesh;

class ZComponentDynamicBezier : public ZComponent, public ZWindInterface
{
public:
    struct RestPoint
    {
        vec2 mRest;
        vec2* mPoint = nullptr;
    };
    struct DrivenParticle
    {
        ZParticle mParticle;
        vec2* mPoint = nullptr;
    };

    ZComponentDynamicBezier();
    ~ZComponentDynamicBezier() override = default;
    ZMetaData* GetMetaData() const override;

    void SetEnabled(bool enabled) override;
    // One per node.
    bool IsMultipleAllowed() const override { return false; }
    void OnStart() override;
    void OnStop() override;
    void OnUpdate(float dt) override;
    void OnTransformChanged() override;
    void ApplyWind(ZNode2D* area, const vec2& force) override;

    // The mesh back at rest, particles and springs gone; without a mesh, nothing.
    void Clear();
    // Clear, then particles, anchors and springs anew from the mesh's points as they stand. A name
    // the mesh has no point for is skipped.
    void Refresh();
    // Added to the position of every free particle.
    void ApplyImpulse(const vec2& v);
    // Takes the share k of every free particle's velocity away (1 stops it).
    void ApplyVelocityDamping(float k);

    float GetBodyStiffness() const { return mBodyStiffness; }
    void SetBodyStiffness(float stiffness);
    float GetShapeStiffness() const { return mShapeStiffness; }
    void SetShapeStiffness(float stiffness);
    float GetGlobalInfluence() const { return mGlobalInfluence; }
    void SetGlobalInfluence(float influence);

    ZDynamicBezierParticleParamsVector& GetParticlesParams() { return mParticlesParams; }
    ZBezierMesh* GetMesh() const { return mMesh; }
    const std::vector<RestPoint>& GetRestPoints() const { return mRestPoints; }
    std::vector<DrivenParticle>& GetParticles() { return mParticles; }
    const std::vector<ZParticle>& GetAnchors() const { return mAnchors; }
    const std::vector<ZTimeCorrectSpring>& GetBodySprings() const { return mBodySprings; }
    const std::vector<ZTimeCorrectSpring>& GetShapeSprings() const { return mShapeSprings; }

    static void Reflect(ZMetaData& meta);

    // Which points are driven and which of them are pinned.
    ZDynamicBezierParticleParamsVector mParticlesParams;

private:
    ZBezierMesh* mMesh = nullptr;
    std::vector<RestPoint> mRestPoints;
    // The springs point into these two: they are filled completely before any spring is made.
    std::vector<DrivenParticle> mParticles;
    std::vector<ZParticle> mAnchors;
    std::vector<ZTimeCorrectSpring> mBodySprings;
    std::vector<ZTimeCorrectSpring> mShapeSprings;
    bool mInfluenceActive = false;
    float mBodyStiffness = 0.9f;
    float mShapeStiffness = 0.9f;
    float mGlobalInfluence = 1.0f;
    ZCountdown mTick;
};
