/*
 * Checks the platform classes directly, without a shell: the base class with its empty answers,
 * ZPlatformMacOS as the phone and ZPlatformLinux as the desktop. The tests push in what a shell or
 * a window would supply, such as sizes, scale, idiom, insets and callbacks, and then ask for the
 * values derived from it. Phone density is worked out at the first question and kept, so the
 * device data has to be set before that. Mouse, keyboard and environment variables belong to the
 * whole process, so the tests that change them put them back.
 */
#include "platform/ZKeyboard.h"
#include "platform/ZMouse.h"
#include "platform/ZPlatform.h"
#include "platform/ZPlatformLinux.h"
#include "platform/ZPlatformMacOS.h"
#include "linux/ZDeviceProfile.h"
#include "support/CaptureOutput.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{
// Answers with a chosen type and overrides nothing else, so the base class's own decisions by type
// can be tested for platforms that have no class here.
class TypedPlatform : public ZPlatform
{
public:
    explicit TypedPlatform(ZPlatformType type) : mType(type) {}
    ZPlatformType GetPlatformType() const override { return mType; }

private:
    ZPlatformType mType;
};

// A phone platform fed from a device profile the way the shell feeds it.
void Feed(ZPlatformMacOS& platform, const std::string& profileText)
{
    ZDeviceProfile profile;
    // A failed ASSERT leaves only this helper; the calling test goes on with a platform that was
    // not fed.
    ASSERT_TRUE(profile.LoadFromText(profileText, "test"));
    const ZScreenMetrics metrics = profile.ComputeMetrics();
    platform.SetDeviceScreenScale(profile.mScale);
    platform.SetDeviceIdiom(profile.mIdiom);
    // This is the true screen size, not the limited drawable. The drawable enters only through the
    // scale factor on the next line.
    platform.SetScreenPixelSize(metrics.mScreenWidth, metrics.mScreenHeight);
    platform.SetScaleFactor(metrics.mScaleFactor);
}

const char* kTallPhone = R"({"Idiom": 0, "ScreenPoints": [375, 812], "Scale": 3})";
// Gives 2048 by 1536 pixels, so this screen is above the limit of 1080 as well.
const char* kTablet = R"({"Idiom": 1, "ScreenPoints": [1024, 768], "Scale": 2})";
} // namespace

TEST(Platform, DataFolderByType)
{
    const std::pair<ZPlatformType, const char*> cases[] = {
        {ZPlatformType::Android, "data/android"}, {ZPlatformType::iOS, "ios"},   {ZPlatformType::PC, "data/pc"},
        {ZPlatformType::MacOS, "data"},           {ZPlatformType::Unknown, "data"},
    };
    for (auto [type, folder] : cases)
        EXPECT_EQ(TypedPlatform(type).GetPlatformDataDirectory(), folder) << static_cast<int>(type);
    // The class named for macOS answers as iOS, which is why its folder is "ios" and not the
    // "data" listed for the MacOS type above.
    EXPECT_EQ(ZPlatformMacOS().GetPlatformDataDirectory(), "ios");
    EXPECT_EQ(ZPlatformLinux().GetPlatformDataDirectory(), "data/pc");
}

TEST(Platform, TypeQueries)
{
    EXPECT_TRUE(TypedPlatform(ZPlatformType::Android).IsMobile());
    EXPECT_TRUE(ZPlatformMacOS().IsIOS());
    EXPECT_TRUE(ZPlatformMacOS().IsMobile());
    EXPECT_TRUE(ZPlatformLinux().IsPC());
    EXPECT_FALSE(ZPlatformLinux().IsMobile());
    EXPECT_EQ(ZPlatform().GetPlatformType(), ZPlatformType::Unknown);
    ASSERT_NE(gPlatform, nullptr);
    EXPECT_EQ(gPlatform->GetPlatformType(), ZPlatformType::PC) << "the Linux build runs the desktop platform";
}

