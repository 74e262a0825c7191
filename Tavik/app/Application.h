// The game's application: the engine start-up plus the window title, the clear colour, the editor
// configuration and the boot scene (the editor scene, which also hosts play).
#pragma once

#include "application/ZApplication.h"

class Application : public ZApplication
{
public:
    void Init() override;
    void Shutdown() override;
    void OnLostFocus() override;
};
