/*
 * Checks the audio manager against the silent kit: start-up, bank counting, events, parameters,
 * volumes, focus and shutdown. Calls pass from the manager through the Wwise layer into the kit,
 * whose recorded calls and maps are compared with the manager's answers. Init has to succeed
 * before anything is sent; before that, calls return at once and leave the kit alone. The default
 * sound object is global and exists between a successful Init and Shutdown. Tests with a manager
 * of their own avoid the state that the global one carries from test to test.
 */
#include "SoundTestFixture.h"

#include "audio/ZSoundObject.h"
#include "support/CaptureOutput.h"

#include <limits>
#include <vector>

TEST_F(SoundTest, StartUpRetainsTheTwoBanksOnTheDefaultObject)
{
    WritePackage("sounds/ios/sound.pck");
    ztest::CaptureStdout out;
    ASSERT_TRUE(mManager->Init(true, true));
    // The first message ends with a line break and the bank messages do not, so they run together
    // in one string. Their order also shows that Init.bnk is loaded before sound.bnk.
    EXPECT_EQ(out.Finish(), "Wwise: 'The operation was successful.'\n"
                            "Bank 'Init.bnk' load result: 'The operation was successful.'"
                            "Bank 'sound.bnk' load result: 'The operation was successful.'");
    EXPECT_TRUE(mManager->IsActive());
    ASSERT_NE(gDefaultSoundObject, nullptr);
    // Identifier 0 belongs to an object that was never registered.
    EXPECT_NE(gDefaultSoundObject->GetId(), 0u);
    EXPECT_EQ(mKit.mGameObjects.count(gDefaultSoundObject->GetId()), 1u);
    EXPECT_EQ(mKit.mBanks, (std::set<std::string>{"Init.bnk", "sound.bnk"}));

    // A second start while started answers false and changes nothing.
    ZSoundObject* defaultObject = gDefaultSoundObject;
    // The pointer is compared afterwards, so a default object that was deleted and made again
    // would be noticed.
    EXPECT_FALSE(mManager->Init(true, true));
    EXPECT_EQ(gDefaultSoundObject, defaultObject);
    EXPECT_TRUE(mManager->IsActive());
}

TEST_F(SoundTest, MissingPackageLeavesTheManagerInactiveAndEveryCallAnswersAtOnce)
{
    ztest::CaptureStdout out;
    // No package was written, so the start fails after some of the kit's steps have already run.
    EXPECT_FALSE(mManager->Init(true, true));
    out.Finish();
    EXPECT_FALSE(mManager->IsActive());
    EXPECT_EQ(gDefaultSoundObject, nullptr);
    // The failed start left its own steps in the record. They are cleared so that the check below
    // sees just the calls made while inactive.
    mKit.mCalls.clear();

    EXPECT_TRUE(mManager->PostEvent("play"));
    EXPECT_TRUE(mManager->RetainBank("a.bnk"));
    // An inactive manager answers true even for a bank it never saw; an active one answers false
    // for the same call.
    EXPECT_TRUE(mManager->ReleaseBank("never.bnk"));
    // 0 is not the success code. Callers can tell from it that the value was not sent.
    EXPECT_EQ(mManager->SetRTPCVal("p", nullptr, 1.0f), 0);
    EXPECT_EQ(mManager->SetState("g", "s"), 0);
    EXPECT_EQ(mManager->SetSwitch("g", "s"), 0);
    EXPECT_EQ(mManager->SetSfxVolume(50.0f), 0);
    // The manager counts as ready although it is inactive, so code that waits for readiness is not
    // held up.
    EXPECT_TRUE(mManager->IsReady());
    mManager->StopAll();
    mManager->OnLostFocus();
    mManager->OnGotFocus();
    mManager->Update();
    EXPECT_TRUE(mKit.mCalls.empty());
    EXPECT_TRUE(mKit.mEvents.empty());
}

