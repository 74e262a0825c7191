// ZPhysicsManager: owner of the one physics world, created paused on first use and never destroyed.
// Every user reaches the world as ZPhysicsManager::Instance()->GetWorld().
#pragma once

#include "core/ZObject.h"
#include "physics/ZPhysicsWorld.h"

class ZPhysicsManager : public ZObject
{
public:
    static ZPhysicsManager* Instance();
    // Never null.
    ZPhysicsWorld* GetWorld() const { return mWorld.get(); }

private:
    // No bounds; the count 5 is kept but unread (the world runs four sub-steps per step).
    ZPhysicsManager() : mWorld(new ZPhysicsWorld(ZRectF(), 5)) {}
    ptr<ZPhysicsWorld> mWorld;
};
