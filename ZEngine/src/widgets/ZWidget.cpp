// ZWidget: layout (margins, dock Fill, per-axis percent), the pixel-truncated world matrix with the
// parent's scroll offset, the even-odd hit test with the resize band, and drawing with scissor clipping.
#include "widgets/ZWidget.h"

#include "core/RegisterType.h"
#include "platform/ZFileDropEvent.h"
#include "platform/ZMouseEvent.h"
#include "render/ZRender.h"
#include "widgets/ZDragHandlerDefault.h"
#include "widgets/ZUIManager.h"

#include <algorithm>
#include <cmath>

namespace
{
// The initializer runs during static initialization, so the type registers itself without a call
// from elsewhere; the bool only gives the lambda something to initialize.
const bool sWidgetRegistered = [] {
    RegisterType<ZWidget>("ZWidget", &ZWidget::Reflect);
    return true;
}();

// The relative size test of the layout: |new - cached| / cached, a cached 0 counting as 1.
bool SizeDiffers(float value, float cached)
{
    const float divisor = cached == 0.0f ? 1.0f : cached;
    // The negated comparison makes a NaN count as a difference. Going from 100 to 200 gives 1 and
    // differs; from a cached 0 to 5 gives 5 instead of a division by zero.
    return !(std::fabs((value - cached) / divisor) < 1e-6f);
}

bool SizeDiffers(const vec2& value, const vec2& cached)
{
    return SizeDiffers(value.x, cached.x) || SizeDiffers(value.y, cached.y);
}

// Transforms a point at z 0 by a column-major matrix: the translation sits in elements 12 and 13,
// and there is no divide by w.
vec2 Apply(const mat4x4& m, float x, float y)
{
    const float* e = m.m;
    return vec2(e[0] * x + e[4] * y + e[12], e[1] * x + e[5] * y + e[13]);
}

vec4 ToVec4(const ZColor& c)
{
    return vec4(c.r, c.g, c.b, c.a);
}
} // namespace

bool IsTransparent(const ZColor& color)
{
    return std::fabs(color.r) <= 1e-6f && std::fabs(color.g) <= 1e-6f && std::fabs(color.b) <= 1e-6f &&
           std::fabs(color.a) <= 1e-6f;
}

ZWidget::ZWidget()
{
    mColor = ZColor(0.9f, 0.9f, 0.9f, 1.0f);
    mDisplayedColor = mColor;
}

ZWidget::ZWidget(const std::string& name) : ZWidget()
{
    SetName(name);
}

ZWidget::~ZWidget()
{
    // The manager keeps plain pointers to the focused, hovered and pressed widgets, so it has to
    // hear of the death of any widget, including one that was never top-level.
    if (ZUIManager* manager = ZUIManager::InstanceIfAlive())
        manager->OnWidgetDestroyed(this);
}

ZMetaData* ZWidget::GetMetaData() const
{
    return ::GetMetaData<ZWidget>();
}

void ZWidget::Reflect(ZMetaData& meta)
{
    meta.AddBase<ZNode2D, ZWidget>().AddConstructor<ZWidget>();
}

// ---------------------------------------------------------------- virtual defaults

void ZWidget::SetBorderColor(const ZColor& color)
{
    mBorderColor = color;
    ShouldUpdateColor();
}

void ZWidget::OnContextMenu(ZContextMenu* menu)
{
    if (ZWidget* parent = GetParentWidget())
        parent->OnContextMenu(menu);
}

bool ZWidget::OnDragEnter(ZDragHandler* handler)
{
    // The four drag-target defaults each climb to the parent on their own, so a widget that
    // overrides only some of them leaves the rest to an ancestor. With no widget parent left the
    // drag is refused.
    ZWidget* parent = GetParentWidget();
    return parent ? parent->OnDragEnter(handler) : false;
}

void ZWidget::OnDragOver(ZDragHandler* handler)
{
    if (ZWidget* parent = GetParentWidget())
        parent->OnDragOver(handler);
}

void ZWidget::OnDragLeave(ZDragHandler* handler)
{
    if (ZWidget* parent = GetParentWidget())
        parent->OnDragLeave(handler);
}

void ZWidget::OnDrop(ZDragHandler* handler)
{
    if (ZWidget* parent = GetParentWidget())
        parent->OnDrop(handler);
}

