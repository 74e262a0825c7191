/*
 * Runs a scene: it holds the root node, pauses and resumes the tree, and draws the world, the UI
 * canvases and the overlays in separate passes. The root is kept by one reference and is told when
 * it enters or leaves. Canvases and overlays are raw pointers, so OnNodeRemoved has to drop them
 * when their node goes. DrawRoot visits the tree once, while DrawRootOptimized first lays down the
 * depth of plain sprites and then visits. Physics is reached only through hooks that may be null.
 */
#include "scene/ZScene.h"

#include "core/RegisterType.h"
#include "render/ZRender.h"
#include "scene/ZNode2D.h"
#include "scene/ZSceneHooks.h"
#include "scene/ZUICanvas.h"

#include <algorithm>
#include <cmath>

void (*gPhysicsTimeScaleHook)(float scale) = nullptr;
void (*gPhysicsDebugDrawHook)() = nullptr;

namespace
{
const bool sSceneRegistered = [] {
    RegisterType<ZScene>("ZScene", &ZScene::Reflect);
    return true;
}();

// Compares metadata pointers, so an instance of a reflected subclass does not match. A null node
// or an unregistered type (null) gives false.
bool IsExactly(const ZNode2D* node, const ZMetaData* type)
{
    return node && type && node->GetMetaData() == type;
}

bool IsCanvas(const ZNode2D* node)
{
    return IsExactly(node, ::GetMetaData<ZUICanvas>());
}

// Pre-order over the root's descendants; a UI canvas's subtree is skipped when `skipCanvases`.
template <typename Fn>
void WalkDescendants(ZNode2D* node, bool skipCanvases, Fn&& fn)
{
    // The copy holds a reference to each child, so the callback may detach or release siblings
    // without breaking the loop. A child attached to this node meanwhile is not visited.
    std::vector<ptr<ZNode2D>> childs(node->GetChilds().begin(), node->GetChilds().end());
    for (const ptr<ZNode2D>& child : childs)
    {
        if (skipCanvases && IsCanvas(child.get()))
            continue;
        fn(child.get());
        // The child's own list is copied only now, after its callback, so children the callback
        // gave it are walked too.
        WalkDescendants(child.get(), skipCanvases, fn);
    }
}

struct PrePassEntry
{
    ZNode2D* mNode;
    float mDepth;
};

// Shared by every scene, filled and drained inside one DrawRootOptimized.
constexpr size_t kPrePassLimit = 2047;
// Sprites beyond the limit merely miss the depth pre-pass; the visit that follows still covers
// them.
PrePassEntry sPrePass[kPrePassLimit];
size_t sPrePassCount = 0;
} // namespace

ZScene::ZScene() = default;

// A null root makes SetRoot build the default one, so a named scene starts with an empty tree.
ZScene::ZScene(std::string name) : mName(std::move(name))
{
    SetRoot(nullptr);
}

ZScene::~ZScene()
{
    // Nodes a script still holds outlive the scene: the tree leaves it first, so none of them
    // keeps a pointer to it.
    if (mRoot)
        mRoot->OnExitScene();
    mCanvases.clear();
    if (mRoot)
        mRoot->Dereference();
    mRoot = nullptr;
}

ZMetaData* ZScene::GetMetaData() const
{
    return ::GetMetaData<ZScene>();
}

void ZScene::Reflect(ZMetaData& meta)
{
    meta.AddBase<ZObject, ZScene>()
        .AddConstructor<ZScene>();
}

// The new root is referenced before the old one is released. Passing the current root again is
// therefore harmless: its count goes from n to n + 1 and back to n, and it leaves and re-enters
// the scene. Null installs a fresh node named "root".
void ZScene::SetRoot(ZNode2D* root)
{
    if (mRoot)
        mRoot->OnExitScene();
    if (root)
        root->Reference();
    ZNode2D* old = mRoot;
    mRoot = root;
    if (old)
        old->Dereference();
    if (!mRoot)
    {
        mRoot = new ZNode2D();
        mRoot->Reference();
        mRoot->SetName("root");
    }
    mRoot->OnEnterScene(this);
}

// Leaves the scene with a new empty root, not without one.
void ZScene::Deinitialize()
{
    SetRoot(nullptr);
}

// With `ui` false, canvases and everything below them keep running. A second call while paused is
// ignored, even with another `ui` value: Pause(false) followed by Pause(true) does not reach the
// canvases.
void ZScene::Pause(bool ui)
{
    if (mPaused)
        return;
    mPaused = true;
    // Remembered so that Resume walks the same part of the tree.
    mPausedUI = ui;
    if (mRoot)
    {
        WalkDescendants(mRoot, !ui, [](ZNode2D* node) {
            if (!node->IsPaused())
                node->OnPause();
        });
        if (!mRoot->IsPaused())
            mRoot->OnPause();
    }
    if (gPhysicsTimeScaleHook)
        gPhysicsTimeScaleHook(0.0f);
}

