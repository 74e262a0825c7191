#include "scene/ZNode2D.h"

#include "core/ZKeepAlive.h"
#include "core/ZLog.h"
#include "core/ZWeak.h"
#include "math/PolygonGeometry.h"
#include "scene/ZAction.h"
#include "scene/ZActionHandle.h"
#include "scene/ZScene.h"
#include "scene/ZSceneHooks.h"

#include <algorithm>
#include <cmath>
#include <cstring>

void (*gStartActionHook)(ZNode2D* node, ZAction* action) = nullptr;

namespace
{
// Degrees to radians with the engine's single-precision pi one step below the nearest.
constexpr float kDegToRad = 3.1415925f / 180.0f;

// Relative nearly-equal test of the transform setters; NaN always counts as different.
bool NearlyEqual(float a, float b, float divisor)
{
    if (std::isnan(a) || std::isnan(b))
        return false;
    const float d = divisor == 0.0f ? 1.0f : divisor;
    return std::fabs((a - b) / d) < 0.000001f;
}

vec3 Transform(const mat4x4& m, const vec3& p)
{
    const float* e = m.m;
    return vec3{ e[0] * p.x + e[4] * p.y + e[8] * p.z + e[12], e[1] * p.x + e[5] * p.y + e[9] * p.z + e[13],
                 e[2] * p.x + e[6] * p.y + e[10] * p.z + e[14] };
}

vec2 Transform2(const mat4x4& m, float x, float y)
{
    const vec3 r = Transform(m, vec3{ x, y, 0.0f });
    return vec2{ r.x, r.y };
}

// Levels below `node` (0 for a leaf), walked without recursion.
int SubtreeHeight(const ZNode2D* node)
{
    int height = 0;
    std::vector<std::pair<const ZNode2D*, int>> pending{ { node, 0 } };
    while (!pending.empty())
    {
        const auto [current, level] = pending.back();
        pending.pop_back();
        height = std::max(height, level);
        for (const ZNode2D* child : current->mChilds)
            pending.emplace_back(child, level + 1);
    }
    return height;
}

const char* const kBlendModeNames[] = { "NoBlend", "Normal", "Premultiplied", "Additive",
                                        "Multiply", "Darken", "Lighten", "Overlay" };

std::vector<ptr<ZAction>>& EmptyActions()
{
    static std::vector<ptr<ZAction>> empty;
    empty.clear();
    return empty;
}
} // namespace

struct ZNode2D::ChildWalk
{
    ChildWalk* mOuter = nullptr;
    // The list as it stood when the walk began, taken when it first changed under the walk.
    std::vector<ptr<ZNode2D>> mCopy;
    bool mCopied = false;
    bool mNodeGone = false;
};

ZNode2D::ZNode2D()
    : mComponents(new ZComponentSet())
{
    mComponents->SetOwner(this);
}

namespace
{
// Takes the first child out of the node's list: through the node class's DetachChild when it hangs
// there; a child that does not (a list that a reader filled but never finished, so nothing was ever
// attached) or that the detach left in place only gives up the list's reference. Every call shortens
// the list, so loops over it end.
void DropFirstChild(ZNode2D& node)
{
    std::vector<ZNode2D*>& childs = node.mChilds;
    ZNode2D* child = childs.front();
    const size_t count = childs.size();
    if (child && child->mParent == &node)
        node.DetachChild(child);
    if (childs.size() < count || childs.empty() || childs.front() != child)
        return;
    node.KeepChildWalks();
    childs.erase(childs.begin());
    if (child)
    {
        if (child->mParent == &node)
            child->mParent = nullptr;
        child->Dereference();
    }
}
} // namespace

ZNode2D::~ZNode2D()
{
    mGoing = true;
    if (mActionHandle)
    {
        mActionHandle->RemoveAllActions();
        mActionHandle->SetTarget(nullptr);
    }
    if (mComponents)
        mComponents->Clear();
    // A walk over the children under way (the node went in one of its children's hooks) goes on
    // over its own copy and never looks at this node again.
    KeepChildWalks();
    for (ChildWalk* walk = mChildWalks; walk; walk = walk->mOuter)
        walk->mNodeGone = true;
    mChildWalks = nullptr;
    // The children go first to last, as DetachChild would take them, but the list is handed over
    // whole instead of shortened from the front, so a node with many children goes in linear time.
    // Whatever a child's hooks attach meanwhile goes the same way.
    while (!mChilds.empty())
    {
        std::vector<ZNode2D*> childs;
        childs.swap(mChilds);
        for (ZNode2D* child : childs)
            ReleaseChild(child);
    }
    mParent = nullptr;
    mActionHandle.reset();
    mComponents.reset();
}

// ---------------------------------------------------------------- transform

