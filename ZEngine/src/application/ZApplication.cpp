/*
 * Drives the engine's singletons through start-up, frame updates, drawing, input and shutdown.
 * Init stores the scene, widget and task managers, and null checks skip those three until then.
 * Input travels from one receiver to the next until one marks the event handled, except that a
 * modal widget takes it all. Update and Shutdown depend on the order of their calls.
 */
#include "application/ZApplication.h"

#include "animation/actions/ZActionManager.h"
#include "audio/ZAudioManager.h"
#include "core/ZGarbageCollector.h"
#include "core/ZScheduler.h"
#include "core/ZTaskManager.h"
#include "core/ZTypeManager.h"
#include "platform/ZEventDispatcher.h"
#include "platform/ZKeyboardEvent.h"
#include "platform/ZMouseEvent.h"
#include "render/ZRender.h"
#include "resources/ZFont.h"
#include "resources/ZResourceManager.h"
#include "scene/ZSceneManager.h"
#include "script/ZLua.h"
#include "widgets/ZUIManager.h"
#include "widgets/ZWidgetDialogs.h"

#include <cstdio>


void ZApplication::Init()
{
    ZTypeManager::Instance().ReflectAllTypes();
    // A font failure is only reported; start-up goes on.
    if (!ZFont::InitLibrary())
        std::printf("Unable to initialize debug font!");
    ZAudioManager::GetInstance()->Init(true, true);
    // Counts as the first focus, so the audio manager does not warn about sounds posted from here
    // on.
    ZAudioManager::GetInstance()->OnGotFocus();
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
    if (mSceneManager)
        mSceneManager->UpdateScenes(dt);
    // Collection waits until the services, widgets and scenes have finished their updates, so it
    // does not run between them.
    ZGarbageCollector::Instance().Collect();
    // Rendered last, so sounds posted earlier in this update go out in the same step.
    ZAudioManager::GetInstance()->Update();
}

bool ZApplication::IsLevelHeld() const
{
    return ZWidgetDialogs::IsAnyOpen();
}

void ZApplication::UpdateHeld(float)
{
    if (mUIManager)
        mUIManager->UpdateModal();
}

void ZApplication::Render()
{
    if (mSceneManager)
        mSceneManager->Draw();
    if (mUIManager)
        mUIManager->Draw();
}

void ZApplication::RenderFrame()
{
    gRender.BeginFrame();
    Render();
    gRender.EndFrame();
}

void ZApplication::Shutdown()
{
    // Once audio is down its manager is inactive and ignores sound objects that unregister during
    // the teardown below.
    ZAudioManager::GetInstance()->Shutdown();
    ZSceneManager::Instance()->ShutdownScenes();
    ZUIManager::Instance()->Clear();
    // Actions may hold script functions: they go before the script state.
    ZActionManager::Instance()->Clear();
    ZLua::Instance().DestroyState();
}

void ZApplication::OnGotFocus()
{
    std::puts("Application got focus.");
    ZAudioManager::GetInstance()->OnGotFocus();
}

void ZApplication::OnLostFocus()
{
    std::puts("Application lost focus.");
    ZAudioManager::GetInstance()->OnLostFocus();
}

void ZApplication::OnResize(int width, int height)
{
    if (mSceneManager)
        mSceneManager->Resize(width, height);
}

void ZApplication::DispatchMouseEvent(ZMouseEvent* event)
{
    if (!event)
        return;
    // A modal dialog takes all input: nothing else hears of it.
    if (mUIManager && mUIManager->GetModalWidget())
    {
        mUIManager->OnMouseEvent(event);
        return;
    }
    // Dispatcher listeners hear the mouse before the widgets and the scene, but hear the keyboard
    // after both.
    if (!event->IsHandled())
        ZEventDispatcher::Instance()->Dispatch(event);
    if (mUIManager && !event->IsHandled())
        mUIManager->OnMouseEvent(event);
    if (mSceneManager && !event->IsHandled())
        mSceneManager->OnMouseEvent(event);
}

void ZApplication::DispatchKeyboardEvent(ZKeyboardEvent* event)
{
    if (!event)
        return;
    // The modal widget gets the key even if it is already marked handled.
    if (mUIManager && mUIManager->GetModalWidget())
    {
        mUIManager->OnKeyEvent(event);
        return;
    }
    if (mUIManager && !event->IsHandled())
        mUIManager->OnKeyEvent(event);
    if (mSceneManager && !event->IsHandled())
        mSceneManager->OnKeyboardEvent(event);
    if (!event->IsHandled())
        ZEventDispatcher::Instance()->Dispatch(event);
}

void ZApplication::DispatchFileDropEvent(ZFileDropEvent* event)
{
    if (event && mUIManager)
        mUIManager->OnFilesDropped(event);
}
