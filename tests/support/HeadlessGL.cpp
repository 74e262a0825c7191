#include "support/HeadlessGL.h"

#include "core/ZFileSystem.h"
#include "platform/ZPlatform.h"
#include "egl/ZEGLContext.h"
#include "render/ZRender.h"

#include <GLES3/gl3.h>

#include <memory>

namespace ztest
{
namespace
{
ZEGLContext* Context()
{
    // Deliberately never destroyed: the renderer's GL objects live until exit.
    static ZEGLContext* sContext = nullptr;
    static bool sTried = false;
    if (!sTried)
    {
        sTried = true;
        auto context = std::make_unique<ZEGLContext>();
        if (context->Create(HeadlessGL::kWidth, HeadlessGL::kHeight))
            sContext = context.release();
    }
    return sContext;
}
} // namespace

bool HeadlessGL::MakeCurrent()
{
    ZEGLContext* context = Context();
    return context && context->MakeCurrent();
}

void HeadlessGL::MountContent()
{
    ZFileSystem* files = ZFileSystem::Instance();
    for (const ZSearchPath& root : files->GetSearchPaths())
        if (root.path == ZORVANE_DEFAULT_CONTENT_DIR)
            return;
    files->AddSearchPath("content", ZORVANE_DEFAULT_CONTENT_DIR, -1);
}

bool HeadlessGL::InitRenderer()
{
    static bool sDone = false;
    if (!MakeCurrent())
        return false;
    if (gPlatform)
        gPlatform->SetWindowSize(kWidth, kHeight);
    if (!sDone)
    {
        sDone = true;
        MountContent();
        gRender.InitState();
        gRender.Init();
        // Leave no error behind for tests that check glGetError around their own calls.
        while (glGetError() != GL_NO_ERROR)
        {
        }
    }
    return true;
}

uint32_t HeadlessGL::PixelFromTop(int x, int y)
{
    return ZEGLContext::ReadPixel(x, kHeight - 1 - y);
}

void HeadlessGLTest::SetUp()
{
    if (!HeadlessGL::InitRenderer())
        GTEST_SKIP() << "no headless EGL context on this machine";
    // Tests that mount scratch roots reset the file system; the shaders must stay reachable.
    HeadlessGL::MountContent();
    gRender.SetViewport(0, 0, HeadlessGL::kWidth, HeadlessGL::kHeight);
}
} // namespace ztest