void ZNode2D::SetPosition(const vec3& position)
{
    if (NearlyEqual(position.x, mPosition.x, mPosition.x) && NearlyEqual(position.y, mPosition.y, mPosition.y) &&
        NearlyEqual(position.z, mPosition.z, mPosition.z))
        return;
    mPosition = position;
    ShouldUpdateMatrix();
}

void ZNode2D::SetAnchor(const vec2& anchor)
{
    if (NearlyEqual(anchor.x, mAnchor.x, mAnchor.x) && NearlyEqual(anchor.y, mAnchor.y, mAnchor.y))
        return;
    vec2 value = anchor;
    if (mIsAnchorPercent)
    {
        value.x = value.x > 1.0f ? 1.0f : (value.x <= 0.0f ? 0.0f : value.x);
        value.y = value.y > 1.0f ? 1.0f : (value.y <= 0.0f ? 0.0f : value.y);
    }
    mAnchor = value;
    ShouldUpdateMatrix();
}

void ZNode2D::SetRotation(const float& rotation)
{
    if (rotation == mRotation)
        return;
    mRotation = rotation;
    ShouldUpdateMatrix();
}

void ZNode2D::SetScale(const vec2& scale)
{
    if (NearlyEqual(scale.x, mScale.x, scale.x) && NearlyEqual(scale.y, mScale.y, scale.y))
        return;
    mScale = scale;
    ShouldUpdateMatrix();
}

void ZNode2D::SetSize(const vec2& size)
{
    if (NearlyEqual(size.x, mSize.x, size.x) && NearlyEqual(size.y, mSize.y, size.y))
        return;
    vec2 value{ std::max(size.x, 0.0f), std::max(size.y, 0.0f) };
    OnResize(value);
    mSize = vec2{ std::max(value.x, 0.0f), std::max(value.y, 0.0f) };
    ShouldUpdateMatrix();
}

vec2 ZNode2D::GetSize()
{
    mSizeInPoints = GetSizeInPoints();
    return mSize;
}

void ZNode2D::SetPositionXY(float x, float y)
{
    SetPosition(vec3{ x, y, mPosition.z });
}

void ZNode2D::SetScaleXY(float x, float y)
{
    SetScale(vec2{ x, y });
}

void ZNode2D::SetSizeXY(float x, float y)
{
    SetSize(vec2{ x, y });
}

void ZNode2D::SetAnchorXY(float x, float y)
{
    SetAnchor(vec2{ x, y });
}

void ZNode2D::SetIsAnchorPercent(bool percent)
{
    if (percent == mIsAnchorPercent)
        return;
    // The stored size converts the anchor, not the size in points.
    if (percent)
    {
        mAnchor.x = mSize.x == 0.0f ? 0.0f : mAnchor.x / mSize.x;
        mAnchor.y = mSize.y == 0.0f ? 0.0f : mAnchor.y / mSize.y;
    }
    else
    {
        mAnchor.x *= mSize.x;
        mAnchor.y *= mSize.y;
    }
    mIsAnchorPercent = percent;
    ShouldUpdateMatrix();
}

void ZNode2D::SetIsPositionPercent(bool percent)
{
    if (percent == mIsPositionPercent)
        return;
    mIsPositionPercent = percent;
    ShouldUpdateMatrix();
}

void ZNode2D::SetIsSizePercent(bool percent)
{
    if (percent == mIsSizePercent)
        return;
    mIsSizePercent = percent;
    ShouldUpdateMatrix();
}

vec2 ZNode2D::GetSizeInPoints() const
{
    if (!mIsSizePercent)
        return mSize;
    if (!mParent)
        return vec2{ 0.0f, 0.0f };
    const vec2 parent = mParent->GetSizeInPoints();
    return vec2{ mSize.x * parent.x, mSize.y * parent.y };
}

vec3 ZNode2D::GetPositionInPoints() const
{
    if (!mIsPositionPercent)
        return mPosition;
    if (!mParent)
        return vec3{ 0.0f, 0.0f, mPosition.z };
    const vec2 parent = mParent->GetSizeInPoints();
    return vec3{ mPosition.x * parent.x, mPosition.y * parent.y, mPosition.z };
}

vec2 ZNode2D::GetAnchorInPoints() const
{
    if (!mIsAnchorPercent)
        return mAnchor;
    const vec2 size = GetSizeInPoints();
    return vec2{ mAnchor.x * size.x, mAnchor.y * size.y };
}

void ZNode2D::ShouldUpdateMatrix()
{
    if (mMatrixDirty)
        return;
    mMatrixDirty = true;
    for (ZNode2D* child : mChilds)
        child->ShouldUpdateMatrix();
}

void ZNode2D::RebuildMatrix()
{
    if (mParent)
        mParent->UpdateMatrixIfNeeded();
    UpdateMatrix();
    mMatrixDirty = false;
    mInverseMatrixDirty = true;
    if (mComponents && mHasComponents)
        mComponents->NotifyTransformChanged();
}

