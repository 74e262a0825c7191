#include "editor/ZGameEditorScene.h"

ZGameEditorScene::ZGameEditorScene() : ZScene("ZGameEditorScene") {}

bool ZGameEditorScene::OnInitialize()
{
    return true;
}
