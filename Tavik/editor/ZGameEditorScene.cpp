#include "editor/ZGameEditorScene.h"

#include "editor/ZEditorConfig.h"

ZGameEditorScene::ZGameEditorScene() : ZScene("ZGameEditorScene") {}

bool ZGameEditorScene::Initialize()
{
    // The scene's own configuration replaces the one the application loaded.
    SetEditorConfig(new ZEditorConfig());
    gEditorConfig->Load("editorConfig.json");
    mInitialized = true;
    return true;
}

void ZGameEditorScene::Deinitialize()
{
    ZScene::Deinitialize();
    mInitialized = false;
}
