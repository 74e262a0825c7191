// ZComponentRope ("Rope"): turns a Bezier curve node into a hanging rope: one particle per curve
// point, a spring between each pair of neighbours, the rope's mass shared equally. While the scene
// plays the body is in the physics world and the curve's points follow the particles; otherwise the
// particles follow the curve, so editing the curve reshapes the rope. Nothing in the rope is fixed:
// a point-body ball joint on the same node holds it up.
#pragma once

#include "scene/ZComponent.h"

class ZBezierCurve;
class ZBody;
class ZPhysicsWorld;

class ZComponentRope : public ZComponent
{
public:
    ZComponentRope();
    ~ZComponentRope() override = default;
    ZMetaData* GetMetaData() const override;

    void OnStart() override;
    void OnStop() override;
    void OnAdd() override;
    void OnUpdate(float dt) override;

    ZBody* GetBody() const { return mBody.get(); }
    // From the curve's points as they are now; without a curve the body keeps what it holds.
    void Rebuild();

    float GetMass() const { return mMass; }
    // Shared by the particles at once. At or below 1e-4 the rope is massless and does not move.
    void SetMass(float mass);
    float GetStiffness() const { return mStiffness; }
    // Every segment spring takes it at once.
    void SetStiffness(float stiffness);

    static void Reflect(ZMetaData& meta);

private:
    ptr<ZBody> mBody;
    ZPhysicsWorld* mWorld = nullptr;
    float mStiffness = 0.05f;
    float mMass = 1.0f;
    // The owner, when it is a curve.
    ZBezierCurve* mCurve = nullptr;
};