TEST_F(SoundTest, BankUseCountsLoadAndUnloadAtTheEdges)
{
    StartAudio();
    ztest::CaptureStdout quiet;
    struct Step
    {
        // True retains the bank, false releases it; the other fields are what must hold after that
        // step.
        bool retain;
        bool answer;
        int32_t count;
        bool loaded;
    };
    // The count runs 1, 2, 1, 0, 0, 1. Releasing at 0 still answers true and leaves the count at 0
    // instead of going negative.
    const Step steps[] = {
        {true, true, 1, true},   {true, true, 2, true},   {false, true, 1, true},
        {false, true, 0, false}, {false, true, 0, false}, {true, true, 1, true},
    };
    for (size_t i = 0; i < std::size(steps); ++i)
    {
        const Step& step = steps[i];
        const bool answer = step.retain ? mManager->RetainBank("level.bnk") : mManager->ReleaseBank("level.bnk");
        EXPECT_EQ(answer, step.answer) << "step " << i;
        EXPECT_EQ(mManager->GetBankUseCount("level.bnk"), step.count) << "step " << i;
        EXPECT_EQ(mKit.mBanks.count("level.bnk") == 1, step.loaded) << "step " << i;
    }
    // The two loads come from the first and the last step, where the count rises from 0. The
    // single unload is the fall from 1 to 0; the repeated release adds none.
    EXPECT_EQ(std::count(mKit.mCalls.begin(), mKit.mCalls.end(), "LoadBank level.bnk"), 2);
    EXPECT_EQ(std::count(mKit.mCalls.begin(), mKit.mCalls.end(), "UnloadBank level.bnk"), 1);
    // A bank that was never retained has no entry and answers false, unlike one whose count has
    // gone back to 0.
    EXPECT_FALSE(mManager->ReleaseBank("never.bnk"));
}

TEST_F(SoundTest, FailingBankIsReportedAndGetsNoReference)
{
    StartAudio();
    mKit.mFailingBanks.insert("missing.bnk");
    ztest::CaptureStdout out;
    EXPECT_FALSE(mManager->RetainBank("missing.bnk"));
    EXPECT_EQ(out.Finish(), "Bank 'missing.bnk' load result: 'File not found.'"
                            "AudioManager: Failed to load sound bank 'missing.bnk'");
    // -1 means there is no entry. A failed load must leave none, or a later release would act on a
    // bank that is not loaded.
    EXPECT_EQ(mManager->GetBankUseCount("missing.bnk"), -1);
    EXPECT_FALSE(mManager->ReleaseBank("missing.bnk"));
}

TEST_F(SoundTest, EventsGoToTheNamedObjectElseTheDefaultObject)
{
    StartAudio();
    // A sound object registers itself when it is made, so the manager has to be started first.
    ZSoundObject emitter;
    ztest::CaptureStdout out;
    EXPECT_TRUE(mManager->PostEvent("jump", &emitter));
    EXPECT_TRUE(mManager->PostEvent("music"));
    // Empty and null names are accepted and dropped, which is why just two events reach the kit.
    EXPECT_TRUE(mManager->PostEvent(""));
    EXPECT_TRUE(mManager->PostEvent(nullptr));
    mKit.mRefusedEvents.insert("refused");
    // A refusal by the kit is printed, but the manager still answers true.
    EXPECT_TRUE(mManager->PostEvent("refused"));
    EXPECT_EQ(out.Finish(), "Wwise::PostEvent error: 'refused'\n");
    ASSERT_EQ(mKit.mEvents.size(), 2u);
    EXPECT_EQ(mKit.mEvents[0].mName, "jump");
    EXPECT_EQ(mKit.mEvents[0].mObject, emitter.GetId());
    EXPECT_EQ(mKit.mEvents[1].mName, "music");
    EXPECT_EQ(mKit.mEvents[1].mObject, gDefaultSoundObject->GetId());
}