TEST(Platform, BaseDefaultsAndEmptyDialogResults)
{
    ZPlatform platform;
    EXPECT_EQ(platform.GetScreenDPI(), -1.0f);
    EXPECT_EQ(platform.GetNativeDPI(), -1.0f);
    // 11 is the answer when there is nobody to ask; the desktop platform falls back to the same
    // number further down.
    EXPECT_EQ(platform.ShowConfirmBoxW(L"t", L"x"), 11);
    EXPECT_EQ(platform.ShowConfirmBox("t", "x"), 11);
    EXPECT_EQ(platform.ShowSaveDialog(0, "scene.zsc"), "");
    bool called = false;
    // With no choice made the callback is not called at all, so callers cannot wait for an empty
    // path.
    platform.ShowOpenDialog(0, {"*.zsc"}, [&called](const std::string&) { called = true; });
    EXPECT_FALSE(called);
    EXPECT_EQ(platform.MakeRelativePath("/a/b"), "/a/b");
    // The base class has no file access: even the root folder is not a directory to it, and
    // listing it reports nothing.
    EXPECT_FALSE(platform.IsDirectory("/"));
    platform.EnumerateFiles("/", true, [&called](const ZDirectoryEntry&) { called = true; });
    EXPECT_FALSE(called);
    EXPECT_EQ(platform.GetDefaultLocale(), "en");
    platform.SetWindowTitle(L"Zorvane");
    EXPECT_EQ(platform.GetWindowTitle(), L"Zorvane");
}

TEST(Platform, BaseOpenUrlPrintsTheRequest)
{
    ZPlatform platform;
    // The second address is empty and is printed like the other one; the base class does not check
    // what it is given.
    for (const std::string url : {"https://example.org/a?b=c", ""})
    {
        ztest::CaptureStdout capture;
        platform.OpenURL(url);
        EXPECT_EQ(capture.Finish(), "Trying to open URL: '" + url + "'\n");
    }
}

TEST(Platform, PhoneDensityFromTheDeviceProfile)
{
    struct Case
    {
        const char* profile;
        float nativeDPI;
    };
    // The density is a base value for the idiom times the scale: 163 * 3 = 489 for the phone, 132
    // * 2 = 264 for the tablet and 160 * 2 = 320 for idiom 4. An idiom of -1 uses the phone's
    // base, so it gives 163 * 2 = 326.
    const Case cases[] = {
        {kTallPhone, 489.0f},
        {kTablet, 264.0f},
        {R"({"Idiom": 4, "Scale": 2})", 320.0f},  // another idiom: 160
        {R"({"Idiom": -1, "Scale": 2})", 326.0f}, // no idiom answer counts as a phone
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.profile);
        ZPlatformMacOS platform;
        Feed(platform, c.profile);
        EXPECT_EQ(platform.GetNativeDPI(), c.nativeDPI);
        // The screen density describes the drawable, so it shrinks with the factor; for the tall
        // phone it is 489 * 0.443, about 217.
        EXPECT_FLOAT_EQ(platform.GetScreenDPI(), c.nativeDPI * platform.GetScaleFactor());
    }
    ZPlatformMacOS unanswered;
    EXPECT_EQ(unanswered.GetNativeDPI(), 163.0f) << "a screen without a scale answer counts as scale 1";
}

TEST(Platform, PhoneDensityIsComputedOnceAndCached)
{
    ZPlatformMacOS platform;
    Feed(platform, kTallPhone);
    EXPECT_EQ(platform.GetNativeDPI(), 489.0f);
    // Scale 2 and idiom 1 would give 264 if the density were worked out again. The old 489 shows
    // that the first answer is kept.
    platform.SetDeviceScreenScale(2.0f);
    platform.SetDeviceIdiom(1);
    EXPECT_EQ(platform.GetNativeDPI(), 489.0f);
}

TEST(Platform, PhoneScreenDpiAndDiagonalUseTheTrueScreen)
{
    ZPlatformMacOS platform;
    Feed(platform, kTallPhone);
    EXPECT_EQ(platform.GetScreenPixelHeight(), 2436);
    EXPECT_NEAR(platform.GetScaleFactor(), 1080.0f / 2436.0f, 1e-6f);
    EXPECT_NEAR(platform.GetScreenDPI(), 489.0f * 1080.0f / 2436.0f, 1e-3f);
    // The diagonal in inches comes from the true pixels and the native density: about 2.30 by 4.98
    // inches, so 5.487. Drawable pixels over the native density would come out too small.
    const float expected = std::sqrt(std::pow(1125.0f / 489.0f, 2.0f) + std::pow(2436.0f / 489.0f, 2.0f));
    EXPECT_NEAR(platform.GetScreenDiagonal(), expected, 1e-4f);
    EXPECT_NEAR(platform.GetScreenDiagonal(), 5.487f, 1e-3f);

    ZPlatformMacOS tablet;
    Feed(tablet, kTablet);
    // 2048 / 264 by 1536 / 264 is about 7.76 by 5.82 inches, a diagonal of about 9.7.
    EXPECT_GT(tablet.GetScreenDiagonal(), 7.5f) << "the touch controls switch to their tablet factor";
}

