// The process-wide table of named notifications. Handlers run synchronously inside Notify, on the
// posting (main) thread, in subscription order, each with its own Any copy of the payload (sharing
// its box). Handlers may subscribe, unsubscribe and post from inside a post: a post walks the list as
// it was when the post started and skips entries removed since.
#pragma once

#include "core/Any.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class NotificationManager
{
public:
    using Handler = std::function<void(Any)>;

    static NotificationManager& Instance();

    // The owner only identifies the subscription; it is never dereferenced. Nothing is checked:
    // one owner may subscribe several handlers under one name.
    void Subscribe(const std::string& name, const void* owner, Handler handler);
    // Removes the first subscription of `owner` under `name`.
    void Unsubscribe(const std::string& name, const void* owner);
    // Removes every subscription of `owner`, under any name (an owner that is going away).
    void UnsubscribeAll(const void* owner);
    // An exception thrown by a handler passes to the poster; the handlers after it are not called.
    void Notify(const std::string& name, const Any& argument = Any());

    size_t GetSubscriptionCount(const std::string& name) const;

private:
    NotificationManager();

    struct Subscription
    {
        const void* owner;
        Handler handler;
        bool removed = false;
    };
    using SubscriptionList = std::vector<std::shared_ptr<Subscription>>;

    // A name's list, once created, stays in the table even when it becomes empty.
    std::unordered_map<std::string, SubscriptionList> mTable;
};
