// ZComponentResizer: keeps its node exactly as large as the node's parent (in points), every frame.
// Removing it leaves the node at its last size.
#pragma once

#include "scene/ZComponent.h"

class ZComponentResizer : public ZComponent
{
public:
    ZComponentResizer();
    ~ZComponentResizer() override = default;
    ZMetaData* GetMetaData() const override;

    void OnUpdate(float dt) override;

    static void Reflect(ZMetaData& meta);
};
