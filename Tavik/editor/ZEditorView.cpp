#include "editor/ZEditorView.h"

#include "render/ZRender.h"
#include "scene/ZScene.h"

ZEditorView::ZEditorView(ZScene* scene) : mScene(scene) {}

void ZEditorView::UpdateEditorCamera()
{
    const ZRectF& design = GetDesignViewport();
    const float w = design.mSize.x > 0.0f ? design.mSize.x : 1.0f;
    const float h = design.mSize.y > 0.0f ? design.mSize.y : 1.0f;
    mEditorCamera.LookAt(vec3(w * 0.5f, h * 0.5f, 100.0f), vec3(w * 0.5f, h * 0.5f, 0.0f), vec3(0.0f, 1.0f, 0.0f));
    mEditorCamera.SetOrtho(-w * 0.5f, w * 0.5f, h * 0.5f, -h * 0.5f, 0.1f, 1000.0f);
}

void ZEditorView::DrawContent()
{
    if (!mScene)
        return;
    UpdateEditorCamera();
    gRender.SetMatrix(ZMatrixType::View, mEditorCamera.GetViewMatrix());
    gRender.SetMatrix(ZMatrixType::Projection, mEditorCamera.GetProjectionMatrix());
    gRender.ResetMatrix(ZMatrixType::Model);
    mScene->DrawRoot();
    if (!mScene->IsEditorMode())
        mScene->DrawCanvases();
}
