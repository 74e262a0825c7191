#include "widgets/ZUIManager.h"

ZUIManager* ZUIManager::Instance()
{
    static ZUIManager sInstance;
    return &sInstance;
}

void ZUIManager::Update() {}

void ZUIManager::Draw() {}

void ZUIManager::Clear() {}

void ZUIManager::OnMouseEvent(ZMouseEvent* /*event*/) {}

void ZUIManager::OnKeyEvent(ZKeyboardEvent* /*event*/) {}

void ZUIManager::OnFilesDropped(ZFileDropEvent* /*event*/) {}
