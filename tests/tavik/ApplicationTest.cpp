/*
 * Runs the game's application inside a headless shell and checks the order in which it starts,
 * updates and shuts down its services and routes input. Recorders for the scene, sound, resources,
 * scheduler and others write to one shared log, and each test compares that log, or a filtered
 * part of it, with the expected sequence. The dispatcher, notification manager and keyboard are
 * global, so a test that registers a listener removes it again before it ends.
 */
#include "app/Application.h"
#include "editor/ZEditorConfig.h"
#include "core/NotificationManager.h"
#include "core/ZGarbageCollector.h"
#include "core/ZMetaData.h"
#include "core/ZScheduler.h"
#include "core/ZTypeManager.h"
#include "core/ZTaskManager.h"
#include "platform/ZEventDispatcher.h"
#include "platform/ZEventListeners.h"
#include "platform/ZKeyboard.h"
#include "platform/ZKeyboardEvent.h"
#include "platform/ZMouseEvent.h"
#include "resources/ZResource.h"
#include "resources/ZResourceManager.h"
#include "scene/ZSceneManager.h"
#include "widgets/ZUIManager.h"
#include "widgets/ZWidget.h"
#include "support/CaptureOutput.h"
#include "support/HeadlessShellFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using ztest::CallLog;

namespace
{
class GameApplication : public ztest::HeadlessShellTest
{
};

// Only the calls of interest, in the order they were made.
std::vector<std::string> Filtered(const std::vector<std::string>& keep)
{
    // Repeats are kept, so a service that runs twice in a frame makes the comparison fail. With
    // "tasks" and "gc" to keep, a log of "tasks", "scene update", "gc", "gc" gives "tasks", "gc",
    // "gc".
    std::vector<std::string> result;
    for (const std::string& call : CallLog())
    {
        if (std::find(keep.begin(), keep.end(), call) != keep.end())
            result.push_back(call);
    }
    return result;
}

// Only the finishing step is logged. Load may run before the frame under test, so it just marks
// the resource as loaded and leaves the log alone.
struct RecordingResource : ZResource
{
    void Load() override { mLoaded = true; }
    void FinishLoad() override { CallLog().push_back("resources"); }
};

// Logs from its destructor, so the entry marks the moment the object is really deleted and not
// when it was handed over.
struct Collected : ZObject
{
    ~Collected() override { CallLog().push_back("gc"); }
};

struct SchedulerTarget : ZObject
{
    void Tick(float) { CallLog().push_back("scheduler"); }
};

struct KeyboardListener : ZEventListenerBase
{
    explicit KeyboardListener(bool handles) : ZEventListenerBase(0, EVENT_TYPE_KEYBOARD), mHandles(handles) {}
    void OnEvent(ZEventBase* event) override
    {
        // Logged before the flag is looked at, so the entry shows that the listener was reached
        // whether or not it handles the event.
        CallLog().push_back("listener keyboard");
        if (mHandles)
            event->SetHandled(true);
    }
    bool mHandles;
};
} // namespace

TEST_F(GameApplication, TheGlobalApplicationIsTheGamesApplication)
{
    ASSERT_NE(gApplication, nullptr);
    // The cast checks the concrete type, since the global pointer is declared as the interface
    // only.
    EXPECT_NE(dynamic_cast<Application*>(gApplication), nullptr);
    EXPECT_FALSE(gApplication->IsExitRequested());
}

TEST_F(GameApplication, InitMakesTheEditorSceneCurrentAndTitlesTheWindow)
{
    // Has to begin before the shell starts, because the lines compared below are printed during
    // start-up.
    ztest::CaptureStdout capture;
    ZShellSettings settings;
    settings.mWritableDir = mWritable;
    settings.mProfile = SmallProfile();
    ZHeadlessShell shell(settings);
    shell.Start();
    const std::string out = capture.Finish();

    ZScene* current = ZSceneManager::Instance()->GetCurrentScene();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->GetName(), "ZGameEditorScene");
    EXPECT_TRUE(current->IsInitialized());
    // The application names the window; the editor's interface then adds the scene file.
    EXPECT_EQ(gPlatform->GetWindowTitle(), L"Zorvane :: unsaved");
    // The reflection pass has run over the registered types.
    ASSERT_NE(ZTypeManager::Instance().FindByName("ZObject"), nullptr);
    EXPECT_TRUE(ZTypeManager::Instance().FindByName("ZObject")->IsReflected());
    // The sound start-up runs inside Init, before the launch's return to the active state.
    const size_t sound = out.find("Wwise: ");
    const size_t focus = out.find("Application got focus.\n");
    // Both texts must be found before they are compared. npos is the largest size_t, so a missing
    // focus line would otherwise pass as coming after the sound line.
    ASSERT_NE(sound, std::string::npos);
    ASSERT_NE(focus, std::string::npos);
    EXPECT_LT(sound, focus);
    // The editor scene's configuration is the global one; shutdown releases it.
    EXPECT_NE(gEditorConfig, nullptr);
    // Terminated by hand, so that the release can be checked while the test is still running.
    shell.Terminate();
    EXPECT_EQ(gEditorConfig, nullptr);
}