TEST(Platform, PhoneOpensOnlyValidUrls)
{
    ZPlatformMacOS platform;
    std::vector<std::string> opened;
    platform.SetUrlOpener([&opened](const std::string& url) { opened.push_back(url); });
    // An accepted address has a scheme that begins with a letter, a colon and something after it.
    // The others fail for one reason each: empty text, no colon, nothing before the colon, a
    // space, a leading digit, and nothing after the colon.
    for (const char* url : {"https://example.org/x", "mailto:team@example.org", "", "no scheme", "://x",
                            "https://a b", "1http://x", "https:"})
        platform.OpenURL(url);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/x", "mailto:team@example.org"}));
}

TEST(Platform, PhoneLocaleIsTheFirstPreferredLanguageCode)
{
    struct Case
    {
        std::vector<std::string> languages;
        const char* locale;
    };
    // The code is the part before the first dash, so "zh-Hans-CN" gives "zh". An empty list, an
    // empty entry or an entry with nothing before the dash gives "en".
    const Case cases[] = {
        {{"de-DE", "en"}, "de"}, {{"zh-Hans-CN"}, "zh"}, {{"en"}, "en"}, {{}, "en"}, {{""}, "en"}, {{"-x"}, "en"},
    };
    for (const Case& c : cases)
    {
        ZPlatformMacOS platform;
        platform.SetPreferredLanguages(c.languages);
        EXPECT_EQ(platform.GetDefaultLocale(), c.locale);
    }
}

TEST(Platform, DesktopDialogsAnswerFromTheirQueues)
{
    ZPlatformLinux platform;
    platform.QueueSaveDialogAnswer("scenes/saved.zsc");
    platform.QueueConfirmAnswer(1);
    platform.QueueOpenDialogAnswer("scenes/opened.zsc");

    EXPECT_EQ(platform.ShowSaveDialog(0, "x"), "scenes/saved.zsc");
    // The confirm and open answers are still waiting at this point, so the empty result also shows
    // that each kind of dialog has its own queue.
    EXPECT_EQ(platform.ShowSaveDialog(0, "x"), "") << "an empty queue gives the empty result";
    EXPECT_EQ(platform.ShowConfirmBox("Quit", "Sure?"), 1);
    EXPECT_EQ(platform.ShowConfirmBox("Quit", "Sure?"), 11);

    std::vector<std::string> chosen;
    auto callback = [&chosen](const std::string& path) { chosen.push_back(path); };
    platform.ShowOpenDialog(0, {"*.zsc"}, callback);
    // The open queue is empty by now, so this call must not run the callback; otherwise a second,
    // empty path would be in the list.
    platform.ShowOpenDialog(0, {"*.zsc"}, callback);
    EXPECT_EQ(chosen, (std::vector<std::string>{"scenes/opened.zsc"}));

    ZColor color(0.1f, 0.2f, 0.3f, 1.0f);
    platform.QueueColorAnswer(ZColor(1.0f, 0.5f, 0.0f, 1.0f));
    platform.PickColor(color);
    EXPECT_EQ(color.r, 1.0f);
    EXPECT_EQ(color.g, 0.5f);
    platform.PickColor(color);
    EXPECT_EQ(color.g, 0.5f) << "no answer leaves the colour as it was";

    platform.QueueSaveDialogAnswer("left over");
    platform.QueueColorAnswer(ZColor(0.0f, 0.0f, 0.0f, 0.0f));
    // Clears the queues of all the kinds filled above. The colour that was queued is black, so a
    // red value still at 1 proves that it was dropped.
    platform.ClearDialogAnswers();
    EXPECT_EQ(platform.ShowSaveDialog(0, "x"), "");
    platform.PickColor(color);
    EXPECT_EQ(color.r, 1.0f);
}

