/*
 * Pins when a ZObject is destroyed, through raw count calls and through ptr, and how the log
 * prefixes its lines. Probe's destructor raises a counter owned by the test, so destruction is
 * seen without touching the dead object; the counter must therefore be declared before it.
 */
#include "core/ZLog.h"
#include "core/ZObject.h"
#include "support/CaptureOutput.h"

#include <gtest/gtest.h>

namespace
{
struct Probe : ZObject
{
    explicit Probe(int* destroyed) : mDestroyed(destroyed) {}
    ~Probe() override { ++*mDestroyed; }
    int* mDestroyed;
};

struct DerivedProbe : Probe
{
    using Probe::Probe;
};
} // namespace

TEST(ObjectModel, ReferenceAndDereferenceFollowTheCount)
{
    int destroyed = 0;
    auto* object = new Probe(&destroyed);
    EXPECT_EQ(object->GetReferencesCount(), 0);
    EXPECT_EQ(object->Reference(), object);
    EXPECT_EQ(object->GetReferencesCount(), 1);
    object->Dereference();
    EXPECT_EQ(destroyed, 1);
}

TEST(ObjectModel, DereferenceFromZeroGoesNegativeAndDestroysNothing)
{
    int destroyed = 0;
    auto* object = new Probe(&destroyed);
    // Only arriving at exactly zero destroys. The count goes from 0 to -1 here, so the test has to
    // delete the object itself.
    object->Dereference();
    EXPECT_EQ(object->GetReferencesCount(), -1);
    EXPECT_EQ(destroyed, 0);
    delete object;
}

TEST(ObjectModel, PtrSelfAssignmentKeepsTheObject)
{
    int destroyed = 0;
    ptr<Probe> a(new Probe(&destroyed));
    ptr<Probe>& alias = a;
    // With a single reference, releasing the old object before taking the new one would destroy it
    // here.
    a = alias;
    ptr<Probe> b = a;
    a = b;
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(a->GetReferencesCount(), 2);
}

TEST(ObjectModel, LastReleaseDestroysBeforeReturningAndDerivedConvertsToBase)
{
    int destroyed = 0;
    ptr<DerivedProbe> derived(new DerivedProbe(&destroyed));
    {
        ptr<Probe> base = derived;
        EXPECT_EQ(base->GetReferencesCount(), 2);
    }
    EXPECT_EQ(derived->GetReferencesCount(), 1);
    derived.reset();
    EXPECT_EQ(destroyed, 1);
}

TEST(Log, PrefixesAndCarriageReturns)
{
    ztest::CaptureStdout capture;
    LogMessage("a\rb");
    LogError("");
    gLog->Print(LOG_MESSAGE, "Reflecting: ", std::string("ZNode2D"));
    gLog->Write(7, "odd level");
    EXPECT_EQ(capture.Finish(), "[MSG] a b\n[ERR] \n[MSG] Reflecting: ZNode2D\n[ERR] odd level\n");
}