TEST_F(SoundTest, ParametersStatesSwitchesAndStops)
{
    StartAudio();
    ZSoundObject emitter;
    EXPECT_EQ(mManager->SetRTPCVal("speed", &emitter, 3.0f), SoundResult::Success);
    // A null object means all objects here, so the value is found under the default object and the
    // emitter alike.
    EXPECT_EQ(mManager->SetRTPCVal("wind", nullptr, 0.5f), SoundResult::Success);
    float value = 0.0f;
    ASSERT_TRUE(mKit.GetParameter("speed", emitter.GetId(), value));
    EXPECT_EQ(value, 3.0f);
    // A parameter set without an object reaches every object.
    ASSERT_TRUE(mKit.GetParameter("wind", gDefaultSoundObject->GetId(), value));
    EXPECT_EQ(value, 0.5f);
    ASSERT_TRUE(mKit.GetParameter("wind", emitter.GetId(), value));
    EXPECT_EQ(value, 0.5f);

    EXPECT_EQ(mManager->SetState("music", "menu"), SoundResult::Success);
    EXPECT_EQ(mKit.mStates.at("music"), "menu");
    // Unlike a parameter, a switch set without an object applies to the default object alone. The
    // emitter keeps its own value for the same group.
    EXPECT_EQ(mManager->SetSwitch("surface", "grass"), SoundResult::Success);
    EXPECT_EQ(mManager->SetSwitch("surface", "stone", &emitter), SoundResult::Success);
    EXPECT_EQ(mKit.mSwitches.at({"surface", gDefaultSoundObject->GetId()}), "grass");
    EXPECT_EQ(mKit.mSwitches.at({"surface", emitter.GetId()}), "stone");

    mManager->StopAll(&emitter);
    // Without an object the kit is given the invalid identifier, which stands for all objects.
    mManager->StopAll();
    EXPECT_EQ(mKit.mStops, (std::vector<ZSoundObjectId>{emitter.GetId(), kInvalidSoundObject}));
}

