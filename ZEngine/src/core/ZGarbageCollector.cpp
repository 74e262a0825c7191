/*
 * Drains a first-in, first-out queue of raw object pointers and deletes those whose reference
 * count is zero when their turn comes.
 */
#include "core/ZGarbageCollector.h"

#include "core/ZMetaData.h"
#include "core/ZObject.h"

#include <cstdio>

ZGarbageCollector& ZGarbageCollector::Instance()
{
    // At exit only the list nodes are freed; the objects are not touched.
    static ZGarbageCollector sInstance;
    return sInstance;
}

void ZGarbageCollector::Add(ZObject* object)
{
    if (object)
        mObjects.push_back(object);
}

void ZGarbageCollector::Collect()
{
    while (!mObjects.empty())
    {
        ZObject* object = mObjects.front();
        // Popped before the delete, so a destructor that calls Add finds a consistent queue and
        // this loop handles the new entry too.
        mObjects.pop_front();
        if (object->GetReferencesCount() != 0)
            continue;
        const ZMetaData* meta = object->GetMetaData();
        std::printf("GC: %s\n", meta ? meta->GetTypeName().c_str() : "");
        delete object;
    }
}
