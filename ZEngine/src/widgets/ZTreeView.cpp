/*
 * Walks, selects, highlights and scrolls a hierarchy of rows that is stored as ordinary child
 * nodes, with no row list of its own. Selection lives in the rows: a clicked row sets its own flag
 * and then calls OnItemSelected, which clears the others or opens the ancestors. Draw paints a
 * band behind each shown selected row and stacks the top-level rows, while nested rows are placed
 * by their parents. The wheel moves the scroll offset within the height of the content.
 */
#include "widgets/ZTreeView.h"

#include "platform/ZMouseEvent.h"
#include "render/ZRender.h"
#include "widgets/ZTable.h"
#include "widgets/ZTreeViewItem.h"

#include <algorithm>

namespace
{
void VisitRows(ZNode2D* parent, const std::function<void(ZTreeViewItem*)>& visit)
{
    // By index: a visitor may change the tree below the row it was given.
    for (int i = 0; i < parent->GetChildsCount(); ++i)
    {
        // Other children, such as a row's body, are passed over and not searched for rows.
        if (ZTreeViewItem* row = dynamic_cast<ZTreeViewItem*>(parent->GetChilds()[i]))
        {
            visit(row);
            VisitRows(row, visit);
        }
    }
}

// Visible together with every ancestor up to the tree.
bool IsShown(ZTreeViewItem* row, ZTreeView* tree)
{
    for (ZNode2D* node = row; node && node != tree; node = node->GetParent())
    {
        if (!node->IsVisible())
            return false;
    }
    return true;
}
} // namespace

ZTreeView::ZTreeView()
{
    SetClipChildren(true);
    mColor = ZColor(1.0f, 1.0f, 1.0f, 1.0f);
    mDisplayedColor = mColor;
}

void ZTreeView::ForEachItem(const std::function<void(ZTreeViewItem*)>& visit)
{
    VisitRows(this, visit);
}

std::vector<ZTreeViewItem*> ZTreeView::GetSelectedList()
{
    std::vector<ZTreeViewItem*> selected;
    ForEachItem([&](ZTreeViewItem* row) {
        if (row->IsSelected())
            selected.push_back(row);
    });
    return selected;
}

int ZTreeView::GetSelectedCount()
{
    return static_cast<int>(GetSelectedList().size());
}

void ZTreeView::OnItemSelected(ZTreeViewItem* item, bool multi)
{
    if (!multi)
    {
        ForEachItem([item](ZTreeViewItem* row) {
            if (row != item)
                row->SetSelected(false);
        });
        return;
    }
    // A multiple-selection click can also switch a row off, and then no ancestor needs opening.
    if (!item || !item->IsSelected())
        return;
    for (ZNode2D* node = item->GetParent(); node && node != this; node = node->GetParent())
    {
        ZTreeViewItem* row = dynamic_cast<ZTreeViewItem*>(node);
        if (!row)
            break;
        if (!row->IsExpanded())
            row->SetExpanded(true);
    }
}

void ZTreeView::Draw()
{
    ZWidget::Draw();
    const float width = GetSize().x;
    ForEachItem([&](ZTreeViewItem* row) {
        if (!row->IsSelected() || !IsShown(row, this) || !row->GetBody())
            return;
        ZWidget* body = row->GetBody();
        // A nested row's body has coordinates of its own; brought into the tree's, the band can
        // start at x 0 and span the full width.
        const vec3 top = WorldToLocal(body->LocalToWorld(vec3(0.0f, 0.0f, 0.0f)));
        gRender.FillRect(vec2(0.0f, top.y), vec2(width, body->GetSize().y), vec4(0.0f, 0.0f, 1.0f, 0.1f));
    });
    float y = 0.0f;
    for (ZNode2D* child : mChilds)
    {
        ZTreeViewItem* row = dynamic_cast<ZTreeViewItem*>(child);
        if (!row || !row->IsVisible())
            continue;
        row->SetPosition(vec3(ZTreeViewItem::kIndent * static_cast<float>(row->GetDepth()) + ZTreeViewItem::kIndent,
                              y, row->GetPosition().z));
        // A row's size includes its visible child rows, so the next top-level row starts below the
        // whole open branch.
        y += row->GetSize().y;
    }
}

void ZTreeView::OnMouseEvent(ZMouseEvent* event)
{
    if (event->mType != ZMouseEventType::WheelMove)
        return;
    ZRectF content(0.0f, 0.0f, 0.0f, 0.0f);
    for (ZNode2D* child : mChilds)
        content = content.Union(child->GetRect());
    const float overflow = content.mSize.y - GetSize().y;
    if (overflow < 0.0f)
        return;
    // The offset runs from 0 at the top to -overflow at the bottom. With content 160 high in a
    // tree of 100, overflow is 60: from -58 a wheel value of -120 gives -62, which is held at -60.
    vec2 offset = mScrollOffset;
    offset.y += event->mWheel / 30.0f;
    bool handled = true;
    if (offset.y > 0.0f)
        offset = vec2(0.0f, 0.0f);
    else if (offset.y < -overflow)
    {
        // Past the bottom: the parents may scroll on.
        offset.y = -overflow;
        handled = false;
    }
    SetScrollOffset(offset);
    if (handled)
        event->SetHandled(true);
}
