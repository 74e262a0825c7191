// The consent controller over the Linux stand-ins: a user-defaults file in a scratch folder, the
// local consent provider and the local analytics client.
#include "linux/ZLocalAnalyticsClient.h"
#include "linux/ZLocalConsentProvider.h"
#include "linux/ZUserDefaultsFile.h"
#include "core/ZTaskManager.h"
#include "platform/ZGDPRController.h"
#include "support/CaptureOutput.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>

namespace
{
// Drives the consent controller through first launch, stored answers, provider requests,
// withdrawal and the switching of analytics collection. The controller, the installed defaults and
// the installed analytics client are global, while the objects behind them belong to the fixture
// and write into a scratch folder. Relaunch stands for a restart of the program: it rereads the
// defaults file and has a reset controller load from it. A provider's answer takes effect only
// when the task manager is next updated, so the request tests call Update themselves.
class ConsentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Relaunch();
        mAnalytics = std::make_unique<ZLocalAnalyticsClient>((mFolder / "analytics.jsonl").string());
        SetAnalyticsClient(mAnalytics.get());
        Controller()->SetProvider(&mProvider);
    }

    void TearDown() override
    {
        // The globals point at members of this fixture, which are destroyed after TearDown, so
        // each is detached here.
        Controller()->SetProvider(nullptr);
        Controller()->ResetForTesting();
        SetUserDefaults(nullptr);
        SetAnalyticsClient(nullptr);
    }

    // A new run: the defaults are read again from their file and the controller starts fresh.
    void Relaunch()
    {
        // The new object reads the file before the old one is destroyed, so a value survives only
        // if it was already written by then. The installed pointer still refers to the old object
        // until the next line, and the controller must load after that.
        mDefaults = std::make_unique<ZUserDefaultsFile>(DefaultsPath());
        SetUserDefaults(mDefaults.get());
        Controller()->ResetForTesting();
        Controller()->LoadStoredConsent();
    }

    std::string DefaultsPath() const { return (mFolder / "userdefaults.json").string(); }
    static ZGDPRController* Controller() { return ZGDPRController::Instance(); }

    // Declared first because mFolder is initialized from it. Destruction runs in reverse, so the
    // scratch folder outlasts the defaults and the analytics client that use files in it.
    ztest::TempFolder mScratch;
    std::filesystem::path mFolder = mScratch.Path();
    std::unique_ptr<ZUserDefaultsFile> mDefaults;
    std::unique_ptr<ZLocalAnalyticsClient> mAnalytics;
    ZLocalConsentProvider mProvider;
};
} // namespace

TEST_F(ConsentTest, FirstLaunchNeedsToAskAndKnowsNothing)
{
    // With nothing stored, the answer is unknown rather than refused: consent is not given, but
    // the question is still open.
    EXPECT_TRUE(Controller()->NeedAskGDPRConsent());
    EXPECT_FALSE(Controller()->HaveGDPRConsent());
    EXPECT_EQ(Controller()->GetQueryConsentResult(), "UNKNOWN");
    EXPECT_EQ(Controller()->GetStoredConsentQueryResult(), "UNKNOWN");
    EXPECT_FALSE(Controller()->CanWithdrawConsent());
}

TEST_F(ConsentTest, StoredAnswersLoadAsKnown)
{
    struct Case
    {
        const char* stored;
        bool known;
        bool given;
    };
    // Only "true" gives consent here. An unexpected text such as "maybe" counts as a known
    // refusal, while "na" counts as no answer, so the user has to be asked.
    const Case cases[] = {{"true", true, true}, {"false", true, false}, {"maybe", true, false}, {"na", false, false}};
    for (const Case& c : cases)
    {
        mDefaults->SetString("consent", c.stored);
        mDefaults->SetString("consent_query", "CONSENT_NEEDED");
        Relaunch();
        EXPECT_EQ(Controller()->NeedAskGDPRConsent(), !c.known) << c.stored;
        EXPECT_EQ(Controller()->HaveGDPRConsent(), c.given) << c.stored;
        EXPECT_EQ(Controller()->GetStoredConsentQueryResult(), "CONSENT_NEEDED") << c.stored;
    }
}

