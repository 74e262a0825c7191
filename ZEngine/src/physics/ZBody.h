// ZBody: a shape made of particles: the particles, the springs along its outline, further constraints
// and a division into convex parts for collision. Centre, rotation and velocities are derived from the
// particles after every sub-step; moving or turning the body moves its particles. The world applies
// gravity, integrates, lets it sleep, collides it and drives the joints that hold it.
// Rotation is kept in counter-clockwise radians and reported in clockwise degrees; velocities are
// displacements per sub-step.
#pragma once

#include "core/Any.h"
#include "physics/ZPhysicsWorldEntity.h"
#include "math/ZBoundingBox.h"
#include "math/vec2.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class ZConstraint;
class ZContactListener;
class ZParticle;
class ZSpring;

struct ZShapeTarget
{
    int64_t mIndex = 0;
    vec2 mTarget;
};

// What the collision test derives from a convex part's points: the points as it last read them, the
// unit normal of every edge of non-zero length with the part's own extent along it, and the mean
// point. The test compares the points it reads with these bit for bit and rebuilds the rest only when
// one differs, so a part that touches several others in a sub-step is measured once.
struct ZConvexPartCache
{
    struct Axis
    {
        // The edge from point mEdge to the next one.
        size_t mEdge = 0;
        vec2 mNormal;
        float mLow = 0.0f;
        float mHigh = 0.0f;
    };
    std::vector<vec2> mPoints;
    std::vector<Axis> mAxes;
    vec2 mMean;
    bool mValid = false;
};

// A convex loop of particle indexes, in order, with its own box.
struct ZConvexPart
{
    std::vector<int> mIndices;
    ZBoundingBox mBox;
    // Working data of the collision test (never read elsewhere).
    mutable ZConvexPartCache mCache;
};

class ZBody : public ZPhysicsWorldEntity
{
public:
    enum Type : int
    {
        Static = 0,
        Dynamic = 1,
        Sensor = 3,
    };

    ZBody() = default;
    ~ZBody() override;
    ZBody(const ZBody&) = delete;
    ZBody& operator=(const ZBody&) = delete;
    ZMetaData* GetMetaData() const override;
    static void Reflect(ZMetaData& meta);

    virtual void UpdateBounds();
    virtual void UpdateState();
    virtual void DrawDebug();
    virtual vec2 GetCentroid() const;
    virtual float GetShapeAngle() const;
    virtual void CaptureRestShape();
    virtual void UpdateShapeTargets();
    virtual void AddLinearVelocity(const vec2& v);
    virtual void AddAngularVelocity(float w);
    virtual void SubLinearVelocity(const vec2& v);
    virtual void SubAngularVelocity(float w);
    // Gravity, then the apply-forces hook; nothing while frozen.
    virtual void ApplyForces();
    virtual bool GetClosestOutlinePoint(const vec2& p, vec2& out) const;

    // Constraints, outline springs, Verlet, derived state, bounds, post-integrate hook.
    void Integrate(float step);

    const vec2& GetPosition() const { return mPosition; }
    // Clockwise degrees.
    float GetRotation() const;

    // Moves ignore |d|^2 < 1e-6, turns ignore |degrees| < 1e-6.
    // Keeps the velocity; wakes the body.
    void Move(const vec2& d);
    // Drops the velocity; wakes the body.
    void Translate(const vec2& d);
    // Clockwise degrees about the centre; drops the velocity; wakes the body.
    void Rotate(float degrees);
    // Clockwise degrees about the centre, turning both positions of every particle.
    void RotateKeepingVelocity(float degrees);

    // A mass at or below 1e-4 makes the body massless. Every particle ends up with the body's mass;
    // the shares by distance from the centroid only shape the inertia.
    void SetMass(float mass);
    void UpdateInertia();
    // The area of the captured rest shape.
    void SetMassFromArea();

    bool IsPointInside(const vec2& p) const;
    // The nearest point of the outline springs; index 0 and squared distance FLT_MAX without springs.
    vec2 GetClosestEdgePoint(const vec2& p, size_t* index, float* distanceSq) const;

    bool HasTag(int tag) const;
    void AddTag(int tag);
    void RemoveTag(int tag);
    int GetLayer() const { return mLayer; }
    void SetLayer(int layer) { mLayer = layer; }

    // Back to an empty dynamic "Solid" body for rebuilding (kind, layer, tags, mass, friction, owner and
    // listener are kept).
    void Clear();
    // Grows each time the body drops its particles (Clear), so that whoever keeps particle pointers
    // can tell that they are gone.
    uint64_t GetRebuildCount() const { return mRebuildCount; }
    // Deletes the parts and empties the lists.
    static void FreeParts(std::vector<ZParticle*>& particles, std::vector<ZSpring*>& springs,
                          std::vector<ZConstraint*>& constraints);

    std::vector<vec2> mRestOffsets;
    std::vector<vec2> mRestDirections;
    std::vector<ZShapeTarget> mShapeTargets;
    std::vector<ZConvexPart> mConvexParts;
    // Owned.
    std::vector<ZParticle*> mParticles;
    std::vector<ZSpring*> mOutlineSprings;
    std::vector<ZConstraint*> mConstraints;
    std::vector<int> mTags;
    // Indexes the world's type matrix: only 0, 1 and 3.
    int mType = Dynamic;
    int mKind = 0;
    std::string mGroup = "Solid";
    int mLayer = 0;
    float mMeasuredRotation = 0.0f;
    float mRotation = 0.0f;
    vec2 mLinearVelocity;
    // Clockwise radians per sub-step.
    float mAngularVelocity = 0.0f;
    vec2 mPosition;
    float mMass = 0.0f;
    float mInvMass = 0.0f;
    float mInertia = 0.0f;
    float mInvInertia = 0.0f;
    bool mFreezeed = false;
    bool mCanSleep = true;
    bool mDrivenByAnimation = false;
    bool mShapeMatching = false;
    float mShapeMatchingFactor = 0.05f;
    ZBoundingBox mBoundingBox;
    float mRestAngle = 0.0f;
    float mGravityScale = 1.0f;
    std::function<void(ZBody*)> mOnPostIntegrate;
    std::function<void(ZBody*)> mOnApplyForces;
    // Stored for the components; the solver does not use it.
    float mElasticity = 0.0f;
    float mFriction = 0.5f;
    bool mGravityEnabled = true;
    Any mOwner;
    void* mOwnerPointer = nullptr;
    vec2 mSavedCenter;
    float mAccumulatedTurn = 0.0f;
    ZContactListener* mContactListener = nullptr;

private:
    void DeleteParts();
    // Puts the particles back where the last finite state found them, at rest.
    void RestoreLastFiniteState();

    // Positions at the last state update whose centre was finite.
    std::vector<vec2> mLastFinitePositions;
    bool mReportedNotFinite = false;
    uint64_t mRebuildCount = 0;
};