void ZNode2D::UpdateMatrix()
{
    const vec2 anchor = GetAnchorInPoints();
    const vec2 size = GetSizeInPoints();
    const vec3 position = GetPositionInPoints();
    mSizeInPoints = size;

    // Local = T(position) * R * S * T(-ax, +ay): the anchor point (ax, -ay) goes to the origin.
    const float sx = mScale.x;
    const float sy = mScale.y;
    float a = sx, b = 0.0f, c = 0.0f, d = sy; // upper-left 2x2, column-major: [a c; b d]
    float tx = -anchor.x * sx;
    float ty = anchor.y * sy;
    if (mRotation != 0.0f)
    {
        // Rotation about (0, 0, -1): (x, y) -> (cos*x + sin*y, -sin*x + cos*y), clockwise.
        const float angle = mRotation * kDegToRad;
        const float cs = std::cos(angle);
        const float sn = std::sin(angle);
        const float na = cs * a + sn * b, nb = -sn * a + cs * b;
        const float nc = cs * c + sn * d, nd = -sn * c + cs * d;
        const float ntx = cs * tx + sn * ty, nty = -sn * tx + cs * ty;
        a = na, b = nb, c = nc, d = nd, tx = ntx, ty = nty;
    }
    const float ptx = tx + position.x, pty = ty + position.y;
    float* world = mWorldMatrix.m;
    if (!mParent)
    {
        const float local[16] = { a, b, 0.0f, 0.0f, c, d, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, ptx, pty, position.z, 1.0f };
        std::memcpy(world, local, sizeof(local));
        return;
    }
    // The parent's matrix times the local one, each element summed as the matrix product sums it
    // (0 + p0 l0 + p1 l1 + p2 l2 + p3 l3), four rows at a time straight from the values above.
    using Column = float __attribute__((vector_size(16)));
    Column p[4];
    std::memcpy(p, mParent->mWorldMatrix.m, sizeof(p));
    const Column zero = { 0.0f, 0.0f, 0.0f, 0.0f };
    const Column w0 = zero + p[0] * a + p[1] * b + p[2] * 0.0f + p[3] * 0.0f;
    const Column w1 = zero + p[0] * c + p[1] * d + p[2] * 0.0f + p[3] * 0.0f;
    const Column w2 = zero + p[0] * 0.0f + p[1] * 0.0f + p[2] * 1.0f + p[3] * 0.0f;
    const Column w3 = zero + p[0] * ptx + p[1] * pty + p[2] * position.z + p[3] * 1.0f;
    std::memcpy(world, &w0, sizeof(w0));
    std::memcpy(world + 4, &w1, sizeof(w1));
    std::memcpy(world + 8, &w2, sizeof(w2));
    std::memcpy(world + 12, &w3, sizeof(w3));
}

vec3 ZNode2D::LocalToWorld(const vec3& point)
{
    UpdateMatrixIfNeeded();
    return Transform(mWorldMatrix, point);
}

vec3 ZNode2D::WorldToLocal(const vec3& point)
{
    UpdateMatrixIfNeeded();
    if (mInverseMatrixDirty)
    {
        mInverseWorldMatrix = mWorldMatrix.Inverse();
        mInverseMatrixDirty = false;
    }
    return Transform(mInverseWorldMatrix, point);
}

vec3 ZNode2D::GetWorldPosition()
{
    const vec2 anchor = GetAnchorInPoints();
    return LocalToWorld(vec3{ anchor.x, -anchor.y, 0.0f });
}

void ZNode2D::SetWorldPosition(const vec3& position)
{
    if (!mParent)
        SetPosition(position);
    else
        SetPosition(mParent->WorldToLocal(position));
}

float ZNode2D::GetWorldRotation() const
{
    float rotation = mRotation;
    for (const ZNode2D* node = mParent; node; node = node->mParent)
        rotation += node->GetRotation();
    while (rotation >= 360.0f)
        rotation -= 360.0f;
    return rotation;
}

vec2 ZNode2D::GetScaleWithParent() const
{
    if (!mParent)
        return mScale;
    const vec2 parent = mParent->GetScale();
    return vec2{ mScale.x * parent.x, mScale.y * parent.y };
}

ZRectF ZNode2D::GetLocalRect() const
{
    return ZRectF(vec2{ 0.0f, 0.0f }, GetSizeInPoints());
}

ZRectF ZNode2D::GetRect() const
{
    const vec3 position = GetPosition();
    return ZRectF(vec2{ position.x, position.y }, GetSizeInPoints());
}

ZRectF ZNode2D::GetWorldRect()
{
    const vec3 origin = LocalToWorld(vec3{ 0.0f, 0.0f, 0.0f });
    return ZRectF(vec2{ origin.x, origin.y }, GetSizeInPoints());
}

