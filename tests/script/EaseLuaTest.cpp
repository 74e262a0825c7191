// The easing curves seen from scripts: the statics of "ZEase" and the read-only table "ZEaseType".
#include "animation/actions/ZEase.h"
#include "support/LuaTest.h"

#include <gtest/gtest.h>

using EaseLuaTest = ztest::LuaTest;

// Evaluates the easing functions in one script, stores the results in globals, and compares them
// with the C++ curves or with values worked out by hand. The script also covers optional
// arguments, short tables and the write protection of the enumeration table.
TEST_F(EaseLuaTest, ScriptsCallTheCurvesAndReadTheKinds)
{
    EXPECT_EQ(Run("q = ZEase.EaseTo(0.5, ZEaseType.EaseInQuad, nil) "
                  "b = ZEase.EaseOutBounce(0.25) kind = ZEaseType.EaseOutBounce custom = ZEaseType.Custom "
                  "s = ZEase.EaseTo(0.5, 31) e = ZEase.EaseInOutElastic(0.3, 0) "
                  "c = ZEase.CustomEase(0.5, {0, 0, 0, 0, 0, 1, 0, 1}) short = ZEase.CustomEase(0.5, {0, 1}) "
                  "n = 0 for _ in pairs(ZEaseType) do n = n + 1 end"),
              "");
    // Quadratic ease-in squares its input: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(Global<float>("q"), 0.25f);
    EXPECT_FLOAT_EQ(Global<float>("b"), ZEase::EaseOutBounce(0.25f));
    EXPECT_EQ(Global<int>("kind"), 29);
    EXPECT_EQ(Global<int>("custom"), -1);
    EXPECT_FLOAT_EQ(Global<float>("s"), ZEase::EaseInOutSine(0.5f));
    // A period of 0 selects the default, here 0.3 * 1.5 = 0.45.
    EXPECT_FLOAT_EQ(Global<float>("e"), ZEase::EaseInOutElastic(0.3f, 0.45000002f));
    EXPECT_FLOAT_EQ(Global<float>("c"), 0.5f);
    // The block holds four x, y pairs. With only the first y set to 1, the cubic at 0.5 gives (1 -
    // 0.5)^3 = 0.125; the full block above sets the last two, giving 0.375 + 0.125 = 0.5.
    EXPECT_FLOAT_EQ(Global<float>("short"), 0.125f) << "a short block reads as padded with zeros";
    EXPECT_EQ(Global<int>("n"), 32);
    EXPECT_NE(Run("ZEaseType.Linear = 4").find("cannot modify the elements of an enumeration table"),
              std::string::npos);
}
