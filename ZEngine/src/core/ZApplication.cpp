/*
 * Runs the engine's managers frame by frame and passes input on to them. Init stores three
 * singletons; until it has run, the null checks make updating, drawing and dispatch skip those
 * three. Scenes are drawn before widgets, so widgets appear on top, and mouse and keyboard events
 * reach the widgets first.
 */
#include "core/ZApplication.h"

#include "animation/ZActionManager.h"
#include "core/ZScheduler.h"
#include "core/ZTaskManager.h"
#include "resources/ZResourceManager.h"
#include "scene/ZSceneManager.h"
#include "script/ZLua.h"
#include "widgets/ZUIManager.h"

#include <cstdio>

ZApplication* gApplication = nullptr;

void ZApplication::Init()
{
    mSceneManager = ZSceneManager::Instance();
    mUIManager = ZUIManager::Instance();
    mTaskManager = &ZTaskManager::Instance();
}

void ZApplication::Update(float dt)
{
    if (mTaskManager)
        mTaskManager->Update(dt);
    ZResourceManager::Instance().Update();
    ZActionManager::Instance()->Update(dt);
    ZScheduler::Instance()->Update(dt);
    if (mUIManager)
        mUIManager->Update();
    // Scenes update last and so see what the services above changed in this same frame.
    if (mSceneManager)
        mSceneManager->UpdateScenes(dt);
}

void ZApplication::Render()
{
    if (mSceneManager)
        mSceneManager->Draw();
    if (mUIManager)
        mUIManager->Draw();
}

void ZApplication::Shutdown()
{
    // Shutdown asks for the singletons directly, so it does not depend on Init. The Lua state goes
    // last and still exists while scenes and widgets are torn down.
    ZSceneManager::Instance()->ShutdownScenes();
    ZUIManager::Instance()->Clear();
    ZLua::Instance().DestroyState();
}

void ZApplication::OnGotFocus()
{
    std::puts("Application got focus.");
}

void ZApplication::OnLostFocus()
{
    std::puts("Application lost focus.");
}

void ZApplication::OnResize(int width, int height)
{
    if (mSceneManager)
        mSceneManager->Resize(width, height);
}

void ZApplication::DispatchMouseEvent(ZMouseEvent* event)
{
    // Both managers receive the same event object, so a change made by the widgets is visible to
    // the scenes.
    if (mUIManager)
        mUIManager->OnMouseEvent(event);
    if (mSceneManager)
        mSceneManager->OnMouseEvent(event);
}

void ZApplication::DispatchKeyboardEvent(ZKeyboardEvent* event)
{
    if (mUIManager)
        mUIManager->OnKeyEvent(event);
    if (mSceneManager)
        mSceneManager->OnKeyboardEvent(event);
}

void ZApplication::DispatchFileDropEvent(ZFileDropEvent* event)
{
    if (mUIManager)
        mUIManager->OnFilesDropped(event);
}