bool ZWidget::OnDragStart(const vec2& position)
{
    // The request climbs to the nearest movable ancestor; if there is none, the topmost widget
    // falls through and begins the default drag for itself.
    if (!mMovable)
    {
        if (ZWidget* parent = GetParentWidget())
            return parent->OnDragStart(position);
    }
    // BeginDrag owns the handler even when it refuses, so nothing is deleted here.
    return ZUIManager::Instance()->BeginDrag(new ZDragHandlerDefault(this));
}

bool ZWidget::IsMovable() const
{
    // A percent axis stores a fraction of the parent in mPosition, not pixels, so such a widget
    // does not count as movable.
    return mMovable && !mPositionPercent.Any();
}

bool ZWidget::IsResizable() const
{
    return mResizable && !mSizePercent.Any();
}

// Works on the upright rectangle made from the world origin and the size. With the origin at (100,
// 50) and a size of 200 by 100, the point (95, 60) is on the left band and (95, 45) on the top
// left corner.
ZResizeEdge ZWidget::GetResizeEdge(const vec2& p)
{
    if (!IsResizable())
        return ResizeEdgeNone;
    const vec3 origin = LocalToWorld(vec3(0.0f, 0.0f, 0.0f));
    const vec2 size = GetSize();
    const float x0 = origin.x, y0 = origin.y, x1 = x0 + size.x, y1 = y0 + size.y;
    const float b = kResizeBand;
    if (p.x < x0 - b || p.x > x1 + b || p.y < y0 - b || p.y > y1 + b)
        return ResizeEdgeNone;
    // The bands lie strictly outside the rectangle: a point exactly on its edge sets no flag and
    // belongs to the widget's interior.
    const bool left = p.x >= x0 - b && p.x < x0;
    const bool right = p.x > x1 && p.x <= x1 + b;
    const bool top = p.y >= y0 - b && p.y < y0;
    const bool bottom = p.y > y1 && p.y <= y1 + b;
    // Corners go first, because there two flags are set and a side test would win too early.
    if (left && top)
        return ResizeEdgeTopLeft;
    if (top && right)
        return ResizeEdgeTopRight;
    if (left && bottom)
        return ResizeEdgeBottomLeft;
    if (right && bottom)
        return ResizeEdgeBottomRight;
    if (left)
        return ResizeEdgeLeft;
    if (right)
        return ResizeEdgeRight;
    if (top)
        return ResizeEdgeTop;
    if (bottom)
        return ResizeEdgeBottom;
    return ResizeEdgeNone;
}

// ---------------------------------------------------------------- layout

vec2 ZWidget::ParentSizeOf(const ZNode2D* node)
{
    // The parent's GetSize may in turn ask its own parent, so nested Fill and percent sizes
    // resolve up to the viewport.
    if (node->mParent)
        return node->mParent->GetSize();
    return vec2(static_cast<float>(gRender.GetViewportWidth()), static_cast<float>(gRender.GetViewportHeight()));
}

// More than a getter: it recomputes the effective size, compares it with the cached mSizeInPoints
// and calls OnResize on a change. Layout therefore follows a parent or viewport resize the next
// time anyone asks for the size.
vec2 ZWidget::GetSize()
{
    if (mDockType == ZDockType::Fill)
    {
        const vec2 parent = ParentSizeOf(this);
        // With the default margins of 1, a parent of 800 by 600 gives 798 by 598. Margins wider
        // than the parent give 0, not a negative size.
        vec2 size(std::max(parent.x - static_cast<float>(mMargins.mLeft + mMargins.mRight), 0.0f),
                  std::max(parent.y - static_cast<float>(mMargins.mTop + mMargins.mBottom), 0.0f));
        if (SizeDiffers(size, mSizeInPoints))
        {
            // Called before the cache is overwritten, so the handler can still read the old size
            // there; it takes the new one by reference and may alter it.
            OnResize(size);
            mSize = vec2(std::max(size.x, 0.0f), std::max(size.y, 0.0f));
        }
        mSizeInPoints = size;
        return size;
    }
    if (mDockType == ZDockType::None && mSizePercent.Any())
    {
        const vec2 parent = ParentSizeOf(this);
        // On a percent axis mSize is a fraction: 0.5 of a parent 800 wide gives 400. The result
        // goes only into the cache, since writing it to mSize would destroy the fraction.
        vec2 size(mSizePercent.x ? parent.x * mSize.x : mSize.x, mSizePercent.y ? parent.y * mSize.y : mSize.y);
        if (SizeDiffers(size, mSizeInPoints))
            OnResize(size);
        mSizeInPoints = size;
        return size;
    }
    mSizeInPoints = mSize;
    return mSize;
}

