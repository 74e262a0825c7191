#include "platform/ZPlatform.h"

#include "core/ZApplication.h"
#include "core/ZClock.h"
#include "core/ZFrameClock.h"
#include "render/ZRender.h"

ZPlatform* gPlatform = nullptr;

void ZPlatform::StepFrame()
{
    if (!gApplication)
        return;
    const float dt = ZFrameClock::Get().Tick();
    ZClock::GetGlobal().Advance(dt);
    gApplication->Update(dt);
    gRender.BeginFrame();
    gApplication->Render();
    gRender.EndFrame();
}
