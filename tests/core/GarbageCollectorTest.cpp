/*
 * Checks that a collection deletes queued objects without references, prints a line for what it
 * deletes, and lets referenced objects live. The collector is shared by the whole process, so the
 * tests count on its queue being empty when they start.
 */
#include "core/ZGarbageCollector.h"
#include "core/ZObject.h"
#include "support/CaptureOutput.h"

#include <gtest/gtest.h>

namespace
{
// Counts destructions in an int outside the object, so the result can still be read after the
// object is gone.
struct Tracked : ZObject
{
    explicit Tracked(int* destroyed) : mDestroyed(destroyed) {}
    ~Tracked() override { ++*mDestroyed; }
    int* mDestroyed;
};
} // namespace

TEST(GarbageCollector, EmptyListPrintsNothing)
{
    ztest::CaptureStdout capture;
    ZGarbageCollector::Instance().Collect();
    EXPECT_EQ(capture.Finish(), "");
    EXPECT_EQ(ZGarbageCollector::Instance().GetCount(), 0u);
}

TEST(GarbageCollector, UnreferencedObjectsAreAnnouncedAndDeletedReferencedOnesSurvive)
{
    // Declared before the smart pointers, so it is still alive when they release the kept object
    // at the end of the test.
    int destroyed = 0;
    // Held only by a raw pointer, which adds no reference.
    auto* orphan = new Tracked(&destroyed);
    ptr<Tracked> kept(new Tracked(&destroyed));
    ptr<Tracked> second = kept;
    ASSERT_EQ(kept->GetReferencesCount(), 2);

    ZGarbageCollector::Instance().Add(orphan);
    ZGarbageCollector::Instance().Add(kept.get());
    // A null pointer is not queued, so the count below is 2 rather than 3.
    ZGarbageCollector::Instance().Add(nullptr);
    EXPECT_EQ(ZGarbageCollector::Instance().GetCount(), 2u);

    ztest::CaptureStdout capture;
    ZGarbageCollector::Instance().Collect();
    // Classes without a type record of their own report the record of "ZObject".
    EXPECT_EQ(capture.Finish(), "GC: ZObject\n");
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(kept->GetReferencesCount(), 2);
    EXPECT_EQ(ZGarbageCollector::Instance().GetCount(), 0u);

    // The survivor is not queued again: a second collection does nothing.
    ztest::CaptureStdout again;
    ZGarbageCollector::Instance().Collect();
    EXPECT_EQ(again.Finish(), "");
    EXPECT_EQ(destroyed, 1);
}
