// ZScene: owns one node tree and is the unit the scene manager activates, updates, draws and shuts
// down. Pauses and resumes the tree with the physics world, keeps the UI canvases of its tree in
// canvas order, and draws the tree plainly or with a depth pre-pass for ordinary sprites. Nodes of
// its tree may draw over everything in the view's design units (on-screen controls, debug drawing).
#pragma once

#include "core/ZObject.h"

#include <functional>
#include <string>
#include <vector>

class ZMouseEvent;
class ZKeyboardEvent;
class ZNode2D;
class ZUICanvas;
class ZSceneView;

class ZScene : public ZObject
{
public:
    // The reflection's constructor: no name and no root.
    ZScene();
    // A named scene starts with an empty node named "root".
    explicit ZScene(std::string name);
    ~ZScene() override;
    ZMetaData* GetMetaData() const override;

    virtual void Resume();
    virtual void Pause(bool ui);
    // The base does nothing and succeeds; a subclass loads its data and sets mInitialized.
    virtual bool Initialize() { return true; }
    // The base replaces the tree by an empty "root" node.
    virtual void Deinitialize();
    virtual void OnEnter() {}
    virtual void OnExit() {}
    virtual void Update(float /*dt*/) {}
    virtual void Draw() {}
    virtual void Resize(int /*width*/, int /*height*/) {}
    virtual void OnMouseEvent(ZMouseEvent* /*event*/) {}
    virtual void OnKeyboardEvent(ZKeyboardEvent* /*event*/) {}
    // Told about every node that enters (parents first) or leaves (children first) the scene's tree.
    virtual void OnNodeAdded(ZNode2D* node);
    virtual void OnNodeRemoved(ZNode2D* node);
    virtual void SortCanvases();

    // Replaces the tree; a null root becomes a new empty "root" node. Nothing is started or stopped.
    void SetRoot(ZNode2D* root);
    ZNode2D* GetRoot() const { return mRoot; }
    ZSceneView* GetView() const { return mView; }
    void SetView(ZSceneView* view) { mView = view; }
    const std::string& GetName() const { return mName; }
    bool IsEditorMode() const { return mEditorMode; }
    bool IsPaused() const { return mPaused; }
    bool IsPausedUI() const { return mPausedUI; }
    bool IsInitialized() const { return mInitialized; }
    const std::vector<ZUICanvas*>& GetCanvases() const { return mCanvases; }

    void DrawRoot();
    // Lays down depth for plain sprites first (sorted far to near), then draws the whole tree.
    void DrawRootOptimized();
    void DrawCanvases();
    void DrawAxes();

    // A drawing over the tree and its canvases, in design units of the view with y up and the
    // design area's bottom-left corner at the origin. It belongs to a node of the tree and goes when
    // the node leaves the scene; one drawing per key, adding again under the key replaces it.
    void AddOverlay(ZNode2D* node, const void* key, std::function<void()> draw);
    void RemoveOverlay(const void* key);
    bool HasOverlay(const void* key) const;
    // Draws the overlays in the order they were added; nothing without a view.
    void DrawOverlays();

    static void Reflect(ZMetaData& meta);

    std::string mName;
    // One reference held; never null after the named constructor.
    ZNode2D* mRoot = nullptr;
    ZSceneView* mView = nullptr;
    // Borrowed; kept sorted by canvas order, equal orders in the order they entered.
    std::vector<ZUICanvas*> mCanvases;
    struct Overlay
    {
        // Borrowed: the overlay is removed when the node leaves the scene.
        ZNode2D* mNode = nullptr;
        const void* mKey = nullptr;
        std::function<void()> mDraw;
    };
    std::vector<Overlay> mOverlays;
    bool mDrawOrigin = false;
    bool mEditorMode = false;
    bool mDrawPhysicsDebug = false;
    bool mPaused = false;
    bool mPausedUI = false;
    bool mInitialized = false;
};
