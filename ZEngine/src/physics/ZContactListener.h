// ZContactListener: told about every contact of its body as the contact is built, before it is kept;
// it may disable the contact. A body holds at most one listener (borrowed).
#pragma once

#include <functional>
#include <utility>

struct ZContact;

class ZContactListener
{
public:
    virtual void OnContact(ZContact& contact) = 0;
    virtual ~ZContactListener() = default;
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
