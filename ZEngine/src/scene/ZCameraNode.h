// ZCameraNode: a node that carries a camera (its second base). Scenes hold camera nodes that the
// editor and scripts make active; the sound listener follows one. The camera-node properties that
// feed the camera grow here.
#pragma once

#include "scene/ZCamera.h"
#include "scene/ZNode2D.h"

class ZCameraNode : public ZNode2D, public ZCamera
{
public:
    ZCameraNode() = default;
    ZMetaData* GetMetaData() const override;

    static void Reflect(ZMetaData& meta);
};
