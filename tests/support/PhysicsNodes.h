// Scene pieces for the physics component tests: quad colliders with rigid bodies under a root, and
// frames played on the shared physics world the way the game scene plays them.
#pragma once

#include "physics/ZColliderQuad.h"
#include "physics/ZPhysicsManager.h"
#include "physics/ZPhysicsWorld.h"
#include "physics/components/ZComponentRigidBody.h"
#include "scene/ZNode2D.h"

#include <string>

namespace physics_nodes
{
inline ZPhysicsWorld* World()
{
    return ZPhysicsManager::Instance()->GetWorld();
}

// A quad of the size at the position (anchor at its top-left corner) attached to parent, with a
// rigid body; the parent holds the node and the node its component.
inline ZColliderQuad* AddCrate(ZNode2D* parent, const std::string& name, const vec2& size, const vec3& position,
                               bool dynamic)
{
    auto* quad = new ZColliderQuad();
    quad->SetName(name);
    parent->AttachChild(quad);
    quad->Setup(size, position);
    quad->AddComponent(new ZComponentRigidBody(dynamic));
    return quad;
}

inline ZComponentRigidBody* RigidBodyOf(ZNode2D* node)
{
    return dynamic_cast<ZComponentRigidBody*>(node->GetComponent("RigidBody"));
}

// Runs the shared world and the node tree for n frames of 1/60 s, then pauses the world again.
inline void Play(ZNode2D* root, int frames)
{
    World()->SetPaused(false);
    for (int i = 0; i < frames; ++i)
    {
        World()->Update(1.0f / 60.0f);
        root->Update(1.0f / 60.0f);
    }
    World()->SetPaused(true);
}
} // namespace physics_nodes
