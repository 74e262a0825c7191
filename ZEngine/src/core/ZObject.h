// The root of engine classes: a reference count plus the object's type record.
// An object is born with count 0 and destroyed inside the release that takes it from 1 to 0.
#pragma once

#include "core/ZRefCounted.h"
#include "core/ptr.h"

#include <cstddef>
#include <cstdint>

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

    // What the weak handles of one object share (ZWeak in core/ZWeak.h): the object until it goes,
    // then null.
    struct WeakSlot
    {
        ZObject* mObject;
        int32_t mHandles;
    };
    // The object's slot (made on the first call), with one more handle counted.
    WeakSlot* AcquireWeakSlot();
    // Drops one handle; the slot goes with the last handle of an object that has gone.
    static void ReleaseWeakSlot(WeakSlot* slot);

protected:
    // False for objects that never reach scripts (the boxes behind Any): their end is announced to no one.
    bool mAnnounceDestruction = true;

private:
    // Whether a weak slot was made for this object; a copy starts without one.
    struct WeakMark
    {
        bool mSet = false;
        WeakMark() = default;
        WeakMark(const WeakMark&) {}
        WeakMark& operator=(const WeakMark&) { return *this; }
    };
    // Tells the object's weak handles it has gone.
    void ClearWeakSlot();

    WeakMark mWeakMark;
};