ZRectF ZNode2D::GetWorldBoundingBox() const
{
    vec2 corners[4];
    WorldCorners(corners);
    vec2 lo = corners[0], hi = corners[0];
    for (const vec2& p : corners)
    {
        lo.x = std::min(lo.x, p.x), lo.y = std::min(lo.y, p.y);
        hi.x = std::max(hi.x, p.x), hi.y = std::max(hi.y, p.y);
    }
    return ZRectF(lo, vec2{ hi.x - lo.x, hi.y - lo.y });
}

void ZNode2D::WorldCorners(vec2 (&corners)[4]) const
{
    const vec2 size = GetSizeInPoints();
    corners[0] = Transform2(mWorldMatrix, 0.0f, 0.0f);
    corners[1] = Transform2(mWorldMatrix, size.x, 0.0f);
    corners[2] = Transform2(mWorldMatrix, size.x, -size.y);
    corners[3] = Transform2(mWorldMatrix, 0.0f, -size.y);
}

ZRectF ZNode2D::GetLocalBoundingBox() const
{
    return ZRectF(vec2{ 0.0f, 0.0f }, GetSizeInPoints());
}

bool ZNode2D::IsVisibleInHierarchy() const
{
    for (const ZNode2D* node = this; node; node = node->mParent)
    {
        if (!node->IsVisible())
            return false;
    }
    return true;
}

// ---------------------------------------------------------------- colour

void ZNode2D::SetColor(const ZColor& color)
{
    mColor = color;
    mDisplayedColor.a = color.a;
    mColorDirty = true;
    UpdateDisplayedOpacity();
}

void ZNode2D::SetOpacity(const float& opacity)
{
    mColor.a = opacity;
    mDisplayedColor.a = opacity;
    mColorDirty = true;
    UpdateDisplayedOpacity();
}

const ZColor& ZNode2D::GetDisplayedColor()
{
    mDisplayedColor.r = mColor.r;
    mDisplayedColor.g = mColor.g;
    mDisplayedColor.b = mColor.b;
    return mDisplayedColor;
}

void ZNode2D::SetVisible(bool visible)
{
    if (visible != mVisible)
        UpdateDisplayedOpacity();
    mVisible = visible;
}

void ZNode2D::UpdateDisplayedOpacity()
{
    float factor = 1.0f;
    if (IsCascadeOpacityEnabled() && mParent && mParent->IsCascadeOpacityEnabled())
        factor = mParent->GetDisplayedOpacity();
    PropagateDisplayedOpacity(factor);
}

void ZNode2D::PropagateDisplayedOpacity(float factor)
{
    mDisplayedColor.a = mColor.a * factor;
    OnUpdateColor();
    const float displayed = mDisplayedColor.a;
    for (ZNode2D* child : mChilds)
        child->PropagateDisplayedOpacity(displayed);
}

void ZNode2D::DisableCascadeOpacity()
{
    mDisplayedColor.a = mColor.a;
    OnUpdateColor();
    for (ZNode2D* child : mChilds)
        child->PropagateDisplayedOpacity(1.0f);
}

void ZNode2D::SetCascadeOpacityEnabled(bool enabled)
{
    if (enabled == mCascadeOpacityEnabled)
        return;
    mCascadeOpacityEnabled = enabled;
    if (enabled)
        UpdateDisplayedOpacity();
    else
        DisableCascadeOpacity();
}

void ZNode2D::ShouldUpdateColor()
{
    if (mColorDirty)
        return;
    mColorDirty = true;
    for (ZNode2D* child : mChilds)
        child->ShouldUpdateColor();
}

void ZNode2D::RebuildColor()
{
    if (mParent)
        mParent->UpdateColorIfNeeded();
    OnUpdateColor();
    mColorDirty = false;
}

ZBlendMode ZNode2D::GetBlendMode() const
{
    return mBlendModeAuto ? ZBlendMode::Normal : mBlendMode;
}

std::string ZNode2D::GetBlendModeName() const
{
    if (mBlendModeAuto)
        return "Auto";
    const int value = static_cast<int>(mBlendMode);
    if (value < 0 || value > 7)
        return std::string();
    return kBlendModeNames[value];
}

void ZNode2D::SetBlendModeName(const std::string& name)
{
    if (name == "Auto")
    {
        mBlendModeAuto = true;
    }
    else
    {
        mBlendModeAuto = false;
        for (int i = 0; i < 8; ++i)
        {
            if (name == kBlendModeNames[i])
                mBlendMode = static_cast<ZBlendMode>(i);
        }
    }
    ShouldUpdateColor();
}

// ---------------------------------------------------------------- tree

bool ZNode2D::AttachChild(ZNode2D* child)
{
    if (!child)
        return false;
    if (!CanAttachChild(child->GetMetaData()))
        return false;
    return PlaceChild(child, -1, "AttachChild");
}

