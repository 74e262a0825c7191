// ZSceneView: the GL view widget that shows a scene. It is what a scene keeps as its view and what
// the screen-space canvases fit themselves to; the editor's viewport derives from it.
#pragma once

#include "widgets/ZGLWidget.h"

class ZSceneView : public ZGLWidget
{
public:
    ZSceneView() = default;
    ZMetaData* GetMetaData() const override;

    static void Reflect(ZMetaData& meta);
};
