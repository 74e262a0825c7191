// ZNode2D: the base of everything in a scene (plain nodes, drawables, canvases, cameras, widgets).
// Transform, colour and cascaded opacity, the child tree and its life cycle, update/visit/draw,
// picking, names and paths, tags, the action bridge and the animation bridge.
// Lazy by design: setters store and mark dirty; matrices and colours are rebuilt when needed.
#pragma once

#include "core/ZObject.h"
#include "math/ZBoundingBox.h"
#include "math/ZColor.h"
#include "math/ZRectF.h"
#include "math/mat4x4.h"
#include "math/vec2.h"
#include "math/vec3.h"
#include "render/ZBlendMode.h"
#include "scene/ZComponentSet.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

class ZScene;
class ZComponent;
class ZAction;
class ZActionHandle;
class ZAnimationChannelBase;
class ZNodeChannelConnectorBase;

class ZNode2D : public ZObject
{
public:
    using RayHit = std::pair<ZNode2D*, float>;

    ZNode2D();
    ~ZNode2D() override;
    ZMetaData* GetMetaData() const override;

    // ---- virtual operations, in the order every node class extends ----
    virtual void AddComponent(ZComponent* component);
    virtual void RemoveComponent(ZComponent* component);
    virtual void RemoveComponent(const std::string& name);
    virtual void RemoveAllComponents();
    virtual ZBlendMode GetBlendMode() const;
    virtual ZNodeChannelConnectorBase* CreateChannelConnector(ZAnimationChannelBase* channel);
    virtual void GetAnimatableProperties(std::vector<std::string>& properties) const;
    virtual void SetPosition(const vec3& position);
    virtual void SetAnchor(const vec2& anchor);
    virtual void SetColor(const ZColor& color);
    virtual void SetRotation(const float& rotation);
    virtual void SetScale(const vec2& scale);
    virtual void SetSize(const vec2& size);
    virtual void SetOpacity(const float& opacity);
    virtual void SetVisible(bool visible);
    virtual void OnResize(vec2& /*newSize*/) {}
    virtual float GetRotation() const { return mRotation; }
    virtual float GetOpacity() const { return mColor.a; }
    virtual vec2 GetScale() const { return mScale; }
    virtual vec2 GetSize();
    virtual vec2 GetAnchor() const { return mAnchor; }
    virtual vec3 GetPosition() const { return mPosition; }
    virtual const ZColor& GetColor() const { return mColor; }
    virtual const ZColor& GetDisplayedColor();
    virtual float GetDisplayedOpacity() const { return mDisplayedColor.a; }
    virtual bool IsVisible() const { return mVisible; }
    virtual bool IsAnchorPercent() const { return mIsAnchorPercent; }
    virtual bool IsPositionPercent() const { return mIsPositionPercent; }
    virtual bool IsSizePercent() const { return mIsSizePercent; }
    virtual bool IsCascadeOpacityEnabled() const { return mCascadeOpacityEnabled; }
    virtual void SetIsAnchorPercent(bool percent);
    virtual void SetIsPositionPercent(bool percent);
    virtual void SetIsSizePercent(bool percent);
    virtual void SetCascadeOpacityEnabled(bool enabled);
    virtual void UpdateMatrix();
    virtual void OnUpdateColor() {}
    virtual void Start();
    virtual void Stop();
    virtual void OnResume();
    virtual void OnPause();
    virtual bool AttachChild(ZNode2D* child);
    virtual void DetachChild(ZNode2D* child);
    virtual void OnEnterScene(ZScene* scene);
    virtual void OnExitScene();
    virtual ZNode2D* GetChildNode(int index) const;
    virtual ZNode2D* GetFirstChild() const;
    virtual bool InsertChild(ZNode2D* child, int index);
    virtual bool HasChild(ZNode2D* child) const;
    virtual int GetIndexOf(ZNode2D* child) const;
    virtual int GetIndexByName(const std::string& name) const;
    virtual bool CanAttachChild(ZMetaData* /*type*/) { return true; }
    virtual ZNode2D* PickNode(const vec2& point, bool recursive);
    virtual ZNode2D* PickNodesByRay(const vec3& from, const vec3& to, std::vector<RayHit>& hits, bool recursive,
                                    uint32_t depth);
    virtual void Visit();
    virtual void Update(float dt);
    virtual void DrawDebug();
    virtual void AfterDeserialize();
    virtual vec3 GetPositionInPoints() const;
    virtual vec2 GetAnchorInPoints() const;
    virtual vec2 GetSizeInPoints() const;
    virtual void Draw() {}

