// ZTreeView: a clipped, wheel-scrolled tree of expandable rows with single and multiple selection. The
// rows (ZTreeViewItem) lay themselves out while drawing: a body with an expander button and a label,
// the visible child rows stacked below it and indented by 5 pixels. The tree knows nothing of what the
// rows stand for.
#pragma once

#include "widgets/ZWidget.h"

#include <functional>
#include <vector>

class ZTreeViewItem;

class ZTreeView : public ZWidget
{
public:
    // Key code held for multiple selection.
    static constexpr int kMultiSelectKey = 130;

    ZTreeView();

    void Draw() override;
    void OnMouseEvent(ZMouseEvent* event) override;

    // Depth-first pre-order, collapsed and hidden rows included.
    void ForEachItem(const std::function<void(ZTreeViewItem*)>& visit);
    std::vector<ZTreeViewItem*> GetSelectedList();
    int GetSelectedCount();
    // Without multi every other row is deselected; with multi a selected row's collapsed ancestors open.
    void OnItemSelected(ZTreeViewItem* item, bool multi);
};