TEST_F(ConsentTest, EachRequestOutcomeArrivesThroughTheTaskList)
{
    struct Case
    {
        ZLocalConsentProvider::Outcome outcome;
        const char* result;
        const char* log;
        const char* stored;
    };
    // The rows share one controller and one defaults file, so their order matters. The Error row
    // expects the CONSENT_NOT_NEEDED that the row before it stored, and each result differs from
    // the one before, which the check ahead of Update relies on.
    const Case cases[] = {
        {ZLocalConsentProvider::Outcome::Unknown, "CONSENT_NEEDED",
         "Consent: User is in EEA or unknown, consent needed!\n", "CONSENT_NEEDED"},
        {ZLocalConsentProvider::Outcome::NotNeeded, "CONSENT_NOT_NEEDED", "Consent: User consent is not needed!\n",
         "CONSENT_NOT_NEEDED"},
        // A failure stores nothing: the previous run's answer stays.
        {ZLocalConsentProvider::Outcome::Error, "ERROR", "Consent: Failed to update consent info\n",
         "CONSENT_NOT_NEEDED"},
    };
    for (const Case& c : cases)
    {
        mProvider.SetOutcome(c.outcome);
        Controller()->RequestConsentInfo("pub-123");
        // The publisher id reaches the provider during the call itself; only the answer waits for
        // the task manager.
        EXPECT_EQ(mProvider.GetLastPublisherId(), "pub-123");
        // Nothing changes before the main thread's next update.
        EXPECT_NE(Controller()->GetQueryConsentResult(), c.result);
        // The lines go to the system log (standard error), none to the engine's log.
        ztest::CaptureStdout out;
        // Both captures open before Update, since the queued task writes its line while Update
        // runs.
        ztest::CaptureStderr systemLog;
        ZTaskManager::Instance().Update(0.0f);
        EXPECT_EQ(systemLog.Finish(), c.log);
        EXPECT_EQ(out.Finish(), "");
        EXPECT_EQ(Controller()->GetQueryConsentResult(), c.result);
        // The fallback "none" is no valid result, so a missing key cannot pass for a stored one.
        EXPECT_EQ(mDefaults->GetString("consent_prev_query", "none"), c.stored);
    }
    // The previous run's result is what the next launch starts from.
    Relaunch();
    // The last request left ERROR in memory, but only the two successful ones reached the file, so
    // the restart brings back the second.
    EXPECT_EQ(Controller()->GetQueryConsentResult(), "CONSENT_NOT_NEEDED");
}

TEST_F(ConsentTest, RequestThatNeverAnswersChangesNothing)
{
    mProvider.SetOutcome(ZLocalConsentProvider::Outcome::Never);
    const size_t tasks = ZTaskManager::Instance().GetCount();
    Controller()->RequestConsentInfo("pub");
    // An unchanged task count shows that no answer was queued, so there is nothing for an Update
    // to deliver.
    EXPECT_EQ(ZTaskManager::Instance().GetCount(), tasks);
    EXPECT_EQ(Controller()->GetQueryConsentResult(), "UNKNOWN");
    EXPECT_FALSE(mDefaults->Has("consent_prev_query"));
}

TEST_F(ConsentTest, SetConsentWithoutSaveLastsOneRun)
{
    // The second argument says whether to save. The first call writes true and CONSENT_NEEDED; the
    // second changes only the running controller, so the restart returns to the first.
    Controller()->SetConsent(true, true, "CONSENT_NEEDED");
    Controller()->SetConsent(false, false, "CONSENT_NOT_NEEDED");
    EXPECT_FALSE(Controller()->HaveGDPRConsent());
    EXPECT_EQ(Controller()->GetStoredConsentQueryResult(), "CONSENT_NOT_NEEDED");
    Relaunch();
    EXPECT_TRUE(Controller()->HaveGDPRConsent());
    EXPECT_EQ(Controller()->GetStoredConsentQueryResult(), "CONSENT_NEEDED");
}

TEST_F(ConsentTest, SameStoredAnswerKeepsTheStoredQuery)
{
    Controller()->SetConsent(true, true, "CONSENT_NEEDED");
    // The answer is still true, so the save is skipped even though it is asked for: the new query
    // result lives in memory only, and the file keeps CONSENT_NEEDED.
    Controller()->SetConsent(true, true, "CONSENT_NOT_NEEDED");
    EXPECT_EQ(Controller()->GetStoredConsentQueryResult(), "CONSENT_NOT_NEEDED");
    EXPECT_EQ(mDefaults->GetString("consent_query", ""), "CONSENT_NEEDED");
    Relaunch();
    EXPECT_EQ(Controller()->GetStoredConsentQueryResult(), "CONSENT_NEEDED");
}