TEST_F(GameApplication, UpdateAdvancesTheServicesInTheirOrder)
{
    StartShell();
    ptr<RecordingResource> resource(new RecordingResource());
    ZResourceManager::Instance().Load(resource.get(), 1);
    // Gets the loading itself out of the way, so that only the finishing step is left for the
    // frame drawn below.
    ZResourceManager::Instance().WaitUntilIdle();
    ZTaskManager::Instance().Add(std::make_shared<ZTask>(
        [](ZTask* task) {
            CallLog().push_back("tasks");
            // The task ends itself on its first run, so it adds one entry to the log.
            task->Finish();
        },
        0));
    ptr<SchedulerTarget> target(new SchedulerTarget());
    ZSchedulerEntry* entry = ZScheduler::Instance()->Schedule(target.get(), &SchedulerTarget::Tick, 0.0f, false, 0);
    ASSERT_NE(entry, nullptr);
    // No ptr holds the object, so the collector is free to delete it during the frame.
    ZGarbageCollector::Instance().Add(new Collected());

    ztest::CaptureStdout capture;
    mShell->DrawFrame();
    const std::string out = capture.Finish();
    // The printed name is that of the base class, not Collected.
    EXPECT_NE(out.find("GC: ZObject\n"), std::string::npos) << out;
    const std::vector<std::string> expected = { "tasks",       "resources", "scheduler",   "scene update",
                                                "gc",          "sound render", "scene draw" };
    // The expected list is also the filter: other calls in the frame are ignored, while a missing,
    // repeated or misplaced service makes the two lists differ.
    EXPECT_EQ(Filtered(expected), expected);
    ZResourceManager::Instance().Update();
}

TEST_F(GameApplication, KeyboardRoutingStopsAtTheFirstHandler)
{
    StartShell();
    // Kept in a ptr because the same object is needed again to remove it at the end.
    ptr<ZEventListenerBase> listener(new KeyboardListener(false));
    ZEventDispatcher::Instance()->AddListener(listener);

    // Nobody handles it: the scene, then the dispatcher's listeners see it.
    ZKeyboardEvent unhandled(ZKeyboardEventType::KeyDown, 'A');
    gApplication->DispatchKeyboardEvent(&unhandled);
    // Compares the whole log without a filter, so it relies on StartShell leaving the log empty.
    EXPECT_EQ(CallLog(), (std::vector<std::string>{ "scene keyboard", "listener keyboard" }));

    // The scene handles it: the listeners never see it.
    CallLog().clear();
    mScene->mHandlesInput = true;
    // Each case needs a new event, since the handled mark stays on the event that received it.
    ZKeyboardEvent handled(ZKeyboardEventType::KeyDown, 'A');
    gApplication->DispatchKeyboardEvent(&handled);
    EXPECT_EQ(CallLog(), (std::vector<std::string>{ "scene keyboard" }));
    EXPECT_TRUE(handled.IsHandled());

    // Already handled on arrival: nothing runs.
    CallLog().clear();
    ZKeyboardEvent early(ZKeyboardEventType::KeyUp, 'A');
    early.SetHandled(true);
    gApplication->DispatchKeyboardEvent(&early);
    EXPECT_TRUE(CallLog().empty());

    ZEventDispatcher::Instance()->RemoveListener(listener);
}