    // ---- transform helpers ----
    void SetPositionXY(float x, float y);
    void SetScaleXY(float x, float y);
    void SetSizeXY(float x, float y);
    void SetAnchorXY(float x, float y);
    void ShouldUpdateMatrix();
    void UpdateMatrixIfNeeded()
    {
        if (mMatrixDirty)
            RebuildMatrix();
    }
    const mat4x4& GetWorldMatrix() const { return mWorldMatrix; }
    vec3 LocalToWorld(const vec3& point);
    vec3 WorldToLocal(const vec3& point);
    vec3 GetWorldPosition();
    void SetWorldPosition(const vec3& position);
    float GetWorldRotation() const;
    vec2 GetScaleWithParent() const;
    ZRectF GetLocalRect() const;
    ZRectF GetRect() const;
    ZRectF GetWorldRect();
    ZRectF GetWorldBoundingBox() const;
    ZRectF GetLocalBoundingBox() const;
    bool IsVisibleInHierarchy() const;

    // ---- colour ----
    void UpdateColorIfNeeded()
    {
        if (mColorDirty)
            RebuildColor();
    }
    void ShouldUpdateColor();
    void UpdateDisplayedOpacity();
    std::string GetBlendModeName() const;
    void SetBlendModeName(const std::string& name);
    bool IsPremultipliedAlpha() const { return GetBlendMode() == ZBlendMode::Premultiplied; }
    bool IsSelected() const { return mSelected; }
    void SetSelected(bool selected) { mSelected = selected; }

    // ---- tree ----
    ZNode2D* GetParent() const { return mParent; }
    ZNode2D* GetRoot() const;
    ZScene* GetParentScene() const { return mScene; }
    std::vector<ZNode2D*>& GetChilds() { return mChilds; }
    const std::vector<ZNode2D*>& GetChilds() const { return mChilds; }
    int GetChildsCount() const { return static_cast<int>(mChilds.size()); }
    bool IsChildOf(const ZNode2D* ancestor) const;
    void SetParent(ZNode2D* parent);
    void DetachAllChilds();
    void RemoveAllChilds() { DetachAllChilds(); }
    void Enumerate(const std::function<void(ZNode2D*)>& fn);
    // Called before anything changes mChilds: the walks over the children under way (update, visit)
    // go on over the list as it stood when they began. The node's own tree operations call it.
    void KeepChildWalks();
    bool IsStarted() const { return mStarted; }
    bool IsPaused() const { return mPaused; }

    // ---- names, paths, tags ----
    const std::string& GetName() const { return mName; }
    bool SetName(const std::string& name);
    const std::string& GetUniqueName() const { return mUniqueName; }
    void SetUniqueName(const std::string& name) { mUniqueName = name; }
    ZNode2D* FindNode(const std::string& path);
    std::vector<ZNode2D*> FindNodes(const std::function<bool(ZNode2D*)>& predicate);
    std::string GetPath() const;
    int GetTag() const { return mTag; }
    void SetTag(int tag) { mTag = tag < 0 ? -1 : tag; }
    ZNode2D* GetChildByTag(int tag) const;
    std::vector<ZNode2D*> GetChildsByTag(int tag) const;

    // ---- actions ----
    void StartAction(ZAction* action);
    void StopActions();
    void StopActionsByTag(int tag);
    ZAction* GetActionByTag(int tag) const;
    std::vector<ZAction*> GetActionsByTag(int tag) const;
    std::vector<ptr<ZAction>>& GetRunningActions();
    size_t GetRunningActionsCount();
    void SetActionHandle(const ptr<ZActionHandle>& handle);
    ZActionHandle* GetActionHandle() const { return mActionHandle.get(); }

    // ---- components (node side) ----
    ZComponent* GetComponent(const std::string& name) const;
    std::vector<ZComponent*> GetComponents(const std::string& name) const;
    std::vector<ZComponent*>& GetAllComponents();
    bool IsCanAddComponent(const std::string& name) const;
    ZComponentSet* GetComponentSet() const { return mComponents.get(); }

    static void Reflect(ZMetaData& meta);

