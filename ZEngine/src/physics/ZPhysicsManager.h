// ZPhysicsManager: owner of the one physics world, created on first use.
#pragma once

#include "physics/ZPhysicsWorld.h"

class ZPhysicsManager
{
public:
    static ZPhysicsManager* Instance();
    ZPhysicsWorld* GetWorld() { return mWorld.get(); }

private:
    ZPhysicsManager() : mWorld(new ZPhysicsWorld()) {}
    ptr<ZPhysicsWorld> mWorld;
};
