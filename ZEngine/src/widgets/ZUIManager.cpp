#include "widgets/ZUIManager.h"

#include "platform/ZPlatform.h"
#include "render/ZRender.h"
#include "scene/ZNode2D.h"

#include <algorithm>

ZUIManager* ZUIManager::Instance()
{
    static ZUIManager sInstance;
    return &sInstance;
}

void ZUIManager::AddWidget(ZNode2D* widget)
{
    if (!widget)
        return;
    if (std::find(mWidgets.begin(), mWidgets.end(), widget) == mWidgets.end())
        mWidgets.emplace_back(widget);
}

void ZUIManager::RemoveWidget(ZNode2D* widget)
{
    auto it = std::find(mWidgets.begin(), mWidgets.end(), widget);
    if (it != mWidgets.end())
        mWidgets.erase(it);
}

void ZUIManager::Update() {}

void ZUIManager::Draw()
{
    if (mWidgets.empty())
        return;
    const float width = gPlatform ? static_cast<float>(gPlatform->GetWindowWidth()) : 0.0f;
    const float height = gPlatform ? static_cast<float>(gPlatform->GetWindowHeight()) : 0.0f;
    if (width <= 0.0f || height <= 0.0f)
        return;
    gRender.PushState(ZRenderState::Projection);
    gRender.PushState(ZRenderState::View);
    gRender.PushState(ZRenderState::Model);
    gRender.ResetMatrix(ZMatrixType::View);
    gRender.ResetMatrix(ZMatrixType::Model);
    gRender.SetMatrix(ZMatrixType::Projection, mat4x4::MakeOrtho(0.0f, width, height, 0.0f, -1.0f, 1.0f));
    const std::vector<ptr<ZNode2D>> widgets = mWidgets;
    for (const ptr<ZNode2D>& widget : widgets)
        widget->Visit();
    gRender.Flush();
    gRender.PopState(ZRenderState::Model);
    gRender.PopState(ZRenderState::View);
    gRender.PopState(ZRenderState::Projection);
}

void ZUIManager::Clear()
{
    mWidgets.clear();
}

void ZUIManager::OnMouseEvent(ZMouseEvent* /*event*/) {}

void ZUIManager::OnKeyEvent(ZKeyboardEvent* /*event*/) {}

void ZUIManager::OnFilesDropped(ZFileDropEvent* /*event*/) {}
