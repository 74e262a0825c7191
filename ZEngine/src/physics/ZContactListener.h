// ZContactListener: told about every contact of its body as the contact is built, before it is kept;
// it may disable the contact. A body holds at most one listener (borrowed); whoever keeps a listener
// to give back later keeps a ZContactListenerRef, which reads as null once that listener is gone.
#pragma once

#include <functional>
#include <memory>
#include <utility>

struct ZContact;

class ZContactListener
{
public:
    ZContactListener() : mAlive(std::make_shared<ZContactListener*>(this)) {}
    // A copy is a listener of its own.
    ZContactListener(const ZContactListener&) : ZContactListener() {}
    ZContactListener& operator=(const ZContactListener&) { return *this; }
    virtual ~ZContactListener() { *mAlive = nullptr; }

    virtual void OnContact(ZContact& contact) = 0;

private:
    friend class ZContactListenerRef;
    // Shared with the references to this listener; null once it is destroyed.
    std::shared_ptr<ZContactListener*> mAlive;
};

// Remembers a listener without owning it: reads it while it lives and null once it is destroyed.
class ZContactListenerRef
{
public:
    ZContactListenerRef() = default;
    explicit ZContactListenerRef(const ZContactListener* listener) : mAlive(listener ? listener->mAlive : nullptr) {}

    ZContactListener* Get() const { return mAlive ? *mAlive : nullptr; }

private:
    std::shared_ptr<ZContactListener*> mAlive;
};

// A listener made of a function; an empty function ignores contacts.
class ZContactListenerCustom : public ZContactListener
{
public:
    explicit ZContactListenerCustom(std::function<void(ZContact&)> function) : mFunction(std::move(function)) {}

    void OnContact(ZContact& contact) override
    {
        if (mFunction)
            mFunction(contact);
    }

private:
    std::function<void(ZContact&)> mFunction;
};