bool ZNode2D::PlaceChild(ZNode2D* child, int index, const char* operation)
{
    if (RefuseCycle(child, operation))
        return false;
    // The list's reference, taken first: the detach from the old parent would release the child.
    child->Reference();
    if (child->mParent)
    {
        // The detach runs the child's OnStop and its components' hooks, which may take away this node,
        // the old parent or the child's new place; all three are held across it and asked again after.
        const ZWeak<ZNode2D> self(this);
        const ptr<ZNode2D> keepSelf = KeepAlive(this);
        const ptr<ZNode2D> keepOld = KeepAlive(child->mParent);
        child->mParent->DetachChild(child);
        const char* refusal = nullptr;
        if (!self.Get() || (keepSelf && GetReferencesCount() == 1))
            refusal = ": the new parent was removed while the node left its old parent";
        else if (child->mParent == this)
        {
            // The hooks did the move themselves.
            child->Dereference();
            return true;
        }
        else if (child->mParent)
            refusal = ": the node was placed elsewhere while it left its old parent";
        if (refusal || RefuseCycle(child, operation))
        {
            if (refusal)
                LogError(std::string(operation) + refusal);
            child->Dereference();
            return false;
        }
        PlaceDetached(child, index);
        return true;
    }
    PlaceDetached(child, index);
    return true;
}

void ZNode2D::PlaceDetached(ZNode2D* child, int index)
{
    const int count = static_cast<int>(mChilds.size());
    KeepChildWalks();
    if (index < 0)
        mChilds.push_back(child);
    else
        mChilds.insert(mChilds.begin() + std::clamp(index, 0, count), child);
    child->mParent = this;
    // Held: the scene entry and the start run hooks that may detach it again (which releases it).
    const ptr<ZNode2D> keep(child);
    if (mScene)
        child->OnEnterScene(mScene);
    if (child->mParent != this)
        return;
    child->ShouldUpdateMatrix();
    StartAttached(child);
}

void ZNode2D::StartAttached(ZNode2D* child)
{
    if (mStarted)
    {
        // Held: its hooks may detach it again (which releases it) or release this node.
        const ptr<ZNode2D> keep(child);
        child->Start();
        if (child->mParent != this)
            return;
    }
    child->UpdateDisplayedOpacity();
}

bool ZNode2D::RefuseCycle(ZNode2D* child, const char* operation) const
{
    // A node on its way out would be held by its new parent after it is freed.
    if (child->mGoing)
    {
        LogError(std::string(operation) + ": a node that is being destroyed cannot be placed in a tree");
        return true;
    }
    // A node can never become its own ancestor: that would make a cycle that owns itself.
    int depth = 1;
    for (const ZNode2D* node = this; node; node = node->mParent, ++depth)
    {
        if (node == child)
        {
            LogError(std::string(operation) + ": a node cannot be placed under itself or one of its descendants");
            return true;
        }
    }
    if (depth + SubtreeHeight(child) <= kMaxTreeDepth + 1)
        return false;
    LogError(std::string(operation) + ": the tree would be deeper than " + std::to_string(kMaxTreeDepth) +
             " levels");
    return true;
}

void ZNode2D::DetachChild(ZNode2D* child)
{
    if (!child || child->mParent != this)
        return;
    child->mParent = nullptr;
    if (child->mScene)
        child->OnExitScene();
    auto it = std::find(mChilds.begin(), mChilds.end(), child);
    if (it != mChilds.end())
    {
        KeepChildWalks();
        mChilds.erase(it);
    }
    child->ShouldUpdateMatrix();
    if (mStarted)
        child->Stop();
    child->Dereference();
}

void ZNode2D::ReleaseChild(ZNode2D* child)
{
    if (!child)
        return;
    if (child->mParent != this)
    {
        // Never attached here (a list a reader filled but never finished): only the list's reference.
        child->Dereference();
        return;
    }
    // The node's own detach: the entry has left the list already, so it finds nothing to erase.
    ZNode2D::DetachChild(child);
}

bool ZNode2D::InsertChild(ZNode2D* child, int index)
{
    if (!child)
        return false;
    return PlaceChild(child, std::max(index, 0), "InsertChild");
}

ZNode2D* ZNode2D::GetChildNode(int index) const
{
    if (index < 0 || index >= static_cast<int>(mChilds.size()))
        return nullptr;
    return mChilds[static_cast<size_t>(index)];
}

ZNode2D* ZNode2D::GetFirstChild() const
{
    return mChilds.empty() ? nullptr : mChilds.front();
}

bool ZNode2D::HasChild(ZNode2D* child) const
{
    return std::find(mChilds.begin(), mChilds.end(), child) != mChilds.end();
}

int ZNode2D::GetIndexOf(ZNode2D* child) const
{
    auto it = std::find(mChilds.begin(), mChilds.end(), child);
    return it == mChilds.end() ? -1 : static_cast<int>(it - mChilds.begin());
}

int ZNode2D::GetIndexByName(const std::string& name) const
{
    for (size_t i = 0; i < mChilds.size(); ++i)
    {
        if (mChilds[i]->mName == name)
            return static_cast<int>(i);
    }
    return -1;
}

