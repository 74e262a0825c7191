// A multicast callback list owned by the object that emits it. Listeners subscribe with an owner
// pointer (ordered by address) and optionally a name under which they can later remove themselves.
// Handlers may add and remove entries of the same signal while it emits: an emit walks the entries
// as they were when it started and skips entries removed since. Main thread only.
#pragma once

#include "core/Any.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class ZSignal
{
public:
    using Arguments = std::map<std::string, Any>;
    using Handler = std::function<void(Any, const Arguments&)>;

    ZSignal() = default;
    ZSignal(const ZSignal&) = delete;
    ZSignal& operator=(const ZSignal&) = delete;

    void Clear();
    void Subscribe(const void* owner, Handler handler);
    void SubscribeNamed(const void* owner, const std::string& name, Handler handler);
    // Removes the owner with all its entries.
    void Unsubscribe(const void* owner);
    // Removes every entry of the owner with that name; the owner stays, also with no entries.
    void UnsubscribeNamed(const void* owner, const std::string& name);
    // Owners in ascending address order, each owner's entries in subscription order.
    void Emit(const Any& source, const Arguments& arguments = Arguments()) const;

    bool HasOwner(const void* owner) const { return mOwners.count(owner) != 0; }
    size_t GetEntryCount() const;

private:
    struct Entry
    {
        std::string name;
        Handler handler;
        bool removed = false;
    };
    using EntryList = std::vector<std::shared_ptr<Entry>>;

    static void MarkRemoved(EntryList& list);

    std::map<const void*, EntryList> mOwners;
};
