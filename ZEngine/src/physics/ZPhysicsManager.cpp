#include "physics/ZPhysicsManager.h"

ZPhysicsManager* ZPhysicsManager::Instance()
{
    static ZPhysicsManager sInstance;
    return &sInstance;
}
