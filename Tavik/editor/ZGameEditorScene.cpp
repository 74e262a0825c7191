#include "editor/ZGameEditorScene.h"

#include "editor/ZEditorConfig.h"

ZGameEditorScene::ZGameEditorScene() : ZScene("ZGameEditorScene") {}

bool ZGameEditorScene::OnInitialize()
{
    // The scene's own configuration replaces the one the application loaded.
    SetEditorConfig(new ZEditorConfig());
    gEditorConfig->Load("editorConfig.json");
    return true;
}
