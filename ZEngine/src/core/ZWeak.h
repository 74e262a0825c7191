// ZWeak<T>: remembers an engine object without owning it. It reads as null once the object goes: from
// the start of the release that takes its count to 0 (before any destructor runs), or from its
// destructor when it is deleted without a count. A holder asks Get() each time it uses the object and
// keeps the raw pointer only within that call; a ptr<T> made from it holds the object while it lives.
//
//     ZWeak<ZNode2D> mTarget;                        // a member, set with mTarget = node;
//     if (ZNode2D* target = mTarget.Get())           // each use
//         target->SetPosition(p);
//
// Main thread only, as reference counting is.
#pragma once

#include "core/ZObject.h"

#include <cstddef>
#include <type_traits>

template <typename T>
class ZWeak
{
public:
    ZWeak() = default;
    ZWeak(std::nullptr_t) {}
    ZWeak(T* object) { Assign(object); }
    ZWeak(const ptr<T>& object) { Assign(object.get()); }
    ZWeak(const ZWeak& other) : mObject(other.mObject), mSlot(other.mSlot) { Hold(); }
    ZWeak(ZWeak&& other) noexcept : mObject(other.mObject), mSlot(other.mSlot)
    {
        other.mObject = nullptr;
        other.mSlot = nullptr;
    }
    ~ZWeak() { ZObject::ReleaseWeakSlot(mSlot); }

    ZWeak& operator=(const ZWeak& other)
    {
        ZObject::WeakSlot* old = mSlot;
        mObject = other.mObject;
        mSlot = other.mSlot;
        Hold();
        ZObject::ReleaseWeakSlot(old);
        return *this;
    }
    ZWeak& operator=(ZWeak&& other) noexcept
    {
        if (this != &other)
        {
            ZObject::ReleaseWeakSlot(mSlot);
            mObject = other.mObject;
            mSlot = other.mSlot;
            other.mObject = nullptr;
            other.mSlot = nullptr;
        }
        return *this;
    }
    ZWeak& operator=(T* object)
    {
        ZObject::WeakSlot* old = mSlot;
        Assign(object);
        ZObject::ReleaseWeakSlot(old);
        return *this;
    }
    ZWeak& operator=(const ptr<T>& object) { return *this = object.get(); }
    ZWeak& operator=(std::nullptr_t)
    {
        Reset();
        return *this;
    }

    void Reset()
    {
        ZObject::ReleaseWeakSlot(mSlot);
        mObject = nullptr;
        mSlot = nullptr;
    }

    // The object while it lives, null once it went (or when none was set).
    T* Get() const { return mSlot && mSlot->mObject ? mObject : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    // True when an object was set and has gone since.
    bool IsGone() const { return mSlot && !mSlot->mObject; }

    friend bool operator==(const ZWeak& a, const T* b) { return a.Get() == b; }

private:
    void Assign(T* object)
    {
        static_assert(std::is_base_of_v<ZObject, T>, "ZWeak remembers engine objects");
        mObject = object;
        mSlot = object ? static_cast<ZObject*>(object)->AcquireWeakSlot() : nullptr;
    }
    void Hold()
    {
        if (mSlot)
            ++mSlot->mHandles;
    }

    T* mObject = nullptr;
    ZObject::WeakSlot* mSlot = nullptr;
};
