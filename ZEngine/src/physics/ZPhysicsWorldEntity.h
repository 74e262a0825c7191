// ZPhysicsWorldEntity: the base of what lives in the physics world (bodies and joints). It records
// the world it belongs to and hears when another entity leaves that world.
#pragma once

#include "core/ZObject.h"

class ZPhysicsWorld;

class ZPhysicsWorldEntity : public ZObject
{
public:
    // Null while the entity is in no world.
    ZPhysicsWorld* GetWorld() const { return mWorld; }

    // Told on every other body and joint before the entity leaves the world.
    virtual void OnEntityRemoving(ZPhysicsWorldEntity* entity) { (void)entity; }
    // Told after it left; the pointer is only an identity (the entity may be gone).
    virtual void OnEntityRemoved(ZPhysicsWorldEntity* entity) { (void)entity; }

protected:
    friend class ZPhysicsWorld;
    ZPhysicsWorld* mWorld = nullptr;
};
