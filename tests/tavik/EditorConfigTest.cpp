/*
 * Writes short JSON texts to a temporary file, loads them into a ZEditorConfig and checks where
 * the values arrive: the config's own fields, the global engine stats and the platform's emulation
 * setters. Loading changes global state, so the fixture puts a recording platform in place before
 * each test and restores it and the stats afterwards. The typed getters are checked together with
 * the fields, since a value of the wrong type has to be refused by both. The last test works on
 * the global config pointer and who frees it.
 */
#include "editor/ZEditorConfig.h"
#include "platform/ZPlatformLinux.h"
#include "linux/ZPlatformSetup.h"
#include "render/ZEngineStats.h"
#include "support/CaptureOutput.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace
{
// Keeps each value in the order it was handed over, so a test can tell a setter that was never
// called from one called with the default value.
struct EmulationRecorder : ZPlatformLinux
{
    void SetEmulatedScreenDPI(float dpi) override { mDPIs.push_back(dpi); }
    void SetEmulateTouchInput(bool on) override { mTouch.push_back(on); }
    std::vector<float> mDPIs;
    std::vector<bool> mTouch;
};

class EditorConfig : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mPrevious = ReplacePlatform(&mPlatform);
        // The stats are copied whole, because a load switches some of them on and nothing in the
        // tests switches them off again.
        mSavedStats = *ZEngineStats::Instance();
    }
    void TearDown() override
    {
        ReplacePlatform(mPrevious);
        *ZEngineStats::Instance() = mSavedStats;
    }

    // Loads `json` into `config`, returning what Load returned.
    bool LoadText(ZEditorConfig& config, const std::string& json)
    {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before Load reads it.
        std::ofstream(mPath) << json;
        ztest::CaptureStdout quiet;
        return config.Load(mPath);
    }

    EmulationRecorder mPlatform;
    ZPlatform* mPrevious = nullptr;
    ZEngineStats mSavedStats;
    ztest::TempFolder mFolder;
    // Built from mFolder, so it must stay declared after it. The name is appended directly, which
    // relies on Path() ending in a separator.
    std::string mPath = mFolder.Path() + "editorConfig.json";
};
} // namespace

TEST_F(EditorConfig, OnlyDisableWindLeavesTheAtlasDefaultsAndTurnsTheEngineSwitchOn)
{
    ZEditorConfig config;
    ASSERT_TRUE(LoadText(config, R"({"DisableWind": true})"));
    EXPECT_TRUE(config.mDisableWind);
    EXPECT_TRUE(ZEngineStats::Instance()->DisableWind);
    EXPECT_FALSE(ZEngineStats::Instance()->DisableParticles);
    EXPECT_EQ(config.mAtlasSettings.MaxSize, 4096);
    EXPECT_EQ(config.mAtlasSettings.SpriteBorder, 2);
    EXPECT_EQ(config.mAtlasSettings.TextureBorder, 2);
    EXPECT_EQ(config.mAtlasSettings.Trim, 0);
    EXPECT_TRUE(config.mAtlasSettings.GeneratePolygons);
    EXPECT_TRUE(config.mAtlasSettings.ForcePOT);
    EXPECT_FALSE(config.mAtlasSettings.ForceSquared);
    EXPECT_FLOAT_EQ(config.mAtlasSettings.PolygonsEpsilon, 20.0f);
    EXPECT_TRUE(config.mAtlasSettings.BleedColorToTransparency);
    EXPECT_TRUE(config.mAutoLoadAtlasesForScene);
    EXPECT_TRUE(config.mUseOptimizedRender);
    EXPECT_FLOAT_EQ(config.mEmulateScreenDPI, -1.0f);
    // Touch emulation is handed over on every load; the default density is not.
    EXPECT_EQ(mPlatform.mTouch, std::vector<bool>{ false });
    EXPECT_TRUE(mPlatform.mDPIs.empty());
}

TEST_F(EditorConfig, DisableDynamicBezierTurnsOnlyItsOwnSwitchOn)
{
    ZEditorConfig config;
    ASSERT_TRUE(LoadText(config, R"({"DisableDynamicBezier": true})"));
    EXPECT_TRUE(config.mDisableDynamicBezier);
    EXPECT_TRUE(ZEngineStats::Instance()->DisableDynamicBezier);
    EXPECT_FALSE(config.mDisableWind);
    EXPECT_FALSE(ZEngineStats::Instance()->DisableWind);
}

