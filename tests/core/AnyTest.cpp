// Any and the box kinds: shared boxes, write-through assignment, conversions and casts.
#include "core/Any.h"
#include "core/RegisterType.h"
#include "physics/geometry/ZColor.h"
#include "physics/geometry/vec2.h"

#include "support/CaptureOutput.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace
{
void ExpectInvalidConversion(const std::function<void()>& body)
{
    try
    {
        body();
        FAIL() << "expected \"Invalid type conversion!\"";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ(error.what(), "Invalid type conversion!");
    }
}
} // namespace

TEST(Any, CopiesShareOneBoxAndAssignmentWritesThrough)
{
    Any a = 5;
    Any b = a;
    b = 7;
    EXPECT_EQ(a.GetBox(), b.GetBox());
    EXPECT_EQ(AnyCast<int>(a), 7);
    EXPECT_EQ(AnyCast<int>(b), 7);
}

TEST(Any, ValueOfAnotherTypeIsIgnoredUntilReset)
{
    Any a = 5;
    a = 2.5f;
    EXPECT_EQ(AnyCast<int>(a), 5);
    a.Reset();
    a = 2.5f;
    EXPECT_EQ(AnyCast<float>(a), 2.5f);
}

TEST(Any, EmptyTargetTakesTheSourceBox)
{
    Any source = std::string("text");
    Any target;
    target = source;
    EXPECT_EQ(target.GetBox(), source.GetBox());
    target = std::string("changed");
    EXPECT_EQ(AnyCast<std::string>(source), "changed");
}

TEST(Any, CastOfEmptyOrUnrelatedThrows)
{
    ExpectInvalidConversion([] { AnyCast<int>(Any()); });
    ExpectInvalidConversion([] { AnyCast<vec2>(Any(ZColor())); });
    EXPECT_EQ(AnyPointerCast<vec2>(Any(ZColor())), nullptr);
}

TEST(Any, ConvertToAnyOrOwnTypeGivesTheSameBox)
{
    Any a = vec2(1, 2);
    EXPECT_EQ(a.ConvertTo(GetMetaData<Any>()).GetBox(), a.GetBox());
    EXPECT_EQ(a.ConvertTo(GetMetaData<vec2>()).GetBox(), a.GetBox());
    EXPECT_FALSE(a.ConvertTo(GetMetaData<ZColor>()).HasBox());
    EXPECT_FALSE(a.ConvertTo(nullptr).HasBox());
}