ZNode2D* ZNode2D::GetRoot() const
{
    if (!mParent)
        return nullptr;
    ZNode2D* node = mParent;
    while (node->mParent)
        node = node->mParent;
    return node;
}

bool ZNode2D::IsChildOf(const ZNode2D* ancestor) const
{
    for (const ZNode2D* node = mParent; node; node = node->mParent)
    {
        if (node == ancestor)
            return true;
    }
    return false;
}

void ZNode2D::SetParent(ZNode2D* parent)
{
    mParent = parent;
    ShouldUpdateMatrix();
}

void ZNode2D::DetachAllChilds()
{
    // A child's hooks may let go of this node's last reference elsewhere.
    const ptr<ZNode2D> keep = KeepAlive(this);
    while (!mChilds.empty())
        DropFirstChild(*this);
}

namespace
{
// Walks run over a snapshot holding references, so a hook that changes the child list (or
// releases a child) never makes the walk touch a released node.
std::vector<ptr<ZNode2D>> Snapshot(const std::vector<ZNode2D*>& childs)
{
    return std::vector<ptr<ZNode2D>>(childs.begin(), childs.end());
}
} // namespace

void ZNode2D::KeepChildWalks()
{
    for (ChildWalk* walk = mChildWalks; walk; walk = walk->mOuter)
    {
        if (walk->mCopied)
            continue;
        walk->mCopy.assign(mChilds.begin(), mChilds.end());
        walk->mCopied = true;
    }
}

// Calls `fn` for each child of the list as it stood when the walk began that still hangs here when
// its turn comes, holding a reference to it meanwhile. The node itself may go during the walk: it
// is then only compared with, never read, and the answer is true.
template <typename Fn>
bool ZNode2D::ForEachChild(bool forDraw, Fn&& fn)
{
    const size_t count = mChilds.size();
    if (count == 0)
        return false;
    const ZNode2D* const self = this;
    ChildWalk walk;
    walk.mOuter = mChildWalks;
    mChildWalks = &walk;
    // The record leaves the node also when a hook's script error unwinds the walk.
    struct Unlink
    {
        ZNode2D* mNode;
        ChildWalk& mWalk;
        ~Unlink()
        {
            if (!mWalk.mNodeGone)
                mNode->mChildWalks = mWalk.mOuter;
        }
    } unlink{ this, walk };
    // A frame spends much of its walk waiting for children to come in from memory: the ones a few
    // places ahead are asked for early.
    // A visit asks for the memory the child's draw reads, too, once the child itself has come in.
    constexpr size_t kAhead = 6;
    constexpr size_t kDrawAhead = 3;
    constexpr int kLines = 8;
    for (size_t i = 0; i < count; ++i)
    {
        if (!walk.mCopied && i + kAhead < mChilds.size())
        {
            const char* ahead = reinterpret_cast<const char*>(mChilds[i + kAhead]);
            for (int line = 0; line < kLines; ++line)
                __builtin_prefetch(ahead + 64 * line);
        }
        if (forDraw && !walk.mCopied && i + kDrawAhead < mChilds.size())
        {
            if (const ZNode2D* ahead = mChilds[i + kDrawAhead])
            {
                const char* vertices = static_cast<const char*>(ahead->mDrawData[0]);
                for (int line = 0; line < 3; ++line)
                    __builtin_prefetch(vertices + 64 * line);
                __builtin_prefetch(ahead->mDrawData[1]);
            }
        }
        ZNode2D* child = nullptr;
        const std::vector<ZNode2D*>* list = walk.mCopied ? nullptr : &mChilds;
        if (list ? i >= list->size() : i >= walk.mCopy.size())
            break;
        child = list ? (*list)[i] : walk.mCopy[i].get();
        if (!child || child->mParent != self)
            continue;
        ptr<ZNode2D> keep(child);
        fn(child);
    }
    return walk.mNodeGone;
}

void ZNode2D::OnEnterScene(ZScene* scene)
{
    if (!scene)
        return;
    mScene = scene;
    scene->OnNodeAdded(this);
    for (const ptr<ZNode2D>& child : Snapshot(mChilds))
    {
        if (child->mParent == this)
            child->OnEnterScene(scene);
    }
}

void ZNode2D::OnExitScene()
{
    if (!mScene)
        return;
    for (const ptr<ZNode2D>& child : Snapshot(mChilds))
    {
        if (child->mScene)
            child->OnExitScene();
    }
    mScene->OnNodeRemoved(this);
    mScene = nullptr;
}

void ZNode2D::Start()
{
    mStarted = true;
    for (const ptr<ZNode2D>& child : Snapshot(mChilds))
    {
        if (child->mParent == this)
            child->Start();
    }
    mComponents->Start();
}

void ZNode2D::Stop()
{
    mComponents->Stop();
    for (const ptr<ZNode2D>& child : Snapshot(mChilds))
    {
        if (child->mParent == this)
            child->Stop();
    }
    mStarted = false;
}

