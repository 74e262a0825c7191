#include "widgets/ZSceneView.h"

#include "core/RegisterType.h"

namespace
{
const bool sSceneViewRegistered = [] {
    RegisterType<ZSceneView>("ZSceneView", &ZSceneView::Reflect);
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
