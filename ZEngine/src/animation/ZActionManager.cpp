#include "animation/ZActionManager.h"

ZActionManager* ZActionManager::Instance()
{
    static ZActionManager sInstance;
    return &sInstance;
}

void ZActionManager::Update(float /*dt*/) {}