void ZScene::Resume()
{
    if (!mPaused)
        return;
    if (mRoot)
    {
        WalkDescendants(mRoot, !mPausedUI, [](ZNode2D* node) {
            if (node->IsPaused())
                node->OnResume();
        });
        if (mRoot->IsPaused())
            mRoot->OnResume();
    }
    if (gPhysicsTimeScaleHook)
        gPhysicsTimeScaleHook(1.0f);
    // Cleared last, since the walk above still reads mPausedUI.
    mPaused = false;
    mPausedUI = false;
}

void ZScene::OnNodeAdded(ZNode2D* node)
{
    if (!IsCanvas(node))
        return;
    // The cast relies on IsCanvas having matched the exact type.
    auto* canvas = static_cast<ZUICanvas*>(node);
    mCanvases.push_back(canvas);
    SortCanvases();
    canvas->FitToView();
}

void ZScene::OnNodeRemoved(ZNode2D* node)
{
    // Overlays can belong to a node of any type, so they are dropped before the canvas test
    // returns.
    if (!mOverlays.empty())
        std::erase_if(mOverlays, [node](const Overlay& overlay) { return overlay.mNode == node; });
    if (!IsCanvas(node))
        return;
    auto it = std::find(mCanvases.begin(), mCanvases.end(), static_cast<ZUICanvas*>(node));
    if (it != mCanvases.end())
        mCanvases.erase(it);
}

// The key identifies an overlay. Adding under a known key replaces its node and drawing but keeps
// its place in the drawing order; a null node, null key or empty function changes nothing.
void ZScene::AddOverlay(ZNode2D* node, const void* key, std::function<void()> draw)
{
    if (!node || !key || !draw)
        return;
    for (Overlay& overlay : mOverlays)
    {
        if (overlay.mKey == key)
        {
            overlay.mNode = node;
            overlay.mDraw = std::move(draw);
            return;
        }
    }
    mOverlays.push_back({ node, key, std::move(draw) });
}

void ZScene::RemoveOverlay(const void* key)
{
    std::erase_if(mOverlays, [key](const Overlay& overlay) { return overlay.mKey == key; });
}

bool ZScene::HasOverlay(const void* key) const
{
    return std::any_of(mOverlays.begin(), mOverlays.end(), [key](const Overlay& overlay) { return overlay.mKey == key; });
}

void ZScene::DrawOverlays()
{
    if (mOverlays.empty() || !mView || !gViewDesignViewportHook)
        return;
    const vec2 size = gViewDesignViewportHook(mView).mSize;
    // Written as negated comparisons so that a NaN size is turned away along with zero and
    // negative ones.
    if (!(size.x > 0.0f) || !(size.y > 0.0f))
        return;
    gRender.SetDepthTest(false);
    gRender.SetDepthWrite(false);
    gRender.PushState(ZRenderState::Model);
    gRender.PushState(ZRenderState::View);
    gRender.PushState(ZRenderState::Projection);
    gRender.ResetMatrix(ZMatrixType::Model);
    gRender.ResetMatrix(ZMatrixType::View);
    // One unit is one unit of the design viewport: a size of 1280 by 720 gives the ranges 0 to
    // 1280 and 0 to 720.
    gRender.SetMatrix(ZMatrixType::Projection, mat4x4::MakeOrtho(0.0f, size.x, 0.0f, size.y, -1.0f, 1.0f));
    // A drawing may remove overlays, its own included: each is copied before it runs, and one that
    // is gone is never called.
    for (size_t i = 0; i < mOverlays.size(); ++i)
    {
        const std::function<void()> draw = mOverlays[i].mDraw;
        draw();
    }
    // Flushed while the overlay matrices are still set, before the pops bring back the caller's.
    gRender.Flush();
    gRender.PopState(ZRenderState::Model);
    gRender.PopState(ZRenderState::View);
    gRender.PopState(ZRenderState::Projection);
}

// The sort is stable, so canvases of equal order keep their sequence: A(1), B(0), C(1) becomes B,
// A, C.
void ZScene::SortCanvases()
{
    std::stable_sort(mCanvases.begin(), mCanvases.end(), [](const ZUICanvas* a, const ZUICanvas* b) {
        return a->GetCanvasZOrder() < b->GetCanvasZOrder();
    });
}

void ZScene::DrawAxes()
{
    const vec4 color(0.0f, 0.0f, 0.0f, 0.4f);
    gRender.DrawLine3D(vec3(-1000.0f, 0.0f, 0.0f), vec3(1000.0f, 0.0f, 0.0f), color);
    gRender.DrawLine3D(vec3(0.0f, -1000.0f, 0.0f), vec3(0.0f, 1000.0f, 0.0f), color);
    gRender.DrawLine3D(vec3(0.0f, 0.0f, -1000.0f), vec3(0.0f, 0.0f, 1000.0f), color);
}