TEST_F(ConsentTest, WithdrawOnlyWhereConsentWasNeeded)
{
    Controller()->SetConsent(true, true, "CONSENT_NOT_NEEDED");
    // Consent that was never required cannot be withdrawn: the call returns false and the stored
    // answer stays "true".
    EXPECT_FALSE(Controller()->WithdrawConsent());
    EXPECT_EQ(mDefaults->GetString("consent", ""), "true");

    // Not saved, so the file still says "true" with the old query. The withdrawal itself then
    // writes both the refusal and CONSENT_NEEDED.
    Controller()->SetConsent(true, false, "CONSENT_NEEDED");
    EXPECT_TRUE(Controller()->CanWithdrawConsent());
    EXPECT_TRUE(Controller()->WithdrawConsent());
    EXPECT_FALSE(Controller()->HaveGDPRConsent());
    EXPECT_EQ(mDefaults->GetString("consent", ""), "false");
    EXPECT_EQ(mDefaults->GetString("consent_query", ""), "CONSENT_NEEDED");
    // Once withdrawn, there is no consent left to take back, although the query result still says
    // it was needed.
    EXPECT_FALSE(Controller()->CanWithdrawConsent());
}

TEST_F(ConsentTest, AnalyticsCollectsOnlyWhileConsentIsGiven)
{
    mAnalytics->Configure();
    EXPECT_FALSE(mAnalytics->IsCollectionEnabled());
    mAnalytics->LogEvent("before", std::nullopt);
    // Collection follows the consent at once, even when the answer is not saved.
    Controller()->SetConsent(true, false, "CONSENT_NEEDED");
    EXPECT_TRUE(mAnalytics->IsCollectionEnabled());
    mAnalytics->LogEvent("level_done", ZAnalyticsParameters{{"level", int32_t(3)}, {"name", std::string("cave")}});
    Controller()->SetConsent(false, false, "CONSENT_NEEDED");
    mAnalytics->LogEvent("after", std::nullopt);

    std::ifstream in(mFolder / "analytics.jsonl");
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(in, line))
        lines.push_back(line);
    // Of the three events only the middle one falls between giving and refusing consent; the
    // others are dropped, not held back for later.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"event\":\"level_done\""), std::string::npos);
    // Each parameter is written as an object with its kind beside its value, so an int32_t 3
    // becomes kind "int" and value 3.
    EXPECT_NE(lines[0].find("\"level\":{\"kind\":\"int\",\"value\":3}"), std::string::npos);
    EXPECT_NE(lines[0].find("\"name\":{\"kind\":\"string\",\"value\":\"cave\"}"), std::string::npos);

    // The collection setting outlives the run.
    Controller()->SetConsent(true, false, "CONSENT_NEEDED");
    ZLocalAnalyticsClient next((mFolder / "analytics.jsonl").string());
    next.Configure();
    EXPECT_TRUE(next.IsCollectionEnabled());
}

// JSON has no number for not-a-number or the infinities: such a parameter is written null and the
// line stays JSON.
TEST_F(ConsentTest, NumbersThatAreNotFiniteAreLoggedAsNull)
{
    Controller()->SetConsent(true, false, "CONSENT_NEEDED");
    mAnalytics->LogEvent("odd", ZAnalyticsParameters{{"a", std::numeric_limits<float>::quiet_NaN()},
                                                     {"b", std::numeric_limits<double>::infinity()},
                                                     {"c", 0.5f}});
    std::ifstream in(mFolder / "analytics.jsonl");
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    rapidjson::Document document;
    document.Parse(line.c_str());
    // RapidJSON's default parsing rejects a bare NaN or Infinity, so this catches a line that is
    // not valid JSON before the exact texts are compared.
    ASSERT_FALSE(document.HasParseError()) << line;
    EXPECT_NE(line.find(R"("a":{"kind":"float","value":null})"), std::string::npos) << line;
    EXPECT_NE(line.find(R"("b":{"kind":"double","value":null})"), std::string::npos) << line;
    EXPECT_NE(line.find(R"("c":{"kind":"float","value":0.5})"), std::string::npos) << line;
}
