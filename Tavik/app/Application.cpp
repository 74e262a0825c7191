/*
 * Ties the game to the engine's start-up and shutdown through one global application object. Init
 * loads the configuration before it builds the editor scene, so the scene is constructed with the
 * settings in place.
 */
#include "app/Application.h"

#include "core/NotificationManager.h"
#include "core/ptr.h"
#include "editor/ZEditorConfig.h"
#include "editor/ZGameEditorScene.h"
#include "platform/ZPlatform.h"
#include "render/ZRender.h"
#include "scene/ZSceneManager.h"

namespace
{
// Created before the program's entry point runs; never deleted.
struct ApplicationInitializer
{
    ApplicationInitializer() { gApplication = new Application(); }
} sApplicationInitializer;
} // namespace

void Application::Init()
{
    ZApplication::Init();
    if (gPlatform)
        gPlatform->SetWindowTitle(L"Zorvane");
    gRender.SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);

    // A missing or unreadable file leaves the defaults in force.
    SetEditorConfig(new ZEditorConfig());
    gEditorConfig->Load("editorConfig.json");

    ptr<ZScene> editorScene(new ZGameEditorScene());
    ZSceneManager::Instance()->AddScene(editorScene);
    editorScene.reset();
    // The scene is chosen by name, so it must have been added first.
    ZSceneManager::Instance()->SetCurrentScene("ZGameEditorScene", false);
}

void Application::Shutdown()
{
    ZApplication::Shutdown();
    // Goes last, so the engine's shutdown still finds the configuration.
    SetEditorConfig(nullptr);
}

void Application::OnLostFocus()
{
    NotificationManager::Instance().Notify("OnLostFocus", Any());
    ZApplication::OnLostFocus();
}
