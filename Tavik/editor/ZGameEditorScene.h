// The editor scene: the boot scene of the game, which also hosts play. The editor grows it with its
// interface, tools and the script API; here it is the scene the application makes current.
#pragma once

#include "scene/ZScene.h"

class ZGameEditorScene : public ZScene
{
public:
    ZGameEditorScene();

    bool Initialize() override;
    void Deinitialize() override;
};