vec2 ZWidget::GetSizeInPoints() const
{
    // The cast is needed because GetSize refreshes the cache, so even this const call can trigger
    // OnResize.
    return const_cast<ZWidget*>(this)->GetSize();
}

vec2 ZWidget::GetAnchor() const
{
    if (mDockType == ZDockType::Fill)
        return vec2(0.0f, 0.0f);
    if (mDockType == ZDockType::None && mAnchorPercent.Any())
    {
        const vec2 size = const_cast<ZWidget*>(this)->GetSize();
        // An anchor in percent is a fraction of the widget's own size: 0.5 on a width of 200 is
        // 100 pixels.
        return vec2(mAnchorPercent.x ? size.x * mAnchor.x : mAnchor.x,
                    mAnchorPercent.y ? size.y * mAnchor.y : mAnchor.y);
    }
    return mAnchor;
}

vec3 ZWidget::GetPosition() const
{
    if (mDockType == ZDockType::Fill)
        return vec3(static_cast<float>(mMargins.mLeft), static_cast<float>(mMargins.mTop), 0.0f);
    if (mDockType == ZDockType::None && mPositionPercent.Any())
    {
        const vec2 parent = ParentSizeOf(this);
        const float x = mPositionPercent.x ? parent.x * mPosition.x : mPosition.x;
        const float y = mPositionPercent.y ? parent.y * mPosition.y : mPosition.y;
        // Half of a parent 801 wide is 400.5 and becomes 400. Positions in pixels are returned as
        // stored and truncated only in UpdateMatrix.
        return vec3(std::trunc(x), std::trunc(y), mPosition.z);
    }
    return mPosition;
}

void ZWidget::SetAnchor(const vec2& anchor)
{
    vec2 value = anchor;
    if (mAnchorPercent.Any())
    {
        // Fractions are held between 0 and 1, so (1.5, -0.2) becomes (1, 0).
        value.x = value.x > 1.0f ? 1.0f : (value.x <= 0.0f ? 0.0f : value.x);
        value.y = value.y > 1.0f ? 1.0f : (value.y <= 0.0f ? 0.0f : value.y);
    }
    mAnchor = value;
    ShouldUpdateMatrix();
}

void ZWidget::SetIsAnchorPercent(bool percent)
{
    // Sets both axes and keeps the node's single flag in step; mixed axes come from writing the
    // per-axis flags directly.
    mAnchorPercent = { percent, percent };
    mIsAnchorPercent = percent;
    ShouldUpdateMatrix();
}

void ZWidget::SetIsPositionPercent(bool percent)
{
    mPositionPercent = { percent, percent };
    mIsPositionPercent = percent;
    ShouldUpdateMatrix();
}

void ZWidget::SetIsSizePercent(bool percent)
{
    mSizePercent = { percent, percent };
    mIsSizePercent = percent;
    ShouldUpdateMatrix();
}

void ZWidget::SetMargins(int left, int right, int top, int bottom)
{
    mMargins = { left, right, top, bottom };
    ShouldUpdateMatrix();
}

void ZWidget::SetDockType(ZDockType dock)
{
    mDockType = dock;
    ShouldUpdateMatrix();
}

void ZWidget::SetScrollOffset(const vec2& offset)
{
    mScrollOffset = offset;
    // The offset is built into each child's matrix, not this widget's, so the descendants must be
    // marked as well.
    InvalidateTree();
}

void ZWidget::InvalidateTree()
{
    mMatrixDirty = true;
    for (ZNode2D* child : mChilds)
    {
        if (ZWidget* widget = dynamic_cast<ZWidget*>(child))
            widget->InvalidateTree();
        else
        {
            // The flag is cleared first so that ShouldUpdateMatrix starts from a clean node, not
            // from one already marked.
            child->mMatrixDirty = false;
            child->ShouldUpdateMatrix();
        }
    }
}