TEST_F(GameApplication, KeysHeldWhenAModalDialogOpensGoUpForTheGameFirst)
{
    StartShell();
    std::vector<std::string> heard;
    // The listener writes to a local vector by reference, so it must be removed before the test
    // returns. Anything other than a key-down is noted as "up".
    ptr<ZEventListenerBase> listener(new ZEventListenerKeyboard([&heard](ZKeyboardEvent* event) {
        heard.push_back((event->mType == ZKeyboardEventType::KeyDown ? "down " : "up ") +
                        std::to_string(event->GetKeyCode()));
    }));
    ZEventDispatcher::Instance()->AddListener(listener);
    ZKeyboardEvent right(ZKeyboardEventType::KeyDown, KEY_RIGHT);
    // Sent through the keyboard object and not straight to the application, so the key is also
    // recorded as held. Opening the dialog depends on that record.
    gKeyboard.OnKeyEvent(&right);
    ZKeyboardEvent shift(ZKeyboardEventType::KeyDown, KEY_SHIFT);
    gKeyboard.OnKeyEvent(&shift);

    ptr<ZWidget> dialog(new ZWidget("dialog"));
    ZUIManager::Instance()->BeginModal(dialog.get());
    // The dialog alone has let the keys go; the test sent no key-up for them.
    EXPECT_FALSE(gKeyboard.IsKeyDown(KEY_RIGHT));
    EXPECT_FALSE(gKeyboard.IsKeyDown(KEY_SHIFT));
    // Keys while the dialog is open are the dialog's alone.
    ZKeyboardEvent typed(ZKeyboardEventType::KeyDown, 'R');
    gKeyboard.OnKeyEvent(&typed);
    ZKeyboardEvent typedUp(ZKeyboardEventType::KeyUp, 'R');
    gKeyboard.OnKeyEvent(&typedUp);
    ZUIManager::Instance()->EndModal(dialog.get());

    // Releases come in ascending key code, not in the order of pressing. If right were 9 and shift
    // 5, the list would be down 9, down 5, up 5, up 9; min and max spare the test from knowing
    // which code is larger. Nothing for 'R' may appear, because the dialog was open then.
    const std::vector<std::string> expected = { "down " + std::to_string(KEY_RIGHT), "down " + std::to_string(KEY_SHIFT),
                                                "up " + std::to_string(std::min<int>(KEY_RIGHT, KEY_SHIFT)),
                                                "up " + std::to_string(std::max<int>(KEY_RIGHT, KEY_SHIFT)) };
    EXPECT_EQ(heard, expected);
    ZEventDispatcher::Instance()->RemoveListener(listener);
}

TEST_F(GameApplication, MouseRoutingStopsAtTheFirstHandler)
{
    StartShell();
    // Captured by reference, so one registered listener can serve both the handling and the
    // passing case.
    bool listenerHandles = true;
    ptr<ZEventListenerBase> listener(new ZEventListenerMouse([&](ZMouseEvent* event) {
        CallLog().push_back("listener mouse");
        if (listenerHandles)
            event->SetHandled(true);
    }));
    ZEventDispatcher::Instance()->AddListener(listener);
    // The scene is ready to handle input from the start, so its absence from the first log shows
    // that the listener stopped the event.
    mScene->mHandlesInput = true;

    // A dispatcher listener takes it: the widgets and the scene never see it.
    ZMouseEvent taken(ZMouseEventType::MouseDown, ZMouseButton::Left, vec2{ 3.0f, 4.0f });
    gApplication->DispatchMouseEvent(&taken);
    EXPECT_EQ(CallLog(), (std::vector<std::string>{ "listener mouse" }));

    // The listener lets it pass: the scene takes it last.
    CallLog().clear();
    listenerHandles = false;
    ZMouseEvent passed(ZMouseEventType::MouseMove, ZMouseButton::None, vec2{ 3.0f, 4.0f });
    gApplication->DispatchMouseEvent(&passed);
    // The order is the reverse of the keyboard's: here listeners come before the scene.
    EXPECT_EQ(CallLog(), (std::vector<std::string>{ "listener mouse", "scene mouse" }));
    EXPECT_TRUE(passed.IsHandled());

    ZEventDispatcher::Instance()->RemoveListener(listener);
}

TEST_F(GameApplication, ExitRequestIsRecorded)
{
    StartShell();
    // A fresh application object: the global one stays unaffected for later tests.
    Application application;
    EXPECT_FALSE(application.IsExitRequested());
    application.RequestExit();
    EXPECT_TRUE(application.IsExitRequested());
}

TEST_F(GameApplication, LosingFocusPostsTheNotificationBeforeSuspendingSound)
{
    StartShell();
    // Only the address matters: it identifies the subscription, and the same address is needed to
    // unsubscribe.
    int owner = 0;
    NotificationManager::Instance().Subscribe("OnLostFocus", &owner,
                                              [](Any) { CallLog().push_back("notify OnLostFocus"); });

    ztest::CaptureStdout lost;
    mShell->LoseFocus();
    // Compared for equality and not searched, so any further output while losing focus fails the
    // test.
    EXPECT_EQ(lost.Finish(), "Application lost focus.\n");
    EXPECT_EQ(Filtered({ "notify OnLostFocus", "sound suspend" }),
              (std::vector<std::string>{ "notify OnLostFocus", "sound suspend" }));

    // Regaining focus wakes the sound and posts nothing.
    CallLog().clear();
    ztest::CaptureStdout gained;
    mShell->GainFocus();
    EXPECT_EQ(gained.Finish(), "Application got focus.\n");
    // The notification stays in the filter although it is not expected; left out, a wrong second
    // post would go unnoticed.
    EXPECT_EQ(Filtered({ "notify OnLostFocus", "sound wake" }), (std::vector<std::string>{ "sound wake" }));

    // The manager outlives this test, while the owner's address is only valid inside it.
    NotificationManager::Instance().Unsubscribe("OnLostFocus", &owner);
}
