/*
 * Builds a row out of smaller widgets and keeps its size, child positions and expander in step
 * with the rows attached to it. Sizes flow upward, since GetSize adds up the visible children
 * recursively, and positions flow downward, since each row places its direct child rows when drawn
 * or expanded. A left release changes the row's own selection flag first and then tells the tree,
 * which reads that flag. A default-constructed row has no body, expander or label until
 * CreateBody, so the methods check those pointers.
 */
#include "widgets/ZTreeViewItem.h"

#include "core/RegisterType.h"
#include "platform/ZKeyboard.h"
#include "platform/ZMouseEvent.h"
#include "widgets/ZButton.h"
#include "widgets/ZImageBox.h"
#include "widgets/ZLabel.h"
#include "widgets/ZTable.h"
#include "widgets/ZTreeView.h"

#include <algorithm>

namespace
{
// The initializer runs for its side effect: it registers the type during static initialization.
const bool sTreeViewItemRegistered = [] {
    RegisterType<ZTreeViewItem>("ZTreeViewItem", &ZTreeViewItem::Reflect);
    return true;
}();

const ZColor kTransparent(0.0f, 0.0f, 0.0f, 0.0f);

void MakeCellsPlain(ZTable* table)
{
    for (int r = 0; r < table->GetRowsCount(); ++r)
    {
        for (int c = 0; c < table->GetColsCount(); ++c)
        {
            ZTableCell* cell = table->GetCell(r, c);
            cell->SetColor(kTransparent);
            cell->SetClipChildren(false);
        }
    }
}
} // namespace

ZTreeViewItem::ZTreeViewItem() = default;

ZTreeViewItem::ZTreeViewItem(ZTreeView* treeView) : mTreeView(treeView)
{
    CreateBody(L"item");
}

ZTreeViewItem::~ZTreeViewItem() = default;

ZMetaData* ZTreeViewItem::GetMetaData() const
{
    return ::GetMetaData<ZTreeViewItem>();
}

void ZTreeViewItem::Reflect(ZMetaData& meta)
{
    meta.AddBase<ZWidget, ZTreeViewItem>().AddConstructor<ZTreeViewItem>();
}

bool ZTreeViewItem::IsBody(const ZNode2D* node) const
{
    return node && node == mBody;
}

void ZTreeViewItem::CreateBody(const std::wstring& text)
{
    SetSize(vec2(100.0f, kRowHeight));
    mClipChildren = false;
    SetColor(kTransparent);
    SetBorderColor(kTransparent);

    mBody = new ZTable();
    mBody->SetClipChildren(false);
    mBody->SetColor(kTransparent);
    mBody->SetBorderColor(kTransparent);
    mBody->SetColsCount(2);
    mBody->SetRowsCount(1);
    MakeCellsPlain(mBody);
    mBody->SetSize(vec2(100.0f, kRowHeight));
    mBody->GetRow(0)->SetHeight(true, 100.0f);
    mBody->GetCol(0)->SetWidth(false, 25.0f);
    mBody->GetCol(1)->SetWidth(true, 100.0f);
    // The base version is called by name because this class's own AttachChild refuses anything
    // that is not a row.
    ZWidget::AttachChild(mBody);

    mExpander = new ZButton("expander", L"+", [this](ZButton*) { SetExpanded(!mExpanded); });
    mExpander->SetSize(vec2(14.0f, 14.0f));
    mExpander->SetIsPositionPercent(true);
    mExpander->SetPosition(vec3(0.5f, 0.5f, 0.0f));
    mExpander->SetIsAnchorPercent(true);
    mExpander->SetAnchor(vec2(0.5f, 0.5f));
    mExpander->SetClipChildren(false);
    // Hidden until AttachChild receives the first child row.
    mExpander->SetVisible(false);
    mBody->GetCell(0, 0)->SetChild(mExpander);

    mItemLabel = new ZLabel(text);
    mItemLabel->SetName("itemLabel");
    // Only y is a fraction of the cell here: the label sits 2 units from the left and is centred
    // vertically together with its 0.5 anchor.
    mItemLabel->mPositionPercent.y = true;
    mItemLabel->SetPosition(vec3(2.0f, 0.5f, 0.0f));
    mItemLabel->SetIsAnchorPercent(true);
    mItemLabel->SetAnchor(vec2(0.0f, 0.5f));
    mItemLabel->SetClipChildren(false);
    mBody->GetCell(0, 1)->SetChild(mItemLabel);

    // SetExpanded returns early when the state does not change, so the flag is set to the opposite
    // first to make the collapse run in full.
    mExpanded = true;
    SetExpanded(false);
}

void ZTreeViewItem::SetText(const std::wstring& text)
{
    if (mItemLabel)
        mItemLabel->SetText(text);
}

