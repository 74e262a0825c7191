#include "platform/ZPlatform.h"

#include "core/ZApplication.h"

ZPlatform* gPlatform = nullptr;

void ZPlatform::StepFrame()
{
    if (!gApplication)
        return;
    float dt = 0.0f;
    gApplication->Update(dt);
    gApplication->Render();
}
