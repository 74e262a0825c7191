// The root of engine classes: a reference count plus the object's type record.
// An object is born with count 0 and destroyed inside the release that takes it from 1 to 0.
#pragma once

#include "core/ZRefCounted.h"
#include "core/ptr.h"

#include <cstddef>

class ZMetaData;

class ZObject : public ZRefCounted
{
public:
    ZObject() = default;

    // Called by the release that takes the count from 1 to 0: deletes the object.
    virtual void OnLastReference();
    virtual ~ZObject();
    virtual ZMetaData* GetMetaData() const;
    static void Reflect(ZMetaData& meta);

    ZObject* Reference()
    {
        ++mReferences;
        return this;
    }

    // Below 0 is allowed (scripts may over-release): the count goes negative and nothing happens.
    void Dereference()
    {
        if (mReferences-- == 1)
            OnLastReference();
    }

    static void* operator new(std::size_t size);
    static void operator delete(void* memory);

protected:
    // False for objects that never reach scripts (the boxes behind Any): their end is announced to no one.
    bool mAnnounceDestruction = true;
};
