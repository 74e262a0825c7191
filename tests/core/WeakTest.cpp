/*
 * Checks a weak handle to a reference-counted object: it reads the object while that lives, reads
 * null afterwards, and adds nothing to the count. Target is the usual subject, with a hook that
 * runs in its destructor, while Shifted covers a class whose ZObject part lies at an offset.
 * Handles are made from raw pointers, owning pointers or other handles; then the object is ended
 * and the handles are asked what they see.
 */
#include "core/ZWeak.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
struct Target : ZObject
{
    std::function<void()> mOnDestroy;
    ~Target() override
    {
        if (mOnDestroy)
            mOnDestroy();
    }
};

struct Base1
{
    virtual ~Base1() = default;
    int mPadding = 0;
};

// A class whose ZObject part does not start at the object's address.
struct Shifted : Base1, ZObject
{
};
} // namespace

TEST(WeakHandle, ReadsTheObjectUntilItGoesByEveryEnd)
{
    struct Case
    {
        const char* name;
        std::function<void(Target*)> end;
    };
    // Reference() leaves the count at one, so a single Dereference() is the last release; delete
    // ends the object while the count still stands at one.
    const Case cases[] = {
        {"last release", [](Target* t) { t->Dereference(); }},
        {"deleted without a count", [](Target* t) { delete t; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto* target = new Target;
        target->Reference();
        ZWeak<Target> weak(target);
        ZWeak<Target> copy = weak;
        ZWeak<Target> moved = ZWeak<Target>(copy);
        ZWeak<Target> none;
        EXPECT_EQ(weak.Get(), target);
        EXPECT_TRUE(moved);
        EXPECT_FALSE(weak.IsGone());
        EXPECT_FALSE(none.IsGone());
        c.end(target);
        EXPECT_EQ(weak.Get(), nullptr);
        EXPECT_EQ(copy.Get(), nullptr);
        EXPECT_FALSE(moved);
        EXPECT_TRUE(weak.IsGone());
        EXPECT_FALSE(none);
    }
}

TEST(WeakHandle, IsNullInsideTheDestructorsOfALastRelease)
{
    ZWeak<Target> weak;
    // A non-null marker that is never dereferenced: finding null here later proves that the hook
    // ran and read null.
    Target* seen = reinterpret_cast<Target*>(1);
    auto* target = new Target;
    target->mOnDestroy = [&] { seen = weak.Get(); };
    ptr<Target> owner(target);
    weak = owner;
    owner.reset();
    EXPECT_EQ(seen, nullptr);
}

TEST(WeakHandle, OutlivesOrPrecedesTheObjectAndKeepsNoCount)
{
    auto* target = new Target;
    ptr<Target> owner(target);
    {
        ZWeak<Target> early(target);
        EXPECT_EQ(target->GetReferencesCount(), 1);
    }
    ZWeak<Target> late(owner);
    ZWeak<Target> reassigned(target);
    auto* other = new Target;
    ptr<Target> otherOwner(other);
    reassigned = other;
    EXPECT_EQ(reassigned.Get(), other);
    owner.reset();
    EXPECT_TRUE(late.IsGone());
    EXPECT_EQ(reassigned.Get(), other);
    reassigned = nullptr;
    EXPECT_EQ(reassigned.Get(), nullptr);
    // A handle set to null is not gone: IsGone() tells of an object that ended, and Reset() below
    // clears that state too.
    EXPECT_FALSE(reassigned.IsGone());
    late.Reset();
    EXPECT_FALSE(late.IsGone());
}

TEST(WeakHandle, ACopyOfAnObjectHasHandlesOfItsOwn)
{
    auto* original = new Target;
    ptr<Target> owner(original);
    ZWeak<Target> weak(original);
    // This copies the ZObject part as well, yet ending the copy must leave handles to the original
    // untouched.
    auto* copy = new Target(*original);
    ptr<Target> copyOwner(copy);
    ZWeak<Target> copyWeak(copy);
    copyOwner.reset();
    EXPECT_TRUE(copyWeak.IsGone());
    EXPECT_EQ(weak.Get(), original);
}

TEST(WeakHandle, KeepsThePointerOfItsOwnClass)
{
    auto* shifted = new Shifted;
    ptr<Shifted> owner(shifted);
    ZWeak<Shifted> weak(shifted);
    EXPECT_EQ(weak.Get(), shifted);
    EXPECT_TRUE(weak == shifted);
    owner.reset();
    EXPECT_EQ(weak.Get(), nullptr);
}