void ZWidget::OnResize(vec2& newSize)
{
    // Keeps scrolled content aligned with the bottom edge. At height 300 with content 400 and
    // offset -100, growing to 350 moves the offset to -50, so the content still ends at the
    // bottom. If the tallest child fitted the old height, the scroll is reset.
    if (mClipChildren && mScrollOffset.y < 0.0f)
    {
        // The children's cached sizes: asking them for their layout here would ask this widget again.
        float contentHeight = 0.0f;
        for (ZNode2D* child : mChilds)
            contentHeight = std::max(contentHeight, child->mSizeInPoints.y);
        const float currentHeight = mSizeInPoints.y;
        if (contentHeight > currentHeight)
            mScrollOffset.y += newSize.y - currentHeight;
        else
            mScrollOffset = vec2(0.0f, 0.0f);
    }
    InvalidateTree();
}

void ZWidget::UpdateMatrix()
{
    // Called for its side effects, and first: for a Fill or percent widget it reaches the parent's
    // GetSize, whose OnResize may change the scroll offset read below.
    GetSize();
    const vec2 anchor = GetAnchor();
    const vec3 position = GetPosition();
    const ZWidget* parent = GetParentWidget();
    const vec2 scroll = parent ? parent->mScrollOffset : vec2(0.0f, 0.0f);

    // Factors apply to a point from right to left: scroll and anchor, then scale, rotation and
    // position. The widget thus turns and scales about its anchor. Each part is truncated on its
    // own, so position 10.7 with anchor 5.5 puts the origin at 10 - 5 = 5.
    mat4x4 local = mat4x4::MakeTranslation(std::trunc(position.x), std::trunc(position.y), 0.0f);
    if (mRotation != 0.0f)
    {
        // About (0, 0, -1): (x, y) goes to (cos x + sin y, -sin x + cos y).
        const float angle = mRotation * 3.1415925f / 180.0f;
        const float cs = std::cos(angle), sn = std::sin(angle);
        mat4x4 rotation;
        // At 90 degrees (1, 0) goes to (0, -1), which is up on the screen, so positive angles turn
        // counterclockwise.
        rotation.m[0] = cs, rotation.m[1] = -sn, rotation.m[4] = sn, rotation.m[5] = cs;
        local = local * rotation;
    }
    if (mScale.x != 1.0f || mScale.y != 1.0f)
        local = local * mat4x4::MakeScale(mScale.x, mScale.y, 1.0f);
    local = local * mat4x4::MakeTranslation(std::trunc(scroll.x) - std::trunc(anchor.x),
                                            std::trunc(scroll.y) - std::trunc(anchor.y), 0.0f);
    mWorldMatrix = mParent ? mParent->GetWorldMatrix() * local : local;
}

// ---------------------------------------------------------------- picking and drawing

ZNode2D* ZWidget::PickNode(const vec2& p, bool recursive)
{
    if (!IsVisible())
        return nullptr;
    // Picking may come before the next draw, so the matrix is brought up to date here too.
    UpdateMatrixIfNeeded();
    const vec2 size = GetSize();
    const vec2 corners[4] = { Apply(mWorldMatrix, 0.0f, 0.0f), Apply(mWorldMatrix, size.x, 0.0f),
                              Apply(mWorldMatrix, size.x, size.y), Apply(mWorldMatrix, 0.0f, size.y) };
    bool inside = false;
    for (int i = 0, j = 3; i < 4; j = i++)
    {
        const vec2& a = corners[i];
        const vec2& b = corners[j];
        // Counts the edges crossed to the right of the point. In a 100 by 50 rectangle at the
        // origin, (30, 20) crosses only the right edge and is inside. The first test skips
        // horizontal edges, which also avoids a zero divisor; left and top borders count as
        // inside, right and bottom do not.
        if ((a.y <= p.y) != (b.y <= p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y))
            inside = !inside;
    }
    // Clipped children cannot be seen outside the rectangle, so they are tried only when the point
    // is inside; unclipped ones may stick out and are always tried.
    if (recursive && mChildrenPickable && (inside || !mClipChildren))
    {
        const std::vector<ZNode2D*> childs = mChilds;
        // Backwards, because the last child is drawn last and lies on top.
        for (auto it = childs.rbegin(); it != childs.rend(); ++it)
        {
            if (ZNode2D* hit = (*it)->PickNode(p, true))
                return hit;
        }
    }
    if (inside)
        return this;
    // The resize band is tried last, so a child found under the point wins over it.
    return GetResizeEdge(p) != ResizeEdgeNone ? this : nullptr;
}

