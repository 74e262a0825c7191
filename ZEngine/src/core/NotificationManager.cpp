/*
 * Keeps a list of shared subscription records per name and delivers posts to them. Both ways of
 * unsubscribing flag a record as removed and also take it out of its list. Notify walks a copy of
 * the list, so the flag is how a running post learns that an entry is gone. No lock guards the
 * table.
 */
#include "core/NotificationManager.h"

#include "core/ZCallOut.h"

#include <utility>

NotificationManager& NotificationManager::Instance()
{
    static NotificationManager instance;
    return instance;
}

NotificationManager::NotificationManager()
{
    mTable.max_load_factor(1.0f);
}

void NotificationManager::Subscribe(const std::string& name, const void* owner, Handler handler)
{
    auto subscription = std::make_shared<Subscription>();
    subscription->owner = owner;
    subscription->handler = std::move(handler);
    mTable[name].push_back(std::move(subscription));
}

void NotificationManager::Unsubscribe(const std::string& name, const void* owner)
{
    auto found = mTable.find(name);
    if (found == mTable.end())
        return;
    SubscriptionList& list = found->second;
    for (auto it = list.begin(); it != list.end(); ++it)
    {
        if ((*it)->owner == owner)
        {
            (*it)->removed = true;
            // The erase invalidates the iterator, so the method returns at once.
            list.erase(it);
            return;
        }
    }
}

void NotificationManager::UnsubscribeAll(const void* owner)
{
    for (auto& entry : mTable)
    {
        SubscriptionList& list = entry.second;
        for (const auto& subscription : list)
            if (subscription->owner == owner)
                subscription->removed = true;
        // Flagging comes first, because this drops the table's references to the records.
        std::erase_if(list, [owner](const std::shared_ptr<Subscription>& s) { return s->owner == owner; });
    }
}

void NotificationManager::Notify(const std::string& name, const Any& argument)
{
    auto found = mTable.find(name);
    if (found == mTable.end())
    {
        // Any script may subscribe to any name: a post nobody receives is a call-out all the same.
        ZReportCallOut(ZCallOutKind::Notification, nullptr, 0, nullptr, name.c_str());
        return;
    }
    // The snapshot keeps every entry alive for the walk, whatever the handlers change in the table.
    const SubscriptionList snapshot = found->second;
    // Call-outs are reported per handler that returned, or once if none ran: with three entries,
    // the first removing the second, two are reported.
    bool delivered = false;
    for (const auto& subscription : snapshot)
    {
        // Calling an empty std::function would throw, so such entries are passed over.
        if (subscription->removed || !subscription->handler)
            continue;
        subscription->handler(Any(argument));
        delivered = true;
        ZReportCallOut(ZCallOutKind::Notification, nullptr, 0, nullptr, name.c_str());
    }
    if (!delivered)
        ZReportCallOut(ZCallOutKind::Notification, nullptr, 0, nullptr, name.c_str());
}

// Counts entries with an empty handler too, though Notify skips them.
size_t NotificationManager::GetSubscriptionCount(const std::string& name) const
{
    auto found = mTable.find(name);
    return found == mTable.end() ? 0 : found->second.size();
}
