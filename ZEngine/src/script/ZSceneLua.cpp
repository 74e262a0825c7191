/*
 * Binds a small set of scene queries for scripts, with GetRoot and GetView leading on to the
 * scene's root and view; static initialization fills the type operations first, then hands over
 * the registration function.
 */
#include "script/ZSceneLua.h"

#include "scene/ZNode2D.h"
#include "scene/ZScene.h"
#include "script/ZLuaBindType.h"
#include "script/ZLuaClass.h"
#include "script/ZLuaTypeOperations.h"
#include "widgets/ZSceneView.h"

namespace
{
const bool sSceneOperations = [] {
    ZLuaFillObjectOperations<ZScene>(GetMetaData<ZScene>()->GetTypeOperations());
    return true;
}();
const bool sBound = ZLuaBindType<ZScene>(&RegisterSceneLua);
} // namespace

void RegisterSceneLua(ZLuaState* state)
{
    if (!state)
        return;
    // No constructor is bound, so this chain gives scripts no way to create a scene.
    ZLuaClass<ZScene>(state->GetLuaState(), "ZScene")
        .Method("IsEditorMode", &ZScene::IsEditorMode)
        .Method("IsPaused", &ZScene::IsPaused)
        .Method("IsPausedUI", &ZScene::IsPausedUI)
        .Method("GetRoot", &ZScene::GetRoot)
        .Method("GetView", &ZScene::GetView);
}
