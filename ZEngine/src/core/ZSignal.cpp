/*
 * Keeps one list of shared entries per owner and calls their handlers from a snapshot of those
 * lists. Removal both unlinks an entry and sets its `removed` flag, because an emit still running
 * further up the stack may hold the entry in its snapshot, where only the flag can stop the call.
 */
#include "core/ZSignal.h"

#include "core/ZCallOut.h"

#include <algorithm>
#include <utility>

void ZSignal::MarkRemoved(EntryList& list)
{
    for (auto& entry : list)
        entry->removed = true;
}

void ZSignal::Clear()
{
    for (auto& [owner, list] : mOwners)
        MarkRemoved(list);
    mOwners.clear();
}

void ZSignal::Subscribe(const void* owner, Handler handler)
{
    SubscribeNamed(owner, std::string(), std::move(handler));
}

void ZSignal::SubscribeNamed(const void* owner, const std::string& name, Handler handler)
{
    auto entry = std::make_shared<Entry>();
    entry->name = name;
    entry->handler = std::move(handler);
    mOwners[owner].push_back(std::move(entry));
}

void ZSignal::Unsubscribe(const void* owner)
{
    auto found = mOwners.find(owner);
    if (found == mOwners.end())
        return;
    MarkRemoved(found->second);
    mOwners.erase(found);
}

void ZSignal::UnsubscribeNamed(const void* owner, const std::string& name)
{
    auto found = mOwners.find(owner);
    if (found == mOwners.end())
        return;
    EntryList& list = found->second;
    // A partition rather than std::remove_if: the entries behind `kept` must stay intact so that
    // they can be flagged before they are erased.
    auto kept = std::stable_partition(list.begin(), list.end(),
                                      [&name](const std::shared_ptr<Entry>& entry) { return entry->name != name; });
    for (auto it = kept; it != list.end(); ++it)
        (*it)->removed = true;
    list.erase(kept, list.end());
}

void ZSignal::Emit(const Any& source, const Arguments& arguments) const
{
    EntryList snapshot;
    // The snapshot shares ownership of the entries, so a handler that unsubscribes itself is not
    // destroyed while it runs.
    for (const auto& [owner, list] : mOwners)
        snapshot.insert(snapshot.end(), list.begin(), list.end());
    for (const auto& entry : snapshot)
    {
        if (entry->removed || !entry->handler)
            continue;
        entry->handler(Any(source), arguments);
        ZReportCallOut(ZCallOutKind::Signal);
    }
}

size_t ZSignal::GetEntryCount() const
{
    size_t count = 0;
    for (const auto& [owner, list] : mOwners)
        count += list.size();
    return count;
}
