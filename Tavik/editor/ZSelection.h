// ZSelection: the editor's selected nodes, in the order of selection, each held by one reference.
// Selected nodes carry their selected mark; changes are announced with "OnSelectionChanged" (the
// selection itself as payload). Compound operations announce once, at their end.
#pragma once

#include "core/ZObject.h"
#include "core/ptr.h"
#include "math/ZRectF.h"

#include <vector>

class ZNode2D;

class ZSelection : public ZObject
{
public:
    ZSelection() = default;
    ~ZSelection() override;
    ZMetaData* GetMetaData() const override;

    // Not selected yet: mark, append, announce; selected already: nothing.
    void Add(ZNode2D* node);
    // Selected: unmark and remove without announcing (tools drop their own preview node with it).
    // Not selected: nothing changes, yet the change is announced.
    void Remove(ZNode2D* node);
    void Toggle(ZNode2D* node);
    // Not empty: unmark (when asked), release every entry, announce; empty: nothing.
    void Clear(bool unmark = true);
    void Set(ZNode2D* node);
    void SetNodes(const std::vector<ZNode2D*>& nodes);
    void AddNodes(const std::vector<ZNode2D*>& nodes);
    void RemoveNodes(const std::vector<ZNode2D*>& nodes);

    std::vector<ZNode2D*> GetSelection() const;
    int GetCount() const { return static_cast<int>(mNodes.size()); }
    bool IsSelected(const ZNode2D* node) const;
    // The union of the selected nodes' world bounding boxes; empty when nothing is selected.
    ZRectF GetBoundingBox();

    void SetNotificationsEnabled(bool enabled) { mNotificationsEnabled = enabled; }
    void NotifySelectionChanged();

    static void Reflect(ZMetaData& meta);

private:
    void Notify();
    void Append(ZNode2D* node);
    // Clears the batch flag for the inner steps of a compound operation and announces once.
    template <typename F>
    void Batch(F&& steps);

    std::vector<ptr<ZNode2D>> mNodes;
    // False while a compound operation runs its inner steps.
    bool mBatch = true;
    bool mNotificationsEnabled = true;
};