TEST(Platform, DesktopListsFoldersInNameOrder)
{
    ztest::TempFolder folder;
    // Put in before "de.json" on purpose: the sorted result below cannot come from the order of
    // creation.
    folder.Put("loc/en.json", "{}");
    folder.Put("loc/de.json", "{}");
    folder.Put("loc/sub/x.json", "{}");
    ZPlatformLinux platform;
    EXPECT_TRUE(platform.IsDirectory(folder.Path() + "loc"));
    EXPECT_FALSE(platform.IsDirectory(folder.Path() + "loc/en.json"));
    EXPECT_FALSE(platform.IsDirectory(""));

    std::vector<std::pair<std::string, bool>> flat, deep;
    platform.EnumerateFiles(folder.Path() + "loc", false, [&](const ZDirectoryEntry& e) {
        // Cuts off the temporary folder's path, which differs from run to run, so the names can be
        // compared with fixed text.
        flat.emplace_back(e.mPath.substr(folder.Path().size()), e.mIsDirectory);
    });
    EXPECT_EQ(flat, (std::vector<std::pair<std::string, bool>>{
                        {"loc/de.json", false}, {"loc/en.json", false}, {"loc/sub", true}}));
    platform.EnumerateFiles(folder.Path() + "loc", true, [&](const ZDirectoryEntry& e) {
        deep.emplace_back(e.mPath.substr(folder.Path().size()), e.mIsDirectory);
    });
    // The four entries are the two files, the folder "sub" and the file inside it; a deep listing
    // reports folders too.
    EXPECT_EQ(deep.size(), 4u);
    EXPECT_EQ(deep.back().first, "loc/sub/x.json");

    bool called = false;
    platform.EnumerateFiles(folder.Path() + "missing", false, [&](const ZDirectoryEntry&) { called = true; });
    EXPECT_FALSE(called);
}

TEST(Platform, DesktopLocaleFromTheEnvironment)
{
    const char* names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    // An optional keeps a variable that was not set apart from one set to empty text, so that each
    // can be restored as it was.
    std::vector<std::optional<std::string>> saved;
    for (const char* name : names)
    {
        const char* value = std::getenv(name);
        saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        // All four are removed first, since a value left over from the user's session could decide
        // the answer. LC_ALL and LC_MESSAGES then stay unset for every case.
        unsetenv(name);
    }
    struct Case
    {
        const char* language;
        const char* lang;
        const char* locale;
    };
    // LANGUAGE comes before LANG, and its first entry counts: "fr:en" gives "fr" although LANG is
    // German. Country and encoding are cut off, so "de_DE.UTF-8" gives "de". "C" and "POSIX" name
    // no language and give "en".
    const Case cases[] = {
        {nullptr, "de_DE.UTF-8", "de"}, {"fr:en", "de_DE.UTF-8", "fr"}, {nullptr, "C", "en"},
        {nullptr, "POSIX", "en"},       {nullptr, "C.UTF-8", "en"},     {nullptr, nullptr, "en"},
    };
    ZPlatformLinux platform;
    for (const Case& c : cases)
    {
        if (c.language)
            setenv("LANGUAGE", c.language, 1);
        else
            unsetenv("LANGUAGE");
        if (c.lang)
            setenv("LANG", c.lang, 1);
        else
            unsetenv("LANG");
        EXPECT_EQ(platform.GetDefaultLocale(), c.locale) << (c.lang ? c.lang : "(none)");
    }
    // The tests that follow in this process must find the environment as it was.
    for (size_t i = 0; i < saved.size(); ++i)
    {
        if (saved[i])
            setenv(names[i], saved[i]->c_str(), 1);
        else
            unsetenv(names[i]);
    }
}