void ZNode2D::OnPause()
{
    mComponents->Pause();
    mPaused = true;
}

void ZNode2D::OnResume()
{
    mPaused = false;
    mComponents->Resume();
}

void ZNode2D::AfterDeserialize()
{
    KeepChildWalks();
    std::erase(mChilds, nullptr);
    for (ZNode2D* child : mChilds)
    {
        child->mParent = this;
        child->ShouldUpdateMatrix();
        child->ShouldUpdateColor();
        child->UpdateDisplayedOpacity();
    }
    if (!mComponents)
        mComponents = new ZComponentSet();
    mComponents->SetOwner(this);
}

void ZNode2D::Enumerate(const std::function<void(ZNode2D*)>& fn)
{
    if (!fn)
        return;
    for (const ptr<ZNode2D>& child : Snapshot(mChilds))
    {
        fn(child.get());
        child->Enumerate(fn);
    }
}

// ---------------------------------------------------------------- frame

void ZNode2D::Update(float dt)
{
    // Held from the first hook on: a component's update may take this node out of its tree, and a
    // script may update a node that only its parent holds. It goes when its update has ended.
    ptr<ZNode2D> keep;
    if (!mPaused)
    {
        UpdateMatrixIfNeeded();
        UpdateColorIfNeeded();
        if (mHasComponents)
        {
            keep = KeepAlive(this);
            mComponents->Update(dt);
        }
    }
    ForEachChild(false, [dt](ZNode2D* child) { child->Update(dt); });
}

void ZNode2D::Visit()
{
    if (!IsVisible())
        return;
    UpdateMatrixIfNeeded();
    UpdateColorIfNeeded();
    // The set is held while its hooks run: the node may go during them or its children's visit.
    // A node without components takes it up once one arrives (and the node is still there).
    ptr<ZComponentSet> components;
    if (mHasComponents)
        components = mComponents;
    if (components)
        components->Draw(0);
    Draw();
    if (!components && mHasComponents)
        components = mComponents;
    if (components)
        components->Draw(1);
    const bool gone = ForEachChild(true, [](ZNode2D* child) { child->Visit(); });
    if (!components && !gone && mHasComponents)
        components = mComponents;
    if (components)
        components->Draw(2);
}

bool ZNode2D::ContainsLocalPoint(const vec2& localPoint) const
{
    const vec2 size = GetSizeInPoints();
    const vec2 corners[4] = { { 0.0f, 0.0f }, { size.x, 0.0f }, { size.x, -size.y }, { 0.0f, -size.y } };
    return IsPointInPolygon(corners, 4, localPoint);
}

ZNode2D* ZNode2D::PickNode(const vec2& point, bool recursive)
{
    if (!IsVisible())
        return nullptr;
    UpdateMatrixIfNeeded();
    if (recursive)
    {
        std::vector<ptr<ZNode2D>> childs = Snapshot(mChilds);
        for (auto it = childs.rbegin(); it != childs.rend(); ++it)
        {
            if (ZNode2D* hit = (*it)->PickNode(point, true))
                return hit;
        }
    }
    vec2 corners[4];
    WorldCorners(corners);
    return IsPointInPolygon(corners, 4, point) ? this : nullptr;
}

ZNode2D* ZNode2D::PickNodesByRay(const vec3& from, const vec3& to, std::vector<RayHit>& hits, bool recursive,
                                 uint32_t depth)
{
    return PickNodesByRayImpl(from, to, hits, recursive, depth);
}

ZNode2D* ZNode2D::PickNodesByRayImpl(const vec3& from, const vec3& to, std::vector<RayHit>& hits, bool recursive,
                                     uint32_t depth,
                                     const std::function<bool(const vec2& local, const vec3& world)>& inside)
{
    if (!IsVisible())
        return nullptr;
    UpdateMatrixIfNeeded();
    if (recursive)
    {
        std::vector<ptr<ZNode2D>> childs = Snapshot(mChilds);
        for (auto it = childs.rbegin(); it != childs.rend(); ++it)
            (*it)->PickNodesByRay(from, to, hits, true, depth + 1);
    }
    const vec3 localFrom = WorldToLocal(from);
    const vec3 localTo = WorldToLocal(to);
    const vec3 dir{ localTo.x - localFrom.x, localTo.y - localFrom.y, localTo.z - localFrom.z };
    if (std::fabs(dir.z) >= 0.000001f)
    {
        const float t = -localFrom.z / dir.z;
        if (t >= 0.0f && t <= 1.0f)
        {
            const vec3 local{ localFrom.x + t * dir.x, localFrom.y + t * dir.y, 0.0f };
            const vec3 world = LocalToWorld(local);
            if (inside ? inside(vec2{ local.x, local.y }, world) : ContainsLocalPoint(vec2{ local.x, local.y }))
            {
                const float dx = world.x - from.x, dy = world.y - from.y, dz = world.z - from.z;
                hits.emplace_back(this, std::sqrt(dx * dx + dy * dy + dz * dz));
            }
        }
    }
    if (depth != 0)
        return nullptr;
    if (hits.empty())
        return nullptr;
    std::stable_sort(hits.begin(), hits.end(), [](const RayHit& a, const RayHit& b) { return a.second < b.second; });
    return hits.front().first;
}

