#include "physics/ZPhysicsManager.h"

#include "scene/ZSceneHooks.h"

namespace
{
// Scenes pause the world while they are paused, and draw its debug shapes in the editor.
const bool sSceneHooksSet = [] {
    gPhysicsTimeScaleHook = [](float scale) { ZPhysicsManager::Instance()->GetWorld()->SetTimeScale(scale); };
    gPhysicsDebugDrawHook = [] { ZPhysicsManager::Instance()->GetWorld()->DrawDebug(); };
    return true;
}();
} // namespace

ZPhysicsManager* ZPhysicsManager::Instance()
{
    static ptr<ZPhysicsManager> sInstance(new ZPhysicsManager());
    return sInstance.get();
}
