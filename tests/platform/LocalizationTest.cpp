/*
 * Loads small JSON language files from mounted test roots into the shared ZLocalization instance
 * and checks lookups, printed reports and "LocalizationChanged" posts. The fixture subscribes to
 * that notification, empties the tables through an empty load and collects the posted language
 * names in order. A test then puts files under "loc/", loads them by name or by search, selects a
 * language and reads texts and font names back. The selected language is state that carries over
 * between tests, so a test that depends on it sets or reads it first.
 */
#include "core/NotificationManager.h"
#include "core/ZLocalization.h"
#include "core/ZTypeManager.h"
#include "support/CaptureOutput.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Records every "LocalizationChanged" payload; the instance is process-wide, so each test starts
// from empty tables (a load of nothing) and its own language.
class LocalizationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        {
            // Numbers and truth values turn into text through the reflected conversions.
            ztest::CaptureStdout quiet;
            ZTypeManager::Instance().ReflectAllTypes();
        }
        // The handler captures this, so TearDown must unsubscribe with the same name and owner
        // before the fixture goes away.
        NotificationManager::Instance().Subscribe("LocalizationChanged", this, [this](Any language) {
            posted.push_back(AnyCast<std::string>(language));
        });
        ztest::CaptureStdout quiet;
        ZLocalization::Instance().LoadFiles({});
        // The subscription is already active during the empty load, so whatever that load posted
        // is dropped here and the tests count from zero.
        posted.clear();
    }
    void TearDown() override { NotificationManager::Instance().Unsubscribe("LocalizationChanged", this); }

    ztest::MountedRoots roots;
    std::vector<std::string> posted;
};
} // namespace

TEST_F(LocalizationTest, LoadFilesMergesLanguagesAndPostsOnce)
{
    roots.content.Put("loc/en.json", R"({"Strings": {"title": "Tavik", "play": "Play"}, "Fonts": {"main.ttf": "main.ttf"}})");
    roots.content.Put("loc/de.json", R"({"Strings": {"title": "Tavik", "play": "Spielen"}, "Fonts": {"main.ttf": "wide.ttf"}})");
    // This file is not in the list given to LoadFiles, so its "Los" must not replace "Spielen"
    // below.
    roots.writable.Put("loc/de2.json", R"({"Strings": {"play": "Los"}})");
    auto& loc = ZLocalization::Instance();
    {
        ztest::CaptureStdout capture;
        loc.LoadFiles({"en.json", "de.json"});
        EXPECT_EQ(capture.Finish(), "Config loaded: 'loc/en.json'\nConfig loaded: 'loc/de.json'\n");
    }
    // The language name is the file name without its extension. The list comes back sorted, with
    // "de" ahead of "en" although it was loaded second.
    EXPECT_EQ(loc.GetLocalizationsList(), (std::vector<std::string>{"de", "en"}));
    ASSERT_EQ(posted.size(), 1u);

    loc.SetLanguage("de");
    EXPECT_EQ(loc.GetLanguage(), "de");
    EXPECT_EQ(loc.GetString("play"), "Spielen");
    EXPECT_EQ(loc.GetLocalizedFontName("main.ttf"), "wide.ttf");
    // A font without an entry falls back to the name that was asked for.
    EXPECT_EQ(loc.GetLocalizedFontName("other.ttf"), "other.ttf");
    loc.SetLanguage("en");
    EXPECT_EQ(loc.GetString("play"), "Play");
    // The load posts the language current at that moment, which is still empty here; each
    // SetLanguage then posts the new name.
    EXPECT_EQ(posted, (std::vector<std::string>{"", "de", "en"}));
}

TEST_F(LocalizationTest, LoadFilesStopsAtAMissingFileWithoutPosting)
{
    roots.content.Put("loc/en.json", R"({"Strings": {"a": "A"}})");
    roots.content.Put("loc/de.json", R"({"Strings": {"a": "B"}})");
    ztest::CaptureStdout capture;
    // The missing file stands between two good ones: "en" stays loaded, while "de.json" is not
    // reached although it exists.
    ZLocalization::Instance().LoadFiles({"en.json", "missing.json", "de.json"});
    EXPECT_EQ(capture.Finish(), "Config loaded: 'loc/en.json'\nFile not found: 'loc/missing.json'\n");
    EXPECT_EQ(ZLocalization::Instance().GetLocalizationsList(), (std::vector<std::string>{"en"}));
    EXPECT_TRUE(posted.empty());
}

TEST_F(LocalizationTest, ValuesBecomeTextOrAreReportedAndSkipped)
{
    // One value per kind: an empty text, a number and a truth value that convert, an array and a
    // null that do not, and a plain text after the failing array to show that loading goes on.
    roots.content.Put("loc/xx.json", R"({"Strings": {"a": "", "b": 5, "c": true, "d": [1], "e": "ok"}, "Fonts": {"f": null}})");
    auto& loc = ZLocalization::Instance();
    ztest::CaptureStdout capture;
    loc.LoadFiles({"xx.json"});
    // The error reports end without a line break, so the two run together in the expected text.
    EXPECT_EQ(capture.Finish(), "Config loaded: 'loc/xx.json'\n"
                                "ERROR: Bad localization config: 'd' ('Invalid type conversion!')"
                                "ERROR: Bad font config: 'f' ('Invalid type conversion!')");
    loc.SetLanguage("xx");
    EXPECT_EQ(loc.GetString("b"), "5");
    EXPECT_EQ(loc.GetString("c"), "true");
    EXPECT_EQ(loc.GetString("e"), "ok");
    EXPECT_EQ(loc.GetString("a"), "") << "an empty text was skipped";
}

TEST_F(LocalizationTest, MissingTextsAreRememberedEmptyAndEmptyLanguageChangesNothing)
{
    auto& loc = ZLocalization::Instance();
    loc.SetLanguage("");
    EXPECT_TRUE(posted.empty());
    // Read instead of assumed, because the language left by an earlier test is still selected.
    const std::string before = loc.GetLanguage();
    // Looking up a missing text also creates the table of the current language, which is why the
    // list below has exactly one entry.
    EXPECT_EQ(loc.GetString("title"), "");
    const auto list = loc.GetLocalizationsList();
    EXPECT_EQ(list, (std::vector<std::string>{before})) << "the current language's entry now exists";

    loc.SetLanguage("fr");
    loc.SetLanguage("fr");
    EXPECT_EQ(posted, (std::vector<std::string>{"fr", "fr"})) << "posted also when the name did not change";
    loc.SetLanguage("");
    EXPECT_EQ(loc.GetLanguage(), "fr");
}

TEST_F(LocalizationTest, LoadFindsEveryLocFolderUnderTheRoots)
{
    roots.content.Put("loc/en.json", R"({"Strings": {"a": "A"}})");
    // Only "en" and "de" may show up: this file has another extension, the next one is not
    // complete JSON, and "it.json" lies in a subfolder of "loc".
    roots.content.Put("loc/notes.txt", "not a language");
    roots.content.Put("loc/broken.json", "{");
    roots.content.Put("loc/sub/it.json", R"({"Strings": {"a": "I"}})");
    roots.writable.Put("loc/de.json", R"({"Strings": {"a": "D"}})");
    auto& loc = ZLocalization::Instance();
    {
        ztest::CaptureStdout capture;
        loc.Load();
    }
    EXPECT_EQ(loc.GetLocalizationsList(), (std::vector<std::string>{"de", "en"}));
    // One post covers the whole search, however many files and roots contributed.
    EXPECT_EQ(posted.size(), 1u);
    loc.SetLanguage("de");
    EXPECT_EQ(loc.GetString("a"), "D");
}
