// The deferred-deletion list: objects handed over to be deleted at the next application update,
// after the scenes have updated, instead of inside the call that released them. The list holds
// raw pointers and no references; main thread only.
#pragma once

#include <cstddef>
#include <deque>

class ZObject;

class ZGarbageCollector
{
public:
    static ZGarbageCollector& Instance();

    // Queues an object; it must stay alive until the next Collect. Null is ignored.
    void Add(ZObject* object);
    // Empties the list: each object whose count is 0 is announced with "GC: <type>" and deleted;
    // an object someone still references is dropped from the list and lives on.
    void Collect();

    size_t GetCount() const { return mObjects.size(); }

private:
    ZGarbageCollector() = default;

    std::deque<ZObject*> mObjects;
};