TEST(Platform, SafeAreaBeforeTheFirstFrameAndWithInsets)
{
    ZPlatformMacOS phone;
    Feed(phone, kTallPhone);
    // No window size has been set yet, so the area is empty even though the screen size is already
    // known.
    const ZRectF before = phone.GetScreenSafeArea();
    EXPECT_EQ(before.mPosition.x, 0.0f);
    EXPECT_EQ(before.mPosition.y, 0.0f);
    EXPECT_EQ(before.mSize.x, 0.0f);
    EXPECT_EQ(before.mSize.y, 0.0f);

    phone.SetWindowSize(499, 1080);
    ZSafeAreaInsets insets;
    insets.mLeft = 10.0f;
    insets.mRight = 20.0f;
    insets.mTop = 58.0f;
    insets.mBottom = 45.0f;
    phone.SetSafeAreaInsets(insets);
    const ZRectF area = phone.GetScreenSafeArea();
    EXPECT_EQ(area.mPosition.x, 10.0f);
    EXPECT_EQ(area.mPosition.y, 58.0f);
    // The width is 499 - 10 - 20 = 469 and the height is 1080 - 58 - 45 = 977. The position is the
    // left and the top inset, so y counts from the top here.
    EXPECT_EQ(area.mSize.x, 469.0f);
    EXPECT_EQ(area.mSize.y, 977.0f);
    EXPECT_EQ(phone.GetScreenSize(), vec2i(1125, 2436));
    EXPECT_EQ(phone.GetWindowSize(), vec2i(499, 1080));

    ZPlatformLinux desktop;
    desktop.SetWindowSize(1280, 720);
    // The desktop platform leaves insets out of account: the same values that shrank the phone's
    // area keep the whole window here.
    desktop.SetSafeAreaInsets(insets);
    const ZRectF whole = desktop.GetScreenSafeArea();
    EXPECT_EQ(whole.mPosition.x, 0.0f);
    EXPECT_EQ(whole.mSize.x, 1280.0f);
    EXPECT_EQ(whole.mSize.y, 720.0f);
    EXPECT_EQ(desktop.GetScreenSize(), vec2i(1280, 720));
}

TEST(Platform, InputIsLockedOnlyWhenMouseAndKeyboardBothAre)
{
    ZPlatformLinux platform;
    EXPECT_FALSE(platform.IsInputLocked());
    // gMouse and gKeyboard are globals, so each lock is taken back before the next step; one left
    // on would reach into later tests.
    gMouse.LockInput(true);
    EXPECT_FALSE(platform.IsInputLocked()) << "only the mouse is locked";
    gMouse.LockInput(false);
    gKeyboard.LockInput(true);
    EXPECT_FALSE(platform.IsInputLocked()) << "only the keyboard is locked";
    gKeyboard.LockInput(false);

    platform.LockInput(true);
    EXPECT_TRUE(gMouse.IsInputLocked());
    EXPECT_TRUE(gKeyboard.IsInputLocked());
    EXPECT_TRUE(platform.IsInputLocked());
    platform.LockInput(false);
    EXPECT_FALSE(gMouse.IsInputLocked());
    EXPECT_FALSE(gKeyboard.IsInputLocked());
}

TEST(Platform, DesktopEmulatedDensityMeasuresTheWindow)
{
    ZPlatformLinux platform;
    platform.SetWindowSize(1200, 900);
    EXPECT_EQ(platform.GetScreenDPI(), -1.0f);
    // These values are ignored and the density stays at -1, its value for not known.
    for (float ignored : {0.0f, 0.5f, -3.0f})
    {
        platform.SetEmulatedScreenDPI(ignored);
        EXPECT_EQ(platform.GetScreenDPI(), -1.0f) << ignored;
    }
    platform.SetEmulatedScreenDPI(300.0f);
    EXPECT_EQ(platform.GetScreenDPI(), 300.0f);
    EXPECT_EQ(platform.GetNativeDPI(), 300.0f);
    // 1200 / 300 by 900 / 300 is 4 by 3 inches, so the diagonal is 5.
    EXPECT_FLOAT_EQ(platform.GetScreenDiagonal(), 5.0f);

    EXPECT_FALSE(platform.IsEmulatingTouchInput());
    platform.SetEmulateTouchInput(true);
    EXPECT_TRUE(platform.IsEmulatingTouchInput());
}

