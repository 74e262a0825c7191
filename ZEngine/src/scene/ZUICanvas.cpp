/*
 * Keeps a node fitted to the view's visible design rectangle and draws its children as an
 * interface layer. Position and size passed in from outside are discarded in favour of FitToView,
 * while anchor, rotation and scale are pinned to neutral values. Visit then takes one of two
 * paths: normally DrawCanvas sets up a projection in design units and calls DrawSubtree, while in
 * editor mode DrawSubtree runs under the matrices already in force.
 */
#include "scene/ZUICanvas.h"

#include "core/RegisterType.h"
#include "render/ZRender.h"
#include "scene/ZScene.h"
#include "scene/ZSceneHooks.h"

// Both hooks start out null and are assigned elsewhere. Until then FitToView leaves the canvas as
// it is and DrawCanvas draws nothing.
ZRectF (*gViewVisibleDesignRectHook)(const ZSceneView* view) = nullptr;
ZRectF (*gViewDesignViewportHook)(const ZSceneView* view) = nullptr;

namespace
{
const bool sCanvasRegistered = [] {
    RegisterType<ZUICanvas>("ZUICanvas", &ZUICanvas::Reflect);
    return true;
}();
} // namespace

ZUICanvas::ZUICanvas()
{
    mName = "canvas";
}

ZMetaData* ZUICanvas::GetMetaData() const
{
    return ::GetMetaData<ZUICanvas>();
}

void ZUICanvas::Reflect(ZMetaData& meta)
{
    meta.AddBase<ZNode2D, ZUICanvas>()
        .AddConstructor<ZUICanvas>()
        .AddProperty("CanvasZOrder", &ZUICanvas::GetCanvasZOrder, &ZUICanvas::SetCanvasZOrder);
}

void ZUICanvas::SetPosition(const vec3&)
{
    FitToView();
}

void ZUICanvas::SetAnchor(const vec2&)
{
    ZNode2D::SetAnchor(vec2(0.0f, 0.0f));
}

void ZUICanvas::SetRotation(const float&)
{
    ZNode2D::SetRotation(0.0f);
}

void ZUICanvas::SetScale(const vec2&)
{
    ZNode2D::SetScale(vec2(1.0f, 1.0f));
}

void ZUICanvas::SetSize(const vec2&)
{
    FitToView();
}

void ZUICanvas::UpdateMatrix()
{
    mSizeInPoints = mSize;
    // The parent's matrix is left out, so moving or scaling a parent does not move the canvas.
    mWorldMatrix = mat4x4::MakeTranslation(mPosition.x, mPosition.y, mPosition.z);
}

void ZUICanvas::SetCanvasZOrder(int order)
{
    mCanvasZOrder = order;
    if (mScene)
        mScene->SortCanvases();
}

void ZUICanvas::FitToView()
{
    if (!mScene || !mScene->GetView() || !gViewVisibleDesignRectHook)
        return;
    const ZRectF rect = gViewVisibleDesignRectHook(mScene->GetView());
    // The calls name ZNode2D because this class's SetSize and SetPosition call FitToView, which
    // would recurse without end.
    ZNode2D::SetSize(rect.mSize);
    ZNode2D::SetPosition(vec3(rect.mPosition.x, rect.mPosition.y, 0.0f));
}

void ZUICanvas::Visit()
{
    if (!IsVisible())
        return;
    UpdateMatrixIfNeeded();
    UpdateColorIfNeeded();
    FitToView();
    const bool depthTest = gRender.GetDepthTest();
    const bool depthWrite = gRender.GetDepthWrite();
    // With depth testing off, the world's depth values cannot hide the interface. The old settings
    // return before the editor path, whose subtree is drawn as part of the world.
    gRender.SetDepthTest(false);
    gRender.SetDepthWrite(false);
    const bool editor = mScene && mScene->IsEditorMode();
    if (!editor)
        DrawCanvas();
    gRender.SetDepthWrite(depthWrite);
    gRender.SetDepthTest(depthTest);
    if (editor)
        DrawSubtree();
    gRender.Flush();
}

void ZUICanvas::DrawCanvas()
{
    // A canvas outside a scene with a view has no design viewport to draw into.
    if (!mScene || !mScene->GetView() || !gViewDesignViewportHook)
        return;
    gRender.PushState(ZRenderState::Model);
    gRender.PushState(ZRenderState::View);
    gRender.PushState(ZRenderState::Projection);
    gRender.ResetMatrix(ZMatrixType::Model);
    gRender.ResetMatrix(ZMatrixType::View);
    const vec2 size = gViewDesignViewportHook(mScene->GetView()).mSize;
    mat4x4 projection;
    // Puts the design origin at the lower left of the screen. With a width of 800, x = 0 gives -1,
    // x = 400 gives 0 and x = 800 gives 1. A zero side yields a factor of 0 instead of a division
    // by zero.
    projection[0] = size.x != 0.0f ? 2.0f / size.x : 0.0f;
    projection[5] = size.y != 0.0f ? 2.0f / size.y : 0.0f;
    projection[10] = -0.01f;
    projection[12] = -1.0f;
    projection[13] = -1.0f;
    gRender.SetMatrix(ZMatrixType::Projection, projection);
    DrawSubtree();
    gRender.PopState(ZRenderState::Model);
    gRender.PopState(ZRenderState::View);
    gRender.PopState(ZRenderState::Projection);
    // Sends out what is still batched before Visit restores the depth settings.
    gRender.Flush();
}

void ZUICanvas::DrawSubtree()
{
    if (!IsVisible())
        return;
    const ZBlendMode blend = gRender.GetBlendMode();
    gRender.SetBlendMode(GetBlendMode());
    // Holds a reference, so the set stays alive through the three Draw calls even if the node's
    // own pointer changes meanwhile.
    ptr<ZComponentSet> components = mComponents;
    components->Draw(0);
    Draw();
    components->Draw(1);
    gRender.SetBlendMode(blend);
    // A child's Visit may add, remove or free children; the copy keeps the loop valid and the
    // nodes alive. The parent test then skips a child that has left, and one added during the loop
    // waits for the next visit.
    std::vector<ptr<ZNode2D>> childs(mChilds.begin(), mChilds.end());
    for (const ptr<ZNode2D>& child : childs)
    {
        if (child->GetParent() == this)
            child->Visit();
    }
    components->Draw(2);
}
