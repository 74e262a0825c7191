#include "core/ZObject.h"

#include "core/ZObjectHooks.h"

#include <cstdlib>
#include <mutex>
#include <new>
#include <unordered_map>

void (*gObjectDestroyedHook)(ZObject* object) = nullptr;
void (*gPlainObjectDestroyedHook)(const void* object) = nullptr;

namespace
{
// The slots of living objects that have weak handles. Handles are made and read on the main thread; the
// lock covers an object that a loader thread drops.
struct WeakSlots
{
    std::mutex mLock;
    std::unordered_map<const ZObject*, ZObject::WeakSlot*> mSlots;
};

WeakSlots& Slots()
{
    static WeakSlots* slots = new WeakSlots; // outlives every static object that may go at exit
    return *slots;
}
} // namespace

ZObject::~ZObject()
{
    if (mWeakMark.mSet)
        ClearWeakSlot();
    if (gObjectDestroyedHook && mAnnounceDestruction)
        gObjectDestroyedHook(this);
}

void ZObject::OnLastReference()
{
    // Handles read as gone before the destructors run, so nothing they reach from there finds it.
    if (mWeakMark.mSet)
        ClearWeakSlot();
    delete this;
}

ZObject::WeakSlot* ZObject::AcquireWeakSlot()
{
    WeakSlots& slots = Slots();
    std::lock_guard<std::mutex> lock(slots.mLock);
    WeakSlot*& slot = slots.mSlots[this];
    if (!slot)
        slot = new WeakSlot{this, 0};
    ++slot->mHandles;
    mWeakMark.mSet = true;
    return slot;
}

void ZObject::ReleaseWeakSlot(WeakSlot* slot)
{
    if (slot && --slot->mHandles == 0 && !slot->mObject)
        delete slot;
}

void ZObject::ClearWeakSlot()
{
    WeakSlots& slots = Slots();
    std::lock_guard<std::mutex> lock(slots.mLock);
    mWeakMark.mSet = false;
    auto found = slots.mSlots.find(this);
    if (found == slots.mSlots.end())
        return;
    WeakSlot* slot = found->second;
    slots.mSlots.erase(found);
    slot->mObject = nullptr;
    if (slot->mHandles == 0)
        delete slot;
}

void* ZObject::operator new(std::size_t size)
{
    void* memory = std::malloc(size ? size : 1);
    if (!memory)
        throw std::bad_alloc();
    return memory;
}

void ZObject::operator delete(void* memory)
{
    std::free(memory);
}
