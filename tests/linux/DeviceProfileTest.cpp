/*
 * Feeds JSON profiles to ZDeviceProfile and checks the parsed fields, the metrics derived from
 * them and the text printed when a profile is refused. A good profile is loaded first;
 * ComputeMetrics then gives the true pixel size, the scale factor and the drawable size, and
 * SafeAreaInsetsPixels takes those metrics to scale the insets. Refused input is checked by its
 * exact message on standard output, and for malformed text also by fields that still hold their
 * defaults.
 */
#include "linux/ZDeviceProfile.h"
#include "support/CaptureOutput.h"

#include <gtest/gtest.h>

TEST(DeviceProfile, TallPhoneIsLimitedTo1080Pixels)
{
    ZDeviceProfile profile;
    ASSERT_TRUE(profile.LoadFromText(R"({"ScreenPoints": [375, 812], "Scale": 3, "Idiom": 0, "MaxFPS": 60,
        "SafeAreaInsets": {"Left": 0, "Right": 0, "Top": 44, "Bottom": 34}, "SystemVersion": "16.4",
        "Model": "phone"})",
                                     "phone"));
    const ZScreenMetrics metrics = profile.ComputeMetrics();
    // The true height is 812 * 3 = 2436 pixels, above the limit of 1080, so the factor is 1080 /
    // 2436, about 0.443.
    EXPECT_FLOAT_EQ(metrics.mScaleFactor, static_cast<float>(1080.0 / 2436.0));
    EXPECT_EQ(metrics.mScreenWidth, 1125);
    EXPECT_EQ(metrics.mScreenHeight, 2436);
    EXPECT_EQ(metrics.mDrawableHeight, 1080);
    // 1125 * 1080 / 2436 is about 498.77; a width simply cut to a whole number would be 498.
    EXPECT_EQ(metrics.mDrawableWidth, 499);
    const ZSafeAreaInsets insets = profile.SafeAreaInsetsPixels(metrics);
    // Insets are given in points, so they take both the screen scale and the factor: 44 * 3 *
    // 0.443 is about 58.5 drawable pixels.
    EXPECT_NEAR(insets.mTop, 44.0f * 3.0f * 1080.0f / 2436.0f, 1e-3);
    EXPECT_NEAR(insets.mBottom, 34.0f * 3.0f * 1080.0f / 2436.0f, 1e-3);
    EXPECT_EQ(insets.mLeft, 0.0f);
    EXPECT_EQ(profile.mSystemVersion, "16.4");
    EXPECT_EQ(profile.mModel, "phone");
}

TEST(DeviceProfile, ScreensUpTo1080PixelsKeepFactorOne)
{
    struct Case
    {
        const char* json;
        int width;
        int height;
    };
    // The last case has fractional points: 100.5 by 200.5 at scale 1 has to give 100 by 200
    // pixels, not 101 by 201.
    const Case cases[] = {
        { R"({"ScreenPoints": [1920, 1080], "Scale": 1})", 1920, 1080 },
        { R"({"ScreenPoints": [320, 480], "Scale": 2})", 640, 960 },
        { R"({"ScreenPoints": [100.5, 200.5], "Scale": 1})", 100, 200 },
    };
    for (const Case& c : cases)
    {
        ZDeviceProfile profile;
        ASSERT_TRUE(profile.LoadFromText(c.json, "case"));
        const ZScreenMetrics metrics = profile.ComputeMetrics();
        EXPECT_EQ(metrics.mScaleFactor, 1.0f) << c.json;
        EXPECT_EQ(metrics.mScreenWidth, c.width) << c.json;
        EXPECT_EQ(metrics.mScreenHeight, c.height) << c.json;
        EXPECT_LE(metrics.mDrawableHeight, 1080);
    }
}

TEST(DeviceProfile, BadProfilesAreRefusedAndChangeNothing)
{
    struct Case
    {
        const char* json;
        const char* message;
    };
    const Case cases[] = {
        { "{", "[ERR] Device profile 'bad': Missing a name for object member. (offset 1)\n" },
        { "[1, 2]", "[ERR] Device profile 'bad': the document must be an object\n" },
        { R"({"ScreenPoints": [375]})",
          "[ERR] Device profile 'bad': \"ScreenPoints\" must be [width, height] with each between 1 and 100000\n" },
        { R"({"ScreenPoints": [0, 812]})",
          "[ERR] Device profile 'bad': \"ScreenPoints\" must be [width, height] with each between 1 and 100000\n" },
        { R"({"Scale": "3"})", "[ERR] Device profile 'bad': \"Scale\" must be a number\n" },
        { R"({"Scale": 0})", "[ERR] Device profile 'bad': \"Scale\" must lie between 0.1 and 16\n" },
        { R"({"MaxFPS": 1e9})", "[ERR] Device profile 'bad': \"MaxFPS\" must lie between 1 and 1000\n" },
        { R"({"SafeAreaInsets": {"Top": -1}})",
          "[ERR] Device profile 'bad': \"Top\" must lie between 0 and 100000\n" },
        { R"({"SafeAreaInsets": 4})", "[ERR] Device profile 'bad': \"SafeAreaInsets\" must be an object\n" },
        { R"({"Model": 7})", "[ERR] Device profile 'bad': \"Model\" must be a string\n" },
    };
    for (const Case& c : cases)
    {
        // A new profile for each case makes the values checked below the defaults, so a field
        // changed before the refusal would show.
        ZDeviceProfile profile;
        ztest::CaptureStdout capture;
        EXPECT_FALSE(profile.LoadFromText(c.json, "bad")) << c.json;
        EXPECT_EQ(capture.Finish(), c.message) << c.json;
        EXPECT_EQ(profile.mPointsWidth, 1280.0f);
        EXPECT_EQ(profile.mScale, 1.0f);
        EXPECT_EQ(profile.mMaxFPS, 60);
    }
}

TEST(DeviceProfile, MissingFileIsAnError)
{
    ZDeviceProfile profile;
    ztest::CaptureStdout capture;
    EXPECT_FALSE(profile.LoadFromFile("no/such/profile.json"));
    EXPECT_EQ(capture.Finish(), "[ERR] Device profile 'no/such/profile.json': cannot open the file\n");
}

TEST(DeviceProfile, ShippedProfilesLoad)
{
    // The path starts at the source folder fixed at build time, so the test does not depend on the
    // working directory.
    for (const char* name : { "phone-tall.json", "tablet.json" })
    {
        ZDeviceProfile profile;
        EXPECT_TRUE(profile.LoadFromFile(std::string(ZORVANE_SOURCE_DIR "/platform/linux/devices/") + name)) << name;
    }
}