void ZScene::DrawRoot()
{
    gRender.PushState(ZRenderState::Model);
    gRender.SetDepthTest(true);
    gRender.SetDepthWrite(true);
    gRender.SetDepthFunc(GL_LEQUAL);
    if (mDrawOrigin && mEditorMode)
    {
        DrawAxes();
        // The axes are flushed while depth writes are on; the tree is then visited with depth
        // tested but not written.
        gRender.Flush();
    }
    gRender.SetDepthWrite(false);
    if (mRoot)
        mRoot->Visit();
    gRender.SetDepthWrite(true);
    gRender.PopState(ZRenderState::Model);
    if (mDrawPhysicsDebug && mEditorMode && gPhysicsDebugDrawHook)
        gPhysicsDebugDrawHook();
    gRender.SetDepthTest(false);
}

// Two passes over the same tree. The first draws the gathered sprites into the depth buffer alone;
// the second visits everything in colour, and the depth test rejects what lies behind the depth
// already laid down.
void ZScene::DrawRootOptimized()
{
    const mat4x4 savedModel = gRender.GetMatrix(ZMatrixType::Model);
    gRender.SetDepthTest(true);

    // Plain sprites only (the exact type, no subclasses), found by name so that the scene does not
    // depend on the drawables built on top of it.
    const ZMetaData* spriteType = ZTypeManager::Instance().FindByName("ZSprite2D");
    sPrePassCount = 0;
    if (mRoot && spriteType)
    {
        WalkDescendants(mRoot, false, [&](ZNode2D* node) {
            if (sPrePassCount >= kPrePassLimit || !IsExactly(node, spriteType))
                return;
            if (!node->IsVisibleInHierarchy() || node->GetBlendMode() == ZBlendMode::Overlay)
                return;
            float depth = 0.0f;
            // Sums the z positions up to the root, ignoring rotation and scale: z 0.5 under a
            // parent at z 1 gives 1.5. A sprite with a canvas above it is left out.
            for (const ZNode2D* n = node; n; n = n->GetParent())
            {
                if (n != node && IsCanvas(n))
                    return;
                depth += n->GetPosition().z;
            }
            // NaN must not get in, because the sort below needs a consistent ordering.
            if (std::isnan(depth) || depth < -2.1f)
                return;
            sPrePass[sPrePassCount++] = PrePassEntry{ node, depth };
        });
    }

    gRender.SetDepthTest(true);
    gRender.SetDepthWrite(true);
    gRender.SetDepthFunc(GL_LESS);
    gRender.SetColorMask(false);
    // Anything drawn with mMaterialTextured uses the solid material until the second swap, so the
    // two swaps must stay paired.
    std::swap(gRender.mMaterialTextured, gRender.mMaterialTexturedSolid);
    std::sort(sPrePass, sPrePass + sPrePassCount,
              [](const PrePassEntry& a, const PrePassEntry& b) { return a.mDepth > b.mDepth; });
    for (size_t i = 0; i < sPrePassCount; ++i)
    {
        // Draw is called directly here, not through Visit, so the world matrix is brought up to
        // date first.
        sPrePass[i].mNode->UpdateMatrixIfNeeded();
        sPrePass[i].mNode->Draw();
    }
    if (mEditorMode && mDrawOrigin)
    {
        gRender.SetMatrix(ZMatrixType::Model, savedModel);
        DrawAxes();
    }
    // Must come before the swap and the state changes, so that pending geometry goes out with the
    // pre-pass settings.
    gRender.Flush();
    std::swap(gRender.mMaterialTextured, gRender.mMaterialTexturedSolid);
    gRender.SetDepthWrite(false);
    // The visit draws the same sprites at the depth they already wrote; GL_LESS would reject them,
    // while GL_LEQUAL lets equal depth pass.
    gRender.SetDepthFunc(GL_LEQUAL);
    gRender.SetColorMask(true);
    if (mEditorMode && mDrawOrigin)
    {
        // The axes are drawn again because the colour mask hid them in the pre-pass.
        gRender.SetMatrix(ZMatrixType::Model, savedModel);
        DrawAxes();
    }
    if (mRoot)
        mRoot->Visit();
    gRender.SetDepthWrite(true);
    if (mEditorMode && mDrawPhysicsDebug && gPhysicsDebugDrawHook)
    {
        gRender.SetMatrix(ZMatrixType::Model, savedModel);
        gPhysicsDebugDrawHook();
    }
    gRender.SetDepthTest(false);
    gRender.SetMatrix(ZMatrixType::Model, savedModel);
    // Emptied so that no node pointer is used after this draw.
    sPrePassCount = 0;
}

void ZScene::DrawCanvases()
{
    if (mCanvases.empty())
        return;
    gRender.SetDepthTest(false);
    gRender.SetDepthWrite(false);
    // Iterates over a copy so that a canvas may change mCanvases while it draws. With depth
    // testing off, the sorted order alone decides which canvas lies on top.
    const std::vector<ZUICanvas*> canvases = mCanvases;
    for (ZUICanvas* canvas : canvases)
    {
        if (canvas->IsVisibleInHierarchy())
            canvas->DrawCanvas();
    }
}
