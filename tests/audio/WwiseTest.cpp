/*
 * Tests the layer between the audio manager and the kit: result texts, start-up and shutdown
 * order, package search, object identifiers and events. Init runs a fixed list of kit steps, then
 * looks for the sound package and sets the default listener. A step that fails ends Init and
 * undoes what was started, except for communication, which is optional. The kit records its calls
 * by name, so the tests can compare their order. A test whose Init succeeds ends with Term,
 * because the layer's state outlives the test's kit.
 */
#include "SoundTestFixture.h"

#include "support/CaptureOutput.h"

#include <vector>

TEST(WwiseResultText, KnownUnknownAndOutOfRangeCodes)
{
    struct Case
    {
        int32_t code;
        const char* text;
    };
    // Codes 6 and 70 lie between known codes but have no text of their own, while -1 and 90 lie
    // outside them. All four must get the fallback text.
    const Case cases[] = {
        {0, "This feature is not implemented."},
        {1, "The operation was successful."},
        {2, "The operation failed."},
        {6, "Unknown Wwise result!"},
        {66, "File not found."},
        {70, "Unknown Wwise result!"},
        {87, "OpenSL returned an error.  Check error log for more details."},
        {89, "A pointer to audio data was not aligned to the platform's required alignment (check AkTypes.h in "
             "the platform-specific folder)"},
        {90, "Unknown Wwise result!"},
        {-1, "Unknown Wwise result!"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(Wwise::GetResultText(c.code), c.text) << "code " << c.code;
}

TEST_F(SoundTest, InitRunsTheStartUpStepsInOrder)
{
    WritePackage("sounds/ios/sound.pck");
    ztest::CaptureStdout out;
    ASSERT_TRUE(Wwise::Init(true));
    EXPECT_EQ(out.Finish(), "Wwise: 'The operation was successful.'\n");
    const std::vector<std::string> expected = {
        "InitMemory",      "CreateStreamManager", "InitDevice",        "SetCurrentLanguage", "AddBasePath",
        "InitSoundEngine", "InitMusicEngine",     "InitCommunication", "LoadFilePackage",    "SetDefaultListeners"};
    // The exact list pins the order. The streaming device comes before the sound engine, and
    // packages are loaded after the engines are up.
    EXPECT_EQ(mKit.mCalls, expected);
    EXPECT_EQ(mKit.mLanguage, "English(US)");
    EXPECT_EQ(mKit.mBasePaths, std::vector<std::string>{"/"});
    // The first candidate exists, so there is one load and no second try.
    ASSERT_EQ(mKit.mPackages.size(), 1u);
    EXPECT_EQ(mKit.mPackages[0], mContent.string() + "/sounds/ios/sound.pck");
    EXPECT_EQ(mKit.mDefaultListener, Wwise::kListenerId);
    EXPECT_EQ(mKit.mGameObjects.at(Wwise::kListenerId), "Listener (Default)");

    mKit.mCalls.clear();
    // Shutdown takes the engines down before the device and the memory they use. No call to
    // unregister game objects appears, because none were registered besides the listener.
    Wwise::Term();
    const std::vector<std::string> term = {"TermCommunication", "TermMusicEngine", "TermSoundEngine",
                                           "UnloadAllFilePackages", "TermDevice", "DestroyStreamManager",
                                           "TermMemory"};
    EXPECT_EQ(mKit.mCalls, term);
}

TEST_F(SoundTest, InitFindsThePackageAtTheSecondCandidate)
{
    WritePackage("sound.pck");
    ztest::CaptureStdout out;
    // The first candidate, under sounds/ios, is absent, so that load fails and the one at the
    // content root succeeds. The false argument leaves communication out.
    ASSERT_TRUE(Wwise::Init(false));
    EXPECT_EQ(out.Finish(), "Wwise: 'The operation was successful.'\n");
    EXPECT_EQ(std::count(mKit.mCalls.begin(), mKit.mCalls.end(), "LoadFilePackage"), 2);
    EXPECT_EQ(std::count(mKit.mCalls.begin(), mKit.mCalls.end(), "InitCommunication"), 0);
    Wwise::Term();
}

TEST_F(SoundTest, InitWithoutPackageFailsAndStopsWhatItStarted)
{
    ztest::CaptureStdout out;
    // The engines are already running when the package search fails, so they have to be stopped
    // again and the listener removed.
    EXPECT_FALSE(Wwise::Init(true));
    EXPECT_EQ(out.Finish(), "Wwise: 'The operation failed.'\nFailed to load one of sound pack: 'The operation failed.'\n");
    EXPECT_FALSE(mKit.mMemory);
    EXPECT_FALSE(mKit.mStreamManager);
    EXPECT_FALSE(mKit.mSoundEngine);
    EXPECT_FALSE(mKit.mMusicEngine);
    EXPECT_FALSE(mKit.mCommunication);
    EXPECT_TRUE(mKit.mGameObjects.empty());
}

TEST_F(SoundTest, FailingStepEndsInitAtOnceWithoutMessage)
{
    WritePackage("sounds/ios/sound.pck");
    // The failure comes before InitMusicEngine, which must therefore not be called. Memory and
    // device were started earlier and have to be released.
    mKit.mStepResults["InitSoundEngine"] = SoundResult::Fail;
    ztest::CaptureStdout out;
    EXPECT_FALSE(Wwise::Init(true));
    EXPECT_EQ(out.Finish(), "");
    EXPECT_EQ(std::count(mKit.mCalls.begin(), mKit.mCalls.end(), "InitMusicEngine"), 0);
    EXPECT_FALSE(mKit.mMemory);
    EXPECT_FALSE(mKit.mDevice);
}

TEST_F(SoundTest, CommunicationFailureIsReportedAndStartUpGoesOn)
{
    WritePackage("sounds/ios/sound.pck");
    mKit.mStepResults["InitCommunication"] = SoundResult::Fail;
    ztest::CaptureStdout out;
    // Communication is not needed for playback, so its failure is printed and Init still answers
    // true.
    EXPECT_TRUE(Wwise::Init(true));
    EXPECT_EQ(out.Finish(),
              "Could not initialize communication: 'The operation failed.'Wwise: 'The operation was successful.'\n");
    Wwise::Term();
}

TEST_F(SoundTest, GameObjectIdentifiersCountUpAndUnregisterLowersTheCount)
{
    WritePackage("sounds/ios/sound.pck");
    ztest::CaptureStdout quiet;
    ASSERT_TRUE(Wwise::Init(false));
    quiet.Finish();
    // The counts are compared with this base, so objects registered earlier do not disturb the
    // test.
    const int32_t before = Wwise::GetRegisteredObjectCount();
    const ZSoundObjectId first = Wwise::RegisterGameObject();
    const ZSoundObjectId second = Wwise::RegisterGameObject();
    EXPECT_GE(first, 2u);
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(Wwise::GetRegisteredObjectCount(), before + 2);
    EXPECT_EQ(Wwise::UnregisterGameObject(first), SoundResult::Success);
    EXPECT_EQ(Wwise::GetRegisteredObjectCount(), before + 1);
    // A second unregister of the same identifier fails and must not lower the count again.
    EXPECT_NE(Wwise::UnregisterGameObject(first), SoundResult::Success);
    EXPECT_EQ(Wwise::GetRegisteredObjectCount(), before + 1);

    // With objects still registered, Term unregisters them all first.
    mKit.mCalls.clear();
    // An object is still registered at this point, which is what makes Term begin with the call
    // that unregisters them all.
    Wwise::Term();
    ASSERT_FALSE(mKit.mCalls.empty());
    EXPECT_EQ(mKit.mCalls.front(), "UnregisterAllGameObjects");
    Wwise::UnregisterGameObject(second);
}

TEST_F(SoundTest, PostEventRefusedByTheKitPrintsAndAnswersFalse)
{
    WritePackage("sounds/ios/sound.pck");
    ztest::CaptureStdout quiet;
    ASSERT_TRUE(Wwise::Init(false));
    quiet.Finish();
    mKit.mRefusedEvents.insert("broken");
    ztest::CaptureStdout out;
    EXPECT_FALSE(Wwise::PostEvent("broken", Wwise::kListenerId));
    // An accepted event prints nothing, so the output holds the refused one alone.
    EXPECT_TRUE(Wwise::PostEvent("play", Wwise::kListenerId));
    EXPECT_EQ(out.Finish(), "Wwise::PostEvent error: 'broken'\n");
    Wwise::Term();
}