    // Levels below a root that attaching may reach. Every walk of the tree (visiting, entering the
    // scene, releasing a subtree) recurses once per level, so the bound keeps them within the stack
    // and keeps the attach-time checks cheap.
    static constexpr int kMaxTreeDepth = 1000;

protected:
    void PropagateDisplayedOpacity(float factor);
    void DisableCascadeOpacity();
    bool ContainsLocalPoint(const vec2& localPoint) const;
    // The rectangle's corners (0, 0), (w, 0), (w, -h), (0, -h) through the current world matrix.
    void WorldCorners(vec2 (&corners)[4]) const;
    // Logs and answers true when `child` is being destroyed, is this node or one of its ancestors, or
    // when attaching it would make the tree deeper than kMaxTreeDepth.
    bool RefuseCycle(ZNode2D* child, const char* operation) const;
    // AttachChild's and InsertChild's shared steps, after the type check: the refusals, the detach
    // from the old parent, then the child is placed at `index` (at the end when negative).
    bool PlaceChild(ZNode2D* child, int index, const char* operation);
    // Places a child that hangs nowhere (the list's reference taken), then lets it enter the scene
    // and start.
    void PlaceDetached(ZNode2D* child, int index);
    // A child just attached: started when this node runs, then given its displayed opacity, unless
    // its start took it away again.
    void StartAttached(ZNode2D* child);
    // Gives up a child whose entry has already left the list: DetachChild's steps when it hangs
    // here, else only the list's reference.
    void ReleaseChild(ZNode2D* child);
    // The ray pick of this node and (when recursive) its subtree. A hit point of the node's plane counts
    // when `inside` accepts it (given in local and world coordinates); without one, when it lies in
    // the node rectangle.
    ZNode2D* PickNodesByRayImpl(const vec3& from, const vec3& to, std::vector<RayHit>& hits, bool recursive,
                                uint32_t depth,
                                const std::function<bool(const vec2& local, const vec3& world)>& inside = nullptr);

public:
    bool mMatrixDirty = true;
    bool mInverseMatrixDirty = true;
    bool mColorDirty = true;
    ZScene* mScene = nullptr;
    ZNode2D* mParent = nullptr;
    // Each child holds one reference, taken on attach and released on detach.
    std::vector<ZNode2D*> mChilds;
    // Kept by the component set (read it, never write it): false while the set holds no component,
    // so that a frame passes plain nodes without calling into their empty set. It lies beside the
    // other fields every frame reads.
    bool mHasComponents = false;
    bool mIsAnchorPercent = false;
    bool mIsPositionPercent = false;
    bool mIsSizePercent = false;
    bool mVisible = true;
    bool mSelected = false;
    bool mPaused = false;
    bool mStarted = false;
    bool mVisibilityCheck = true;
    bool mCascadeOpacityEnabled = true;
    // Set as the destructor starts: hooks it runs (a component's removal) may still reach the node.
    bool mGoing = false;
    std::string mName;
    std::string mUniqueName;
    vec3 mPosition{ 0.0f, 0.0f, 0.0f };
    ZColor mColor{ 1.0f, 1.0f, 1.0f, 1.0f };
    // Red, green and blue follow mColor on every GetDisplayedColor; alpha is the cascaded opacity.
    ZColor mDisplayedColor{ 1.0f, 1.0f, 1.0f, 1.0f };
    float mRotation = 0.0f;
    vec2 mScale{ 1.0f, 1.0f };
    vec2 mSize{ 1.0f, 1.0f };
    vec2 mAnchor{ 0.0f, 0.0f };
    int mTag = -1;
    ZBoundingBox mBoundingBox;
    vec2 mSizeInPoints{ 1.0f, 1.0f };
    mat4x4 mWorldMatrix;
    mat4x4 mInverseWorldMatrix;
    bool mBlendModeAuto = true;
    ZBlendMode mBlendMode = ZBlendMode::Normal;
    ptr<ZComponentSet> mComponents;
    ptr<ZActionHandle> mActionHandle;
    // Where the node's draw reads besides the node (a drawable's vertices and indices), noted by the
    // drawable as it draws; a visit of the parent asks for it a little ahead. Only a hint: memory is
    // never read through it, so a stale address costs nothing.
    const void* mDrawData[2] = { nullptr, nullptr };

private:
    // Update and visit walk the child list in place; a change of the list during the walk (a child
    // attached, detached or moved by a hook) first hands the walk a copy of the list as it stood,
    // holding a reference to each child, so the walk goes on as if it had copied the list at the start.
    struct ChildWalk;
    template <typename Fn>
    bool ForEachChild(bool forDraw, Fn&& fn);
    ChildWalk* mChildWalks = nullptr;

    void RebuildMatrix();
    void RebuildColor();
};
