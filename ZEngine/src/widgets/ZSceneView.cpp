/*
 * Hooks the scene view into the engine during static initialisation: one initialiser registers the
 * type and its reflection data, the other installs two callbacks. Through these, code holding just
 * a view pointer gets its visible design rectangle and design viewport.
 */
#include "widgets/ZSceneView.h"

#include "core/RegisterType.h"
#include "scene/ZSceneHooks.h"

namespace
{
const bool sSceneViewRegistered = [] {
    RegisterType<ZSceneView>("ZSceneView", &ZSceneView::Reflect);
    return true;
}();

// Canvases fit themselves to the view showing their scene.
const bool sSceneHooksSet = [] {
    gViewVisibleDesignRectHook = [](const ZSceneView* view) { return view->GetVisibleDesignRect(); };
    gViewDesignViewportHook = [](const ZSceneView* view) { return view->GetDesignViewport(); };
    return true;
}();
} // namespace

ZMetaData* ZSceneView::GetMetaData() const
{
    return ::GetMetaData<ZSceneView>();
}

void ZSceneView::Reflect(ZMetaData& meta)
{
    meta.AddBase<ZObject, ZSceneView>().AddConstructor<ZSceneView>();
}