void ZWidget::Visit()
{
    if (!IsVisible())
        return;
    UpdateMatrixIfNeeded();
    UpdateColorIfNeeded();
    bool clipped = false;
    if (mClipChildren)
    {
        const vec2 size = GetSize();
        const vec2 a = Apply(mWorldMatrix, 0.0f, 0.0f);
        const vec2 b = Apply(mWorldMatrix, size.x, size.y);
        const ZRectF scissor = gRender.GetScissor();
        // The clip is intersected with the scissor already in force, so a nested widget can never
        // draw beyond its ancestors' clip.
        const float x0 = std::max(a.x, scissor.mPosition.x);
        const float y0 = std::max(a.y, scissor.mPosition.y);
        const float x1 = std::min(b.x + 1.0f, scissor.mPosition.x + scissor.mSize.x);
        const float y1 = std::min(b.y + 1.0f, scissor.mPosition.y + scissor.mSize.y);
        // Less than half a pixel is left, so the whole subtree is skipped. This happens before any
        // PushState, which keeps pushes and pops balanced.
        if (x1 - x0 <= 0.5f || y1 - y0 <= 0.5f)
            return;
        gRender.PushState(ZRenderState::Scissor);
        gRender.SetScissor(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                           static_cast<int>(y1 - y0));
        clipped = true;
    }
    gRender.PushState(ZRenderState::Model);
    gRender.SetMatrix(ZMatrixType::Model, mWorldMatrix);
    gRender.SetBlendMode(GetBlendMode());
    Draw();
    // The copy holds a reference to each child, so drawing code may change mChilds without
    // breaking the loop or freeing a child in use; the parent test then skips those detached
    // meanwhile.
    const std::vector<ptr<ZNode2D>> childs(mChilds.begin(), mChilds.end());
    for (const ptr<ZNode2D>& child : childs)
    {
        if (child->mParent == this)
            child->Visit();
    }
    // Plain nodes among the children leave their own model matrix behind.
    gRender.SetMatrix(ZMatrixType::Model, mWorldMatrix);
    // Children may have changed the blend mode too. The border comes after them so that it stays
    // on top.
    gRender.SetBlendMode(GetBlendMode());
    DrawBorder();
    gRender.PopState(ZRenderState::Model);
    if (clipped)
        gRender.PopState(ZRenderState::Scissor);
}

void ZWidget::Draw()
{
    if (IsTransparent(mColor))
        return;
    // Drawn from (0, 0) because Visit has already set the model matrix.
    gRender.FillRect(vec2(0.0f, 0.0f), GetSize(), ToVec4(mColor));
}

void ZWidget::DrawBorder()
{
    const ZColor& border = GetBorderColor();
    if (IsTransparent(border))
        return;
    const vec2 size = GetSize();
    // One less than the size puts the far lines on the last pixel inside: 99 for a width of 100.
    gRender.DrawRect(vec2(0.0f, 0.0f), vec2(size.x - 1.0f, size.y - 1.0f), ToVec4(border));
}

// ---------------------------------------------------------------- events

void ZWidget::SetHovered(const vec2& position)
{
    // The flag changes before the hook runs, so OnMouseEnter already sees IsHovered as true; on
    // leaving it is already false.
    mHovered = true;
    OnMouseEnter(position);
}

void ZWidget::SetHovered(ZWidget* next)
{
    mHovered = false;
    OnMouseLeave(next);
}

void ZWidget::BubbleMouseEvent(ZMouseEvent* event)
{
    // Each widget of the walk stays alive through its own handler, even when that handler detaches it.
    for (ptr<ZWidget> widget(this); widget; widget = widget->GetParentWidget())
    {
        widget->OnMouseEvent(event);
        // The parent is read only after the handler returns, so a widget moved by its own handler
        // continues up its new chain.
        if (event->IsHandled())
            return;
    }
}

void ZWidget::BubbleFilesDropped(ZFileDropEvent* event)
{
    for (ptr<ZWidget> widget(this); widget; widget = widget->GetParentWidget())
    {
        widget->OnFilesDropped(event);
        if (event->IsHandled())
            return;
    }
}

ZWidget* ZWidget::GetParentWidget() const
{
    // Null for a top-level widget and also under a plain node, which is where bubbling, the scroll
    // lookup and GetTopWidget stop.
    return dynamic_cast<ZWidget*>(mParent);
}

ZWidget* ZWidget::GetTopWidget()
{
    ZWidget* top = this;
    while (ZWidget* parent = top->GetParentWidget())
        top = parent;
    return top;
}