// ---------------------------------------------------------------- names, paths, tags

bool ZNode2D::SetName(const std::string& name)
{
    if (name.empty())
        return false;
    if (mParent && mParent->FindNode(mParent->mName + "/" + name))
        return false;
    mName = name;
    return true;
}

ZNode2D* ZNode2D::FindNode(const std::string& path)
{
    if (!path.empty() && path[0] == '@')
    {
        if (!mUniqueName.empty() && path.compare(1, std::string::npos, mUniqueName) == 0)
            return this;
        for (const ptr<ZNode2D>& child : Snapshot(mChilds))
        {
            if (ZNode2D* found = child->FindNode(path))
                return found;
        }
        return nullptr;
    }
    if (path == mName)
        return this;
    const size_t slash = path.find('/');
    if (slash == std::string::npos)
        return nullptr;
    if (path.compare(0, slash, mName) != 0 || slash != mName.size())
        return nullptr;
    const std::string rest = path.substr(slash + 1);
    for (ZNode2D* child : mChilds)
    {
        if (ZNode2D* found = child->FindNode(rest))
            return found;
    }
    return nullptr;
}

std::vector<ZNode2D*> ZNode2D::FindNodes(const std::function<bool(ZNode2D*)>& predicate)
{
    std::vector<ZNode2D*> result;
    if (!predicate)
        return result;
    if (predicate(this))
        result.push_back(this);
    Enumerate([&](ZNode2D* node) {
        if (predicate(node))
            result.push_back(node);
    });
    return result;
}

std::string ZNode2D::GetPath() const
{
    std::string path = mName;
    for (const ZNode2D* node = mParent; node; node = node->mParent)
        path = node->mName + "/" + path;
    return path;
}

ZNode2D* ZNode2D::GetChildByTag(int tag) const
{
    for (ZNode2D* child : mChilds)
    {
        if (child->mTag == tag)
            return child;
    }
    return nullptr;
}

std::vector<ZNode2D*> ZNode2D::GetChildsByTag(int tag) const
{
    std::vector<ZNode2D*> result;
    for (ZNode2D* child : mChilds)
    {
        if (child->mTag == tag)
            result.push_back(child);
    }
    return result;
}

// ---------------------------------------------------------------- actions

void ZNode2D::StartAction(ZAction* action)
{
    if (gStartActionHook)
        gStartActionHook(this, action);
    else
        ptr<ZAction> dropped(action);
}

void ZNode2D::StopActions()
{
    if (mActionHandle)
        mActionHandle->RemoveAllActions();
}

void ZNode2D::StopActionsByTag(int tag)
{
    if (mActionHandle)
        mActionHandle->RemoveActionsByTag(tag);
}

ZAction* ZNode2D::GetActionByTag(int tag) const
{
    return mActionHandle ? mActionHandle->GetActionByTag(tag) : nullptr;
}

std::vector<ZAction*> ZNode2D::GetActionsByTag(int tag) const
{
    return mActionHandle ? mActionHandle->GetActionsByTag(tag) : std::vector<ZAction*>();
}

std::vector<ptr<ZAction>>& ZNode2D::GetRunningActions()
{
    return mActionHandle ? mActionHandle->GetActions() : EmptyActions();
}

size_t ZNode2D::GetRunningActionsCount()
{
    return GetRunningActions().size();
}

void ZNode2D::SetActionHandle(const ptr<ZActionHandle>& handle)
{
    mActionHandle = handle;
}

// ---------------------------------------------------------------- components

void ZNode2D::AddComponent(ZComponent* component)
{
    if (component)
        mComponents->Add(component);
}

void ZNode2D::RemoveComponent(ZComponent* component)
{
    if (component)
        mComponents->Remove(component);
}

void ZNode2D::RemoveComponent(const std::string& name)
{
    if (ZComponent* component = mComponents->Get(name))
        mComponents->Remove(component);
}

void ZNode2D::RemoveAllComponents()
{
    mComponents->Clear();
}

ZComponent* ZNode2D::GetComponent(const std::string& name) const
{
    return mComponents->Get(name);
}

std::vector<ZComponent*> ZNode2D::GetComponents(const std::string& name) const
{
    return mComponents->GetAllByName(name);
}

std::vector<ZComponent*>& ZNode2D::GetAllComponents()
{
    return mComponents->GetAll();
}

bool ZNode2D::IsCanAddComponent(const std::string& name) const
{
    return mComponents->IsCanAdd(name);
}
