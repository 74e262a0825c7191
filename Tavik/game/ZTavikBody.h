// ZTavikBody: the creature's soft body. A ring of particles held by springs and shape matching, with
// rings of light hair particles tied radially outside it. Centre, rotation and velocities come from
// the ring alone, so the hair waves without moving the creature's measured state. The creature
// component builds it, puts it into the world and drives it through the body's two hooks.
#pragma once

#include "physics/ZBody.h"

#include <functional>
#include <vector>

class ZTavikBody : public ZBody
{
public:
    ZTavikBody() = default;
    ZMetaData* GetMetaData() const override;

    // Discards every particle and spring and builds the ring and its hair around the centre.
    void Build(const vec2& centre);
    // Appends one hair ring at mRadius + offset, tied radially to the ring inside it.
    void AddHairRing(float offset);

    void OnEntityRemoving(ZPhysicsWorldEntity* entity) override;
    void UpdateState() override;
    void DrawDebug() override;
    // Mean position of the ring particles.
    vec2 GetCentroid() const override;
    // The rotation the last state update measured, in (-pi, pi] (the same angle as the full turn).
    float GetShapeAngle() const override;
    void CaptureRestShape() override;

    // Every particle keeps (1 - factor) of its velocity.
    void ReduceSpeed(float factor);

    // The full turn in counter-clockwise radians, kept in double so that hours of rolling do not eat
    // the small change of one sub-step; mRotation carries the same value as a float.
    double GetTotalRotation() const { return mTotalRotation; }

    static void Reflect(ZMetaData& meta);

    float mRadius = 0.8f;
    int mRingCount = 45;
    int mHairRingCount = 2;
    float mHairLength = 0.32f;
    float mRingParticleMass = 0.5f;
    float mHairParticleMass = 0.01f;
    float mRingSpringStiffness = 0.7f;
    float mHairSpringStiffness = 0.7f;
    float mShapeStiffness = 0.0016f;
    // Borrowed from the body's particle list: the ring in ring order, then each hair ring.
    std::vector<ZParticle*> mRingParticles;
    std::vector<std::vector<ZParticle*>> mHairRings;
    std::function<void(ZPhysicsWorldEntity*)> mOnEntityRemoving;

private:
    // A ring whose centre is no longer finite is put back in its rest shape at the last centre
    // (said once, as a warning), so nothing that is not a number spreads through the world.
    void RestoreShape();

    double mTotalRotation = 0.0;
    bool mReportedNotFinite = false;
    // mRotation as this body last wrote it: a different value means someone turned the body.
    float mWrittenRotation = 0.0f;
};
