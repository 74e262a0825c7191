// ZWidget: the base of every control and editor panel. A node living in the UI manager's screen-space
// tree: laid out in pixels (y down) with margins, dock Fill and per-axis percentages, hit-tested
// against its transformed rectangle, drawn with an optional scissor clip and a one-pixel border, and
// told of hover, focus, mouse, keyboard, file-drop and drag-and-drop by the UI manager.
#pragma once

#include "math/ZColor.h"
#include "math/vec2.h"
#include "math/vec3.h"
#include "scene/ZNode2D.h"

#include <string>

class ZContextMenu;
class ZDragHandler;
class ZMouseEvent;
class ZKeyboardEvent;
class ZFileDropEvent;

enum class ZDockType : int32_t
{
    None = 0,
    Fill = 1,
};

enum ZResizeEdge : int32_t
{
    ResizeEdgeNone = 0,
    ResizeEdgeTop = 1,
    ResizeEdgeBottom = 2,
    ResizeEdgeLeft = 3,
    ResizeEdgeRight = 4,
    ResizeEdgeTopLeft = 5,
    ResizeEdgeTopRight = 6,
    ResizeEdgeBottomLeft = 7,
    ResizeEdgeBottomRight = 8,
};

struct ZWidgetMargins
{
    int32_t mLeft = 1;
    int32_t mRight = 1;
    int32_t mTop = 1;
    int32_t mBottom = 1;
};

struct ZAxisFlags
{
    bool x = false;
    bool y = false;
    bool Any() const { return x || y; }
};

class ZWidget : public ZNode2D
{
public:
    // Width of the band outside the rectangle from which a resizable widget is resized.
    static constexpr float kResizeBand = 8.0f;

    ZWidget();
    explicit ZWidget(const std::string& name);
    ~ZWidget() override;
    ZMetaData* GetMetaData() const override;
    static void Reflect(ZMetaData& meta);

    // ---- virtual operations that widgets add, in slot order ----
    virtual const ZColor& GetBorderColor() const { return mBorderColor; }
    virtual void SetBorderColor(const ZColor& color);
    // Adds entries to a context menu about to open over this widget; by default the parent's.
    virtual void OnContextMenu(ZContextMenu* menu);
    virtual void DrawBorder();
    virtual void OnMouseEnter(const vec2& /*position*/) {}
    virtual void OnMouseLeave(ZWidget* /*next*/) {}
    virtual bool OnDragEnter(ZDragHandler* handler);
    virtual void OnDragOver(ZDragHandler* handler);
    virtual void OnDragLeave(ZDragHandler* handler);
    virtual void OnDrop(ZDragHandler* handler);
    virtual void OnFocus() {}
    virtual void OnFocusLost() {}
    virtual bool OnDragStart(const vec2& position);
    virtual void OnDragMove(const vec2& /*position*/) {}
    virtual void OnDragEnd(ZMouseEvent* /*event*/) {}
    virtual void OnMouseEvent(ZMouseEvent* /*event*/) {}
    virtual void OnKeyEvent(ZKeyboardEvent* /*event*/) {}
    virtual void OnFilesDropped(ZFileDropEvent* /*event*/) {}
    virtual bool IsMovable() const;
    virtual bool IsResizable() const;
    // The border band under a point in window pixels.
    virtual ZResizeEdge GetResizeEdge(const vec2& point);

    // ---- node operations as a widget answers them ----
    void SetAnchor(const vec2& anchor) override;
    void OnResize(vec2& newSize) override;
    vec2 GetSize() override;
    vec2 GetAnchor() const override;
    vec3 GetPosition() const override;
    bool IsAnchorPercent() const override { return mAnchorPercent.Any(); }
    bool IsPositionPercent() const override { return mPositionPercent.Any(); }
    bool IsSizePercent() const override { return mSizePercent.Any(); }
    void SetIsAnchorPercent(bool percent) override;
    void SetIsPositionPercent(bool percent) override;
    void SetIsSizePercent(bool percent) override;
    void UpdateMatrix() override;
    ZNode2D* PickNode(const vec2& point, bool recursive) override;
    void Visit() override;
    vec3 GetPositionInPoints() const override { return GetPosition(); }
    vec2 GetAnchorInPoints() const override { return GetAnchor(); }
    vec2 GetSizeInPoints() const override;
    void Draw() override;

    // ---- widget operations ----
    void SetClipChildren(bool clip) { mClipChildren = clip; }
    bool GetClipChildren() const { return mClipChildren; }
    void SetChildrenPickable(bool pickable) { mChildrenPickable = pickable; }
    void SetMargins(int left, int right, int top, int bottom);
    const ZWidgetMargins& GetMargins() const { return mMargins; }
    void SetDockType(ZDockType dock);
    ZDockType GetDockType() const { return mDockType; }
    void SetMovable(bool movable) { mMovable = movable; }
    void SetResizable(bool resizable) { mResizable = resizable; }
    bool IsHovered() const { return mHovered; }
    void SetHovered(const vec2& position);
    void SetHovered(ZWidget* next);
    void BubbleMouseEvent(ZMouseEvent* event);
    void BubbleFilesDropped(ZFileDropEvent* event);
    // The parent when it is a widget.
    ZWidget* GetParentWidget() const;
    // The last widget up the parent chain (this one at the top).
    ZWidget* GetTopWidget();
    const vec2& GetScrollOffset() const { return mScrollOffset; }
    void SetScrollOffset(const vec2& offset);
    // Marks the matrices of this widget and of all its descendants dirty.
    void InvalidateTree();

    // The size a parent offers its children: its effective size, or the viewport at the top.
    static vec2 ParentSizeOf(const ZNode2D* node);

public:
    bool mClipChildren = true;
    bool mChildrenPickable = true;
    bool mHovered = false;
    ZColor mBorderColor{ 0.75f, 0.75f, 0.75f, 0.9f };
    ZDockType mDockType = ZDockType::None;
    bool mMovable = false;
    bool mResizable = false;
    // Added to the translation of every child: scrolled content.
    vec2 mScrollOffset{ 0.0f, 0.0f };
    ZWidgetMargins mMargins;
    ZAxisFlags mPositionPercent;
    ZAxisFlags mSizePercent;
    ZAxisFlags mAnchorPercent;
};

// True when every channel is within 1e-6 of 0: such a colour draws nothing.
bool IsTransparent(const ZColor& color);
