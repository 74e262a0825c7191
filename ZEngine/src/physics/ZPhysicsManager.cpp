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
    // Never destroyed: bodies and components let go of the world from static destructors too (the
    // Lua host closing at exit releases what scripts made). The instance holds a reference of its own.
    static ZPhysicsManager* sInstance = [] {
        auto* made = new ZPhysicsManager();
        made->Reference();
        return made;
    }();
    return sInstance;
}
