/*
 * Exercises a string store kept in a JSON file, and the parsing of consent outcome names. The
 * store tests work in a temporary folder and build a new ZUserDefaultsFile on the same path
 * whenever they need the contents read again from disk. Messages go to standard output, so the
 * tests capture it around the call that should print.
 */
#include "linux/ZLocalConsentProvider.h"
#include "linux/ZUserDefaultsFile.h"
#include "support/CaptureOutput.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

TEST(UserDefaultsFile, ValuesSurviveARestartAndOnlySetKeysExist)
{
    ztest::TempFolder scratch;
    const std::filesystem::path folder = scratch.Path();
    const std::string path = (folder / "userdefaults.json").string();
    {
        // The inner scope ends this store before the next one opens, so the later values can come
        // only from the file.
        ZUserDefaultsFile defaults(path);
        EXPECT_FALSE(defaults.Has("consent"));
        EXPECT_EQ(defaults.GetString("consent", "na"), "na");
        defaults.SetString("consent", "true");
        // A quote and a newline must be escaped in JSON and restored on reading.
        defaults.SetString("quote", "a \"b\"\n");
    }
    ZUserDefaultsFile again(path);
    EXPECT_TRUE(again.Has("consent"));
    EXPECT_EQ(again.GetString("consent", "na"), "true");
    EXPECT_EQ(again.GetString("quote", ""), "a \"b\"\n");
    EXPECT_FALSE(again.Has("consent_query"));
    // Written through a temporary file that does not stay behind.
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1u);
}

TEST(UserDefaultsFile, BrokenFileIsReportedReadAsEmptyAndReplacedOnChange)
{
    ztest::TempFolder scratch;
    const std::filesystem::path folder = scratch.Path();
    const std::string path = (folder / "userdefaults.json").string();
    struct Case
    {
        const char* text;
        bool reported;
    };
    // Values that are not strings are skipped without a message; the rest of the file still reads.
    const Case cases[] = {{"{\"consent\": tru", true}, {"[1, 2]", true}, {"{\"consent\": 5, \"ok\": \"yes\"}", false}};
    for (const Case& c : cases)
    {
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // the store opens it. Opening also truncates the previous case's text.
        std::ofstream(path) << c.text;
        // Capture has to start before the constructor, which is where a broken file is reported.
        ztest::CaptureStdout out;
        ZUserDefaultsFile defaults(path);
        const std::string log = out.Finish();
        EXPECT_FALSE(defaults.Has("consent")) << c.text;
        // rfind with position 0 tests for a prefix; the third case must not print it.
        EXPECT_EQ(log.rfind("[ERR] User defaults: ", 0) == 0, c.reported) << log;
        EXPECT_EQ(defaults.GetString("ok", "-"), c.reported ? "-" : "yes") << c.text;
    }
    {
        // The path still holds the last case's text, in which consent is the number 5.
        ZUserDefaultsFile defaults(path);
        defaults.SetString("consent", "false");
    }
    EXPECT_EQ(ZUserDefaultsFile(path).GetString("consent", ""), "false");
}

TEST(LocalConsentProvider, OutcomeSettings)
{
    using Outcome = ZLocalConsentProvider::Outcome;
    EXPECT_EQ(ZLocalConsentProvider::ParseOutcome("unknown"), Outcome::Unknown);
    EXPECT_EQ(ZLocalConsentProvider::ParseOutcome("not_needed"), Outcome::NotNeeded);
    EXPECT_EQ(ZLocalConsentProvider::ParseOutcome("error"), Outcome::Error);
    EXPECT_EQ(ZLocalConsentProvider::ParseOutcome("never"), Outcome::Never);
    ztest::CaptureStdout out;
    // Names match case-sensitively, so the capital E is enough to fall back to Unknown.
    EXPECT_EQ(ZLocalConsentProvider::ParseOutcome("Error"), Outcome::Unknown);
    EXPECT_EQ(out.Finish(), "[WARN] Consent: unknown outcome setting 'Error', using 'unknown'\n");
    EXPECT_TRUE(ZLocalConsentProvider(Outcome::Unknown).IsRequestLocationInEeaOrUnknown());
    EXPECT_FALSE(ZLocalConsentProvider(Outcome::NotNeeded).IsRequestLocationInEeaOrUnknown());
}
