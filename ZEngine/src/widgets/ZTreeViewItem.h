// ZTreeViewItem: one row of a ZTreeView: a body table (expander "+"/"-", optional icon, label) with its
// child rows below it. Only rows attach to a row; the expander shows while there are child rows. The
// row's size is the body plus its visible child rows.
#pragma once

#include "core/Any.h"
#include "widgets/ZWidget.h"

#include <string>

class ZButton;
class ZLabel;
class ZTable;
class ZTexture;
class ZTreeView;

class ZTreeViewItem : public ZWidget
{
public:
    static constexpr float kRowHeight = 18.0f;
    // Child rows are indented by this much.
    static constexpr float kIndent = 5.0f;

    // For rows that build their body later; no tree and zero size until then.
    ZTreeViewItem();
    explicit ZTreeViewItem(ZTreeView* treeView);
    ~ZTreeViewItem() override;
    ZMetaData* GetMetaData() const override;
    static void Reflect(ZMetaData& meta);

    vec2 GetSize() override;
    bool AttachChild(ZNode2D* child) override;
    void DetachChild(ZNode2D* child) override;
    void Draw() override;
    void OnMouseEvent(ZMouseEvent* event) override;

    void CreateBody(const std::wstring& text);
    void SetText(const std::wstring& text);
    // Adds an 18-pixel icon column before the label, once.
    void SetIcon(ZTexture* texture);
    void SetSelected(bool selected) { mSelected = selected; }
    bool IsSelected() const { return mSelected; }
    void SetExpanded(bool expanded);
    bool IsExpanded() const { return mExpanded; }
    int GetDepth() const;
    bool IsBody(const ZNode2D* node) const;

    ZTreeView* GetTreeView() const { return mTreeView; }
    void SetTreeView(ZTreeView* treeView) { mTreeView = treeView; }
    ZTable* GetBody() const { return mBody; }
    ZButton* GetExpander() const { return mExpander; }
    ZLabel* GetLabel() const { return mItemLabel; }

    // Whatever the owner attaches.
    Any mUserObject;

protected:
    ZTreeView* mTreeView = nullptr;
    // Parts of the body, which the node tree holds.
    ZLabel* mItemLabel = nullptr;
    ZButton* mExpander = nullptr;
    ZTable* mBody = nullptr;
    bool mExpanded = false;
    bool mSelected = false;

private:
    // Visible child rows in order at x 5, stacked from the body's bottom.
    void LayoutChildRows();
    bool HasChildRows() const;
};
