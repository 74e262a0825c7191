// ptr<T>: the intrusive smart pointer. It owns one reference while not null; raw pointers borrow.
#pragma once

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

// The count lives in the object, reached through Reference and Dereference, so separate ptrs may
// be made from the same raw pointer and each adds its own reference.
template <typename T>
class ptr
{
public:
    using element_type = T;

    ptr() = default;
    ptr(std::nullptr_t) {}
    ptr(T* object) : mObject(object) { AddRef(); }
    ptr(const ptr& other) : mObject(other.mObject) { AddRef(); }
    // Takes over the other's reference without touching the count; nulling the source keeps its
    // destructor from releasing it too.
    ptr(ptr&& other) noexcept : mObject(other.mObject) { other.mObject = nullptr; }

    // Accepts a ptr to a derived class where a ptr to its base is wanted. A template is never the
    // copy constructor, so the plain one above is still needed.
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    ptr(const ptr<U>& other) : mObject(other.get())
    {
        AddRef();
    }

    ~ptr() { Release(); }

    // The new reference is taken before the old one is released, so self-assignment is safe.
    ptr& operator=(const ptr& other)
    {
        T* old = mObject;
        mObject = other.mObject;
        AddRef();
        ReleaseObject(old);
        return *this;
    }

    ptr& operator=(ptr&& other) noexcept
    {
        if (this != &other)
        {
            // The member gets its new value before the release, since Dereference may destroy the
            // old object and run code that reads this ptr again.
            T* old = mObject;
            mObject = other.mObject;
            other.mObject = nullptr;
            ReleaseObject(old);
        }
        return *this;
    }

    ptr& operator=(T* object)
    {
        // Assigning the object already held takes its count from 1 to 2 and back to 1, never
        // through 0.
        T* old = mObject;
        mObject = object;
        AddRef();
        ReleaseObject(old);
        return *this;
    }

    void reset()
    {
        T* old = mObject;
        mObject = nullptr;
        ReleaseObject(old);
    }

    T* get() const { return mObject; }
    T* operator->() const { return mObject; }
    T& operator*() const { return *mObject; }
    explicit operator bool() const { return mObject != nullptr; }
    // Lets a ptr be passed where a raw pointer is expected; the result is borrowed and adds no
    // reference.
    operator T*() const { return mObject; }

private:
    void AddRef()
    {
        if (mObject)
            mObject->Reference();
    }
    void Release() { ReleaseObject(mObject); }
    static void ReleaseObject(T* object)
    {
        if (object)
            object->Dereference();
    }

    T* mObject = nullptr;
};

namespace std
{
template <typename T>
struct hash<ptr<T>>
{
    size_t operator()(const ptr<T>& p) const noexcept { return std::hash<T*>()(p.get()); }
};
} // namespace std
