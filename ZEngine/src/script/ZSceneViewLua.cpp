/*
 * Lets scripts read a scene view's design resolution scale, on top of what they get from its
 * ZWidget base.
 */
#include "script/ZSceneViewLua.h"

#include "script/ZLuaBindType.h"
#include "script/ZLuaClass.h"
#include "script/ZLuaTypeOperations.h"
#include "widgets/ZSceneView.h"

namespace
{
// One initializer does both jobs, so the statement order guarantees that the operations are filled
// before the binding is handed over.
const bool sSceneViewForScripts = [] {
    ZLuaFillObjectOperations<ZSceneView>(GetMetaData<ZSceneView>()->GetTypeOperations());
    return ZLuaBindType<ZSceneView>(&RegisterSceneViewLua);
}();
} // namespace

void RegisterSceneViewLua(ZLuaState* state)
{
    if (!state)
        return;
    ZLuaClass<ZSceneView>(state->GetLuaState(), "ZSceneView")
        .Bases<ZWidget>()
        .Method("GetDesignResolutionScale", [](const ZSceneView& view) { return view.GetDesignResolutionScale(); });
}
