/*
 * Keeps a list of selected scene nodes in step with the mark each node carries, and tells
 * listeners when the selection changes. Add, Toggle and Clear edit the list and announce at once,
 * while Set, SetNodes, AddNodes and RemoveNodes run their steps inside Batch, which holds back the
 * inner announcements through mBatch and makes one at the end. Append does not look for
 * duplicates, so its callers search the list or empty it first.
 */
#include "editor/ZSelection.h"

#include "core/NotificationManager.h"
#include "core/RegisterType.h"
#include "scene/ZNode2D.h"

#include <algorithm>

namespace
{
const bool sSelectionRegistered = [] {
    RegisterType<ZSelection>("ZSelection", &ZSelection::Reflect);
    return true;
}();
} // namespace

ZSelection::~ZSelection() = default;

ZMetaData* ZSelection::GetMetaData() const
{
    return ::GetMetaData<ZSelection>();
}

void ZSelection::Reflect(ZMetaData& meta)
{
    using C = ZSelection;
    meta.AddBase<ZObject, C>().AddConstructor<C>().AddMethod("GetSelection", &C::GetSelection);
}

bool ZSelection::IsSelected(const ZNode2D* node) const
{
    return std::any_of(mNodes.begin(), mNodes.end(), [node](const ptr<ZNode2D>& n) { return n.get() == node; });
}

void ZSelection::Append(ZNode2D* node)
{
    // A null node is never marked nor held.
    if (!node)
        return;
    node->SetSelected(true);
    mNodes.emplace_back(node);
}

void ZSelection::Notify()
{
    if (mBatch && mNotificationsEnabled)
        NotifySelectionChanged();
}

// Looks at the enabled flag but not at mBatch, so a direct call announces even during the steps of
// a Batch.
void ZSelection::NotifySelectionChanged()
{
    if (!mNotificationsEnabled)
        return;
    NotificationManager::Instance().Notify("OnSelectionChanged", Any(this));
}

// The flag is set to true afterwards, not restored, so the steps must not start another Batch:
// later steps of the outer one would then announce too.
template <typename F>
void ZSelection::Batch(F&& steps)
{
    mBatch = false;
    steps();
    mBatch = true;
    Notify();
}

void ZSelection::Add(ZNode2D* node)
{
    if (!node || IsSelected(node))
        return;
    Append(node);
    Notify();
}

void ZSelection::Remove(ZNode2D* node)
{
    auto it = std::find_if(mNodes.begin(), mNodes.end(), [node](const ptr<ZNode2D>& n) { return n.get() == node; });
    if (it == mNodes.end())
    {
        Notify();
        return;
    }
    (*it)->SetSelected(false);
    mNodes.erase(it);
}

void ZSelection::Toggle(ZNode2D* node)
{
    if (!node)
        return;
    auto it = std::find_if(mNodes.begin(), mNodes.end(), [node](const ptr<ZNode2D>& n) { return n.get() == node; });
    if (it != mNodes.end())
    {
        (*it)->SetSelected(false);
        mNodes.erase(it);
    }
    else
    {
        Append(node);
    }
    Notify();
}

void ZSelection::Clear(bool unmark)
{
    if (mNodes.empty())
        return;
    if (unmark)
    {
        for (const ptr<ZNode2D>& node : mNodes)
            node->SetSelected(false);
    }
    mNodes.clear();
    Notify();
}

// A null node leaves the selection empty, and the change is still announced.
void ZSelection::Set(ZNode2D* node)
{
    Batch([&] {
        Clear(true);
        Append(node);
    });
}

void ZSelection::SetNodes(const std::vector<ZNode2D*>& nodes)
{
    Batch([&] {
        Clear(true);
        for (ZNode2D* node : nodes)
        {
            // Checked against the list being built, so the input a, b, a gives a, b.
            if (!IsSelected(node))
                Append(node);
        }
    });
}

void ZSelection::AddNodes(const std::vector<ZNode2D*>& nodes)
{
    Batch([&] {
        for (ZNode2D* node : nodes)
            Add(node);
    });
}

void ZSelection::RemoveNodes(const std::vector<ZNode2D*>& nodes)
{
    Batch([&] {
        for (ZNode2D* node : nodes)
            Remove(node);
    });
}

std::vector<ZNode2D*> ZSelection::GetSelection() const
{
    std::vector<ZNode2D*> nodes;
    nodes.reserve(mNodes.size());
    for (const ptr<ZNode2D>& node : mNodes)
        nodes.push_back(node.get());
    return nodes;
}

ZRectF ZSelection::GetBoundingBox()
{
    // Entries without a node go first, since the union below calls through each pointer. This is
    // why the method is not const.
    mNodes.erase(std::remove_if(mNodes.begin(), mNodes.end(), [](const ptr<ZNode2D>& n) { return !n; }), mNodes.end());
    if (mNodes.empty())
        return ZRectF();
    ZRectF box = mNodes.front()->GetWorldBoundingBox();
    for (size_t i = 1; i < mNodes.size(); ++i)
        box = box.Union(mNodes[i]->GetWorldBoundingBox());
    return box;
}
