// ZComponentRigidBody: turns a collider node into a physical body. The body has one particle per
// vertex of the collider's processed polygon, stiff springs along every convex part and soft springs
// between every pair of particles. While the scene plays the body is in the physics world and the node
// follows it; while the world is paused, or for static, sensor and massless bodies, the body follows
// the node. Stopping puts the node back where it was at the start.
#pragma once

#include "core/Any.h"
#include "scene/ZComponent.h"

#include <map>
#include <string>
#include <vector>

class ZBody;
class ZPhysicsWorld;

class ZComponentRigidBody : public ZComponent
{
public:
    ZComponentRigidBody();
    explicit ZComponentRigidBody(bool dynamic);
    ~ZComponentRigidBody() override;
    ZMetaData* GetMetaData() const override;

    bool IsMultipleAllowed() const override { return false; }
    void OnStart() override;
    void OnStop() override;
    void OnReset() override;
    void OnAdd() override;
    void OnUpdate(float dt) override;

    // From the owner's polygon, placed where the owner draws it. An owner that is no collider, or a
    // polygon of fewer than three vertices, leaves the body and the owner as they are. Asked for
    // inside a physics step (from a contact callback, say), both wait for the step's end.
    void RebuildBody();
    // Static or sensor: fixed massless particles; dynamic: free particles and the mass rule.
    void ApplyBodyType();

    ZBody* GetBody() const { return mBody.get(); }
    ZPhysicsWorld* GetWorld() const { return mWorld; }

    float GetElasticity() const;
    void SetElasticity(float value);
    float GetFriction() const;
    void SetFriction(float value);
    float GetMass() const;
    // At or below 1e-4 the body becomes massless.
    void SetMass(float mass);
    bool IsAutoMass() const { return mAutoMass; }
    void SetAutoMass(bool autoMass);
    bool IsFreezedOnStart() const { return mFreezedOnStart; }
    void SetFreezedOnStart(bool freezed) { mFreezedOnStart = freezed; }
    int GetLayer() const;
    void SetLayer(int layer);
    bool IsDynamic() const { return mDynamic; }
    void SetDynamic(bool dynamic);
    bool IsSensor() const { return mSensor; }
    void SetSensor(bool sensor);

    // Editor command: moves the accumulated scale of every rigid-body node under node (node included)
    // into its size, so that bodies are built from true dimensions; the look does not change.
    static void BakeNodeScale(ZNode2D* node);

    static void Reflect(ZMetaData& meta);

    // Given to the body at every rebuild.
    std::vector<int> mTags;

private:
    // Inside a physics step, queues the work for the step's end and answers true.
    bool DeferWhileStepping(void (ZComponentRigidBody::*work)());

    std::map<std::string, Any> mSavedState;
    ZPhysicsWorld* mWorld = nullptr;
    ptr<ZBody> mBody;
    bool mDynamic = false;
    bool mSensor = false;
    bool mAutoMass = true;
    bool mFreezedOnStart = false;
};