TEST_F(EditorConfig, TypesMustMatchExactly)
{
    ZEditorConfig config;
    ASSERT_TRUE(LoadText(config, R"({"AtlasGenerator.PolygonsEpsilon": 20, "AtlasGenerator.MaxSize": 2048.0,
        "AtlasGenerator.Trim": 3, "UseOptimizedRender": 0, "DesiredVRAMUsageMb": 512, "EmulateTouchInput": true,
        "DisableVisibilityChecks": true})"));
    // The default is 20 as well, so this line cannot show that the integer was refused; the
    // GetFloat call below does. MaxSize shows it directly: 2048.0 is no integer, so 4096 stays.
    EXPECT_FLOAT_EQ(config.mAtlasSettings.PolygonsEpsilon, 20.0f);
    EXPECT_EQ(config.mAtlasSettings.MaxSize, 4096);
    EXPECT_EQ(config.mAtlasSettings.Trim, 3);
    EXPECT_TRUE(config.mUseOptimizedRender);
    EXPECT_EQ(ZEngineStats::Instance()->DesiredVRAMUsageMb, 512);
    EXPECT_TRUE(ZEngineStats::Instance()->DisableVisibilityChecks);
    EXPECT_EQ(mPlatform.mTouch, std::vector<bool>{ true });

    // Starts at a value that is neither the default nor the one in the file, so any write by the
    // failing getter would show.
    float epsilon = 1.0f;
    EXPECT_FALSE(config.GetFloat("AtlasGenerator.PolygonsEpsilon", epsilon));
    EXPECT_EQ(epsilon, 1.0f);
    int trim = 0;
    EXPECT_TRUE(config.GetInt("AtlasGenerator.Trim", trim));
    EXPECT_EQ(trim, 3);
    bool missing = true;
    EXPECT_FALSE(config.GetBool("NoSuchKey", missing));
    EXPECT_TRUE(missing);
}

TEST_F(EditorConfig, ScreenDensityIsHandedOverFromOneUp)
{
    struct Case
    {
        const char* json;
        bool handed;
    };
    const Case cases[] = {
        { R"({"EmulateScreenDPI": 1.0})", true },
        { R"({"EmulateScreenDPI": 2.5})", true },
        { R"({"EmulateScreenDPI": 0.5})", false },
        { R"({"EmulateScreenDPI": -1.0})", false },
        // An integer is not a float: the default stays and nothing is handed over.
        { R"({"EmulateScreenDPI": 3})", false },
    };
    for (const Case& c : cases)
    {
        // The recorder is shared by all cases, so values from the case before must go first.
        mPlatform.mDPIs.clear();
        ZEditorConfig config;
        ASSERT_TRUE(LoadText(config, c.json)) << c.json;
        EXPECT_EQ(mPlatform.mDPIs.size(), c.handed ? 1u : 0u) << c.json;
        // A failed size check does not stop the test, so the list is tested again before its first
        // entry is read.
        if (c.handed && !mPlatform.mDPIs.empty())
        {
            EXPECT_FLOAT_EQ(mPlatform.mDPIs[0], config.mEmulateScreenDPI) << c.json;
        }
    }
}

TEST_F(EditorConfig, MissingOrBrokenFilesKeepTheDefaults)
{
    // An empty file, a text cut off inside a literal, and valid JSON that is not an object: each
    // must make Load return false.
    for (const char* json : { "", "{\"DisableWind\": tru", "[1, 2]" })
    {
        ZEditorConfig config;
        EXPECT_FALSE(LoadText(config, json)) << json;
        EXPECT_FALSE(config.IsLoaded());
        EXPECT_FALSE(config.mDisableWind);
        bool value = false;
        EXPECT_FALSE(config.GetBool("DisableWind", value));
    }
    ZEditorConfig config;
    ztest::CaptureStdout capture;
    EXPECT_FALSE(config.Load("no-such-editorConfig.json"));
    EXPECT_EQ(capture.Finish(), "File not found: 'no-such-editorConfig.json'\n");
    EXPECT_EQ(config.mAtlasSettings.MaxSize, 4096);
}

TEST_F(EditorConfig, ReplacingTheGlobalConfigurationFreesTheOldOne)
{
    ZEditorConfig* const saved = gEditorConfig;
    // Cleared first so that the next call does not free the config that was already set. It is put
    // back at the end by plain assignment for the same reason.
    gEditorConfig = nullptr;
    SetEditorConfig(new ZEditorConfig());
    ZEditorConfig* first = gEditorConfig;
    ASSERT_NE(first, nullptr);
    // The second replaces and frees the first (AddressSanitizer reports it if it did not).
    SetEditorConfig(new ZEditorConfig());
    EXPECT_NE(gEditorConfig, nullptr);
    // Passing the current object again must not free it, or the global would be left pointing at
    // freed memory.
    SetEditorConfig(gEditorConfig);
    EXPECT_NE(gEditorConfig, nullptr);
    SetEditorConfig(nullptr);
    EXPECT_EQ(gEditorConfig, nullptr);
    gEditorConfig = saved;
}