void ZTreeViewItem::SetIcon(ZTexture* texture)
{
    // Two columns mean that no icon is there yet. Afterwards there are three, so a later call
    // leaves the first icon and its texture in place.
    if (!mBody || mBody->GetColsCount() != 2)
        return;
    mBody->InsertCol(1);
    mBody->GetCol(1)->SetWidth(false, 18.0f);
    ZTableCell* cell = mBody->GetCell(0, 1);
    // This cell came after MakeCellsPlain had run, so it gets the same settings by hand.
    cell->SetClipChildren(false);
    cell->SetColor(kTransparent);
    ZImageBox* icon = new ZImageBox();
    icon->SetFitMode(2);
    icon->SetColor(kTransparent);
    icon->SetBorderColor(kTransparent);
    icon->SetClipChildren(false);
    icon->SetDockType(ZDockType::Fill);
    icon->SetTexture(texture);
    cell->SetChild(icon);
}

void ZTreeViewItem::SetExpanded(bool expanded)
{
    if (expanded == mExpanded)
        return;
    mExpanded = expanded;
    mClipChildren = false;
    for (ZNode2D* child : mChilds)
    {
        // The body stays visible. Deeper rows keep their own expanded state and reappear as they
        // were when this row opens again.
        if (dynamic_cast<ZTreeViewItem*>(child))
            child->SetVisible(expanded);
    }
    if (mExpander)
        mExpander->SetText(expanded ? L"-" : L"+");
    LayoutChildRows();
}

int ZTreeViewItem::GetDepth() const
{
    int depth = 1;
    // A row directly under the tree has depth 1, and a row inside that one has depth 2.
    for (ZNode2D* node = mParent; dynamic_cast<ZTreeViewItem*>(node); node = node->GetParent())
        ++depth;
    return depth;
}

bool ZTreeViewItem::HasChildRows() const
{
    return std::any_of(mChilds.begin(), mChilds.end(),
                       [](ZNode2D* child) { return dynamic_cast<ZTreeViewItem*>(child) != nullptr; });
}

bool ZTreeViewItem::AttachChild(ZNode2D* child)
{
    ZTreeViewItem* row = dynamic_cast<ZTreeViewItem*>(child);
    if (!row)
        return false;
    // Asked before the attach, so no child rows yet means that this is the first one.
    if (mExpander && !HasChildRows())
        mExpander->SetVisible(true);
    // A row added to a collapsed parent starts hidden.
    row->SetVisible(mExpanded);
    return ZWidget::AttachChild(row);
}

void ZTreeViewItem::DetachChild(ZNode2D* child)
{
    // The row has to be gone before the check, or it would count itself and keep the expander
    // shown.
    ZWidget::DetachChild(child);
    if (mExpander && !HasChildRows())
        mExpander->SetVisible(false);
}

vec2 ZTreeViewItem::GetSize()
{
    if (!mBody)
    {
        mSizeInPoints = vec2(0.0f, 0.0f);
        return mSizeInPoints;
    }
    const vec2 body = mBody->GetSize();
    // With a body of 100 by 18 and two visible child rows of 120 by 18 at x 5, the width is 125
    // and the height 18 + 18 + 18 = 54.
    vec2 size = body;
    for (ZNode2D* child : mChilds)
    {
        if (child == mBody || !child->IsVisible())
            continue;
        const vec2 childSize = child->GetSize();
        size.x = std::max(size.x, child->GetPosition().x + childSize.x);
        size.y += childSize.y;
    }
    mSizeInPoints = size;
    return size;
}

void ZTreeViewItem::LayoutChildRows()
{
    float y = mBody ? mBody->GetSize().y : 0.0f;
    for (ZNode2D* child : mChilds)
    {
        if (child == mBody || !child->IsVisible() || !dynamic_cast<ZTreeViewItem*>(child))
            continue;
        child->SetPosition(vec3(kIndent, y, child->GetPosition().z));
        // The child's full height counts, so an open child pushes its next sibling below its own
        // rows.
        y += child->GetSize().y;
    }
}

void ZTreeViewItem::Draw()
{
    LayoutChildRows();
}

void ZTreeViewItem::OnMouseEvent(ZMouseEvent* event)
{
    if (event->mType != ZMouseEventType::MouseUp || event->mButton != ZMouseButton::Left)
        return;
    const bool multi = gKeyboard.IsKeyDown(ZTreeView::kMultiSelectKey);
    // A plain click selects even a row that is already selected; with the key held it toggles.
    mSelected = multi ? !mSelected : true;
    // The tree is borrowed: it is told only while the row still hangs under it.
    for (ZNode2D* node = mParent; node; node = node->GetParent())
    {
        // Only the addresses are compared until a match is found, so a null tree pointer or a tree
        // the row no longer hangs under is not touched.
        if (node == mTreeView)
        {
            mTreeView->OnItemSelected(this, multi);
            break;
        }
    }
    event->SetHandled(true);
}