TEST_F(SoundTest, VolumesAreClampedToZeroToHundredAndSentForAllObjects)
{
    StartAudio();
    EXPECT_EQ(mManager->SetSfxVolume(150.0f), SoundResult::Success);
    EXPECT_EQ(mManager->SetMusicVolume(-3.0f), SoundResult::Success);
    EXPECT_EQ(mManager->GetSfxVolume(), 100.0f);
    EXPECT_EQ(mManager->GetMusicVolume(), 0.0f);
    // The start value lies outside the volume range, so a result of 0 below must have been written
    // by the lookup.
    float value = -1.0f;
    ASSERT_TRUE(mKit.GetParameter("rtpc_app_volume_sound", kInvalidSoundObject, value));
    EXPECT_EQ(value, 100.0f);
    ASSERT_TRUE(mKit.GetParameter("rtpc_app_volume_music", kInvalidSoundObject, value));
    EXPECT_EQ(value, 0.0f);
    mManager->SetSfxVolume(40.0f);
    EXPECT_EQ(mManager->GetSfxVolume(), 40.0f);
    // Not a number is no volume: it is limited to 0, stored and sent so.
    mManager->SetSfxVolume(std::numeric_limits<float>::quiet_NaN());
    // Comparisons with NaN are false, so a limit made of plain comparisons can let it through.
    // Both signs are tried, and both must end at 0.
    mManager->SetMusicVolume(-std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(mManager->GetSfxVolume(), 0.0f);
    EXPECT_EQ(mManager->GetMusicVolume(), 0.0f);
    ASSERT_TRUE(mKit.GetParameter("rtpc_app_volume_sound", kInvalidSoundObject, value));
    EXPECT_EQ(value, 0.0f);
}

TEST(AudioManagerInitialState, VolumesStartAtOneAndDisabledAudioStoresNothing)
{
    ZAudioManager manager;
    EXPECT_EQ(manager.GetSfxVolume(), 1.0f);
    EXPECT_EQ(manager.GetMusicVolume(), 1.0f);
    // Starting with audio switched off is a success, yet the manager stays inactive. The volume
    // set next is dropped and the initial 1 remains.
    EXPECT_TRUE(manager.Init(false, true));
    EXPECT_FALSE(manager.IsActive());
    EXPECT_EQ(manager.SetSfxVolume(30.0f), 0);
    EXPECT_EQ(manager.GetSfxVolume(), 1.0f);
    EXPECT_TRUE(manager.IsReady());
}

TEST_F(SoundTest, CallsBeforeTheFirstFocusWarnAndStillAct)
{
    WritePackage("sounds/ios/sound.pck");
    // A manager of its own: the global one has had its first focus in earlier tests.
    ZAudioManager manager;
    ztest::CaptureStdout quiet;
    ASSERT_TRUE(manager.Init(true, false));
    quiet.Finish();
    // A new capture begins here so that the start-up messages are not mixed with the warnings.
    ztest::CaptureStdout out;
    manager.PostEvent("early");
    manager.SetRTPCVal("speed", nullptr, 1.0f);
    manager.SetState("music", "menu");
    manager.SetSwitch("surface", "grass");
    EXPECT_EQ(out.Finish(), "AudioManager: Event 'early' is posted before app got focus for the first time."
                            "AudioManager: PRTC 'speed' is set before app got focus for the first time."
                            "AudioManager: State 'music' is set before app got focus for the first time."
                            "AudioManager: Switch 'surface' is set before app got focus for the first time.");
    // The warning does not hold the call back: the early event and the state have reached the kit.
    EXPECT_EQ(mKit.mEvents.size(), 1u);
    EXPECT_EQ(mKit.mStates.at("music"), "menu");

    // The first focus ends the warnings, so the next post prints nothing.
    manager.OnGotFocus();
    ztest::CaptureStdout after;
    manager.PostEvent("late");
    EXPECT_EQ(after.Finish(), "");
    // TearDown shuts down the global manager, so this one has to be ended here while the kit is
    // still attached.
    manager.Shutdown();
}

TEST_F(SoundTest, FocusLossRendersThenSuspendsAndRegainWakesUp)
{
    StartAudio();
    // One last render comes before the suspend, so commands still queued are processed before the
    // engine goes quiet.
    mManager->OnLostFocus();
    EXPECT_EQ(mKit.mCalls, (std::vector<std::string>{"RenderAudio", "Suspend"}));
    EXPECT_TRUE(mKit.mSuspended);
    mKit.mCalls.clear();
    mManager->OnGotFocus();
    EXPECT_EQ(mKit.mCalls, (std::vector<std::string>{"WakeupFromSuspend"}));
    EXPECT_FALSE(mKit.mSuspended);
    mManager->Update();
    // One render came from losing focus and one from Update; waking up adds none.
    EXPECT_EQ(mKit.mRenderCount, 2);
}

TEST_F(SoundTest, ShutdownUnregistersTheDefaultObjectThenStopsTheKit)
{
    StartAudio();
    // The identifier is copied now because Shutdown deletes the object.
    const ZSoundObjectId defaultId = gDefaultSoundObject->GetId();
    mManager->Shutdown();
    EXPECT_EQ(gDefaultSoundObject, nullptr);
    EXPECT_FALSE(mManager->IsActive());
    EXPECT_EQ(mManager->GetBankUseCount("Init.bnk"), -1);
    // The banks are not unloaded one by one; the kit goes down as a whole.
    EXPECT_EQ(std::count(mKit.mCalls.begin(), mKit.mCalls.end(), "UnloadBank Init.bnk"), 0);
    EXPECT_EQ(mKit.mGameObjects.count(defaultId), 0u);
    ASSERT_FALSE(mKit.mCalls.empty());
    EXPECT_EQ(mKit.mCalls.back(), "TermMemory");
    EXPECT_FALSE(mKit.mSoundEngine);
    mKit.mCalls.clear();
    // A second shutdown does nothing. TearDown relies on this, as it shuts the manager down once
    // more.
    mManager->Shutdown();
    EXPECT_TRUE(mKit.mCalls.empty());
}

TEST_F(SoundTest, SoundObjectsGetDistinctIdentifiersAndUnregisterOnDelete)
{
    StartAudio();
    // The objects are made on the heap so that one can be deleted while the other is still
    // registered.
    auto* a = new ZSoundObject();
    auto* b = new ZSoundObject();
    EXPECT_NE(a->GetId(), b->GetId());
    const ZSoundObjectId idA = a->GetId();
    delete a;
    EXPECT_EQ(mKit.mGameObjects.count(idA), 0u);
    EXPECT_EQ(mKit.mGameObjects.count(b->GetId()), 1u);
    delete b;
}

TEST_F(SoundTest, SoundObjectOfAnInactiveManagerHasNoIdentifierAndSendsNothing)
{
    // Audio is not started here, so the constructor has nothing to register with and the
    // identifier stays 0.
    ZSoundObject orphan;
    EXPECT_EQ(orphan.GetId(), 0u);
    orphan.SetPosition(vec3(1.0f, 2.0f, 3.0f));
    // The transform is still stored with x mirrored, 1 becoming -1; just the sending is left out.
    EXPECT_EQ(orphan.GetTransform().mPosition.x, -1.0f);
    EXPECT_TRUE(mKit.mPositions.empty());
    EXPECT_TRUE(mKit.mCalls.empty());
}
