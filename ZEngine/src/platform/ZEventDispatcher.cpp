#include "platform/ZEventDispatcher.h"

#include "core/ZCallOut.h"

#include <algorithm>

ZEventDispatcher* ZEventDispatcher::Instance()
{
    // Destroyed at exit, releasing every registered listener.
    static ZEventDispatcher instance;
    return &instance;
}

ZEventDispatcher::ZEventDispatcher()
{
    mListeners.max_load_factor(1.0f);
}

void ZEventDispatcher::AddListener(const ptr<ZEventListenerBase>& listener)
{
    if (!listener)
        return;
    mListeners[listener->GetEventType()].push_back(listener);
    mNeedsSort = true;
}

void ZEventDispatcher::RemoveListener(const ptr<ZEventListenerBase>& listener)
{
    if (!listener)
        return;
    for (auto& [type, list] : mListeners)
    {
        auto found = std::find(list.begin(), list.end(), listener);
        if (found != list.end())
        {
            list.erase(found);
            mNeedsSort = true;
        }
    }
}

size_t ZEventDispatcher::GetListenerCount(int32_t eventType) const
{
    auto found = mListeners.find(eventType);
    return found == mListeners.end() ? 0 : found->second.size();
}

void ZEventDispatcher::SortIfNeeded()
{
    if (!mNeedsSort)
        return;
    for (auto& [type, list] : mListeners)
        std::stable_sort(list.begin(), list.end(), [](const ptr<ZEventListenerBase>& a, const ptr<ZEventListenerBase>& b) {
            return a->GetPriority() < b->GetPriority();
        });
    mNeedsSort = false;
}

void ZEventDispatcher::Dispatch(ZEventBase* event)
{
    if (!event)
        return;
    SortIfNeeded();

    // Delivery walks its own copy, which holds every listener for the event: one added meanwhile waits
    // for the next event, one removed meanwhile (by another listener, say) is still called for this one,
    // unless the object it calls into has gone and disconnected it.
    const std::vector<ptr<ZEventListenerBase>> listeners = mListeners[event->GetType()];

    size_t front = 0;
    for (; front < listeners.size() && listeners[front]->GetPriority() < 0; ++front)
    {
        if (listeners[front]->IsConnected())
        {
            listeners[front]->OnEvent(event);
            ZReportCallOut(ZCallOutKind::InputListener, nullptr, 0, event);
        }
        if (event->IsHandled())
            return;
    }
    // The back walk only runs for an event nobody has handled, including one that arrived handled.
    if (event->IsHandled())
        return;
    for (size_t back = listeners.size(); back > front; --back)
    {
        if (listeners[back - 1]->IsConnected())
        {
            listeners[back - 1]->OnEvent(event);
            ZReportCallOut(ZCallOutKind::InputListener, nullptr, 0, event);
        }
        if (event->IsHandled())
            return;
    }
}
