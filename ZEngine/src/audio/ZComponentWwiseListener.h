// The sound listener on a camera node: every update it moves the sound engine's listener to the
// camera's world position (x mirrored), facing (0, 0, -1). On any other kind of node it does nothing.
#pragma once

#include "scene/ZComponent.h"

class ZCameraNode;

class ZComponentWwiseListener : public ZComponent
{
public:
    ZComponentWwiseListener();

    ZMetaData* GetMetaData() const override;
    void OnAdd() override;
    void OnUpdate(float dt) override;

    ZCameraNode* GetCamera() const { return mCamera; }

    static void Reflect(ZMetaData& meta);

private:
    // Taken once, when the component is added.
    ZCameraNode* mCamera = nullptr;
};