TEST(Platform, DesktopBoxesAreRecordedWrittenToStandardErrorAndShownByTheWindowsPresenters)
{
    ZPlatformLinux platform;
    std::vector<std::string> presented;
    // Returning true tells the platform that the window has shown the box, so it need not look for
    // another way.
    platform.SetBoxPresenter([&](const std::string& title, const std::string& text) {
        presented.push_back(title + "|" + text);
        return true;
    });
    // The number returned here is the answer that ShowConfirmBox passes on to its caller.
    platform.SetConfirmPresenter([&](const std::string& title, const std::string&) {
        presented.push_back("ask " + title);
        return 0;
    });
    ztest::CaptureStderr capture;
    platform.ShowMessageBox("Warning!", "Unable save scene to 'x'!");
    platform.QueueConfirmAnswer(1);
    // The queued answer is used up by this call and the presenter is not asked, which is why "ask
    // Zorvane" appears only once in the list below.
    EXPECT_EQ(platform.ShowConfirmBox("Zorvane", "Generate?"), 1) << "a queued answer comes first";
    EXPECT_EQ(platform.ShowConfirmBox("Zorvane", "Generate?"), 0);
    // The question is written once although it was asked twice: a box answered from the queue is
    // not written to standard error. It is still recorded, so GetShownBoxes holds three entries.
    EXPECT_EQ(capture.Finish(), "Warning!: Unable save scene to 'x'!\nZorvane: Generate?\n");
    EXPECT_EQ(presented, (std::vector<std::string>{ "Warning!|Unable save scene to 'x'!", "ask Zorvane" }));
    EXPECT_EQ(platform.GetShownBoxes().size(), 3u);
    EXPECT_EQ(platform.GetShownBoxes()[0], (std::pair<std::string, std::string>("Warning!", "Unable save scene to 'x'!")));
    platform.ClearShownBoxes();
    EXPECT_TRUE(platform.GetShownBoxes().empty());
}

namespace
{
// Desktop dialogs that record the boxes they are asked to show and give a set answer.
struct RecordingDialogs : ZDesktopDialogs
{
    std::string ChooseFile(const ZFileDialogRequest&) override { return {}; }
    bool ChooseColor(ZColor&) override { return false; }
    void ShowMessage(const std::string& title, const std::string& text) override { shown.push_back(title + "|" + text); }
    bool Confirm(const std::string& title, const std::string&) override
    {
        // Notes the title alone, as the confirm presenter in the test above does; the full
        // question is checked through standard error.
        shown.push_back("ask " + title);
        return confirms;
    }
    std::vector<std::string> shown;
    bool confirms = true;
};
} // namespace

TEST(Platform, BoxesTheWindowCannotShowGoToTheDesktopDialogs)
{
    struct Case
    {
        const char* name;
        bool windowShows;
        // -1 means that the window could not ask, and the question goes on to the desktop dialogs.
        // Any answer the window does give, such as 0, is final.
        int32_t windowAnswer;
        bool dialogsInstalled;
        bool dialogConfirms;
        std::vector<std::string> inDialogs;
        int32_t answer;
    };
    const std::vector<Case> cases = {
        { "the window shows them", true, 0, true, true, {}, 0 },
        { "no message system", false, -1, true, true, { "Exception|Unable to convert value!", "ask Zorvane" }, 0 },
        { "cancelled in the dialog", false, -1, true, false, { "Exception|Unable to convert value!", "ask Zorvane" },
          ZPlatformLinux::kConfirmCancel },
        { "no message system, no dialogs", false, -1, false, true, {}, 11 },
    };
    for (const Case& c : cases)
    {
        ZPlatformLinux platform;
        // The test keeps its own share of the dialogs, because it reads the recorded boxes after
        // handing them to the platform.
        auto dialogs = std::make_shared<RecordingDialogs>();
        dialogs->confirms = c.dialogConfirms;
        if (c.dialogsInstalled)
            platform.SetDesktopDialogs(dialogs);
        platform.SetBoxPresenter([&c](const std::string&, const std::string&) { return c.windowShows; });
        platform.SetConfirmPresenter([&c](const std::string&, const std::string&) { return c.windowAnswer; });
        ztest::CaptureStderr capture;
        platform.ShowMessageBox("Exception", "Unable to convert value!");
        // A confirmed dialog gives 0 and a cancelled one gives kConfirmCancel. With neither a
        // window nor dialogs to ask, the answer is 11.
        const int32_t answer = platform.ShowConfirmBox("Zorvane", "Generate atlas for 'demo'?");
        // The text goes to standard error in every case, whoever shows the box in the end.
        EXPECT_EQ(capture.Finish(), "Exception: Unable to convert value!\nZorvane: Generate atlas for 'demo'?\n")
            << c.name;
        EXPECT_EQ(dialogs->shown, c.inDialogs) << c.name;
        EXPECT_EQ(answer, c.answer) << c.name;
    }
}
