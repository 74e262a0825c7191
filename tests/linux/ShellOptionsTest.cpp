/*
 * Checks how command lines become ZShellOptions fields, and which exact message a bad one gives.
 * Each parsing test goes through ParseArgs, which builds an argument array like the one main
 * receives, and then reads the options or the error text. The last test leaves parsing aside and
 * changes environment variables to see which default writable folder results.
 */
#include "linux/ZShellOptions.h"
#include "platform/ZKey.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Takes the list by value so the program name can be added without touching the caller's copy.
// Returns what Parse returns, with the message left in error.
bool ParseArgs(std::vector<const char*> args, ZShellOptions& options, std::string& error)
{
    // Parse expects the program name in the first slot, as in main; without it the first real
    // option would sit there.
    args.insert(args.begin(), "zorvane");
    return options.Parse(static_cast<int>(args.size()), args.data(), error);
}
} // namespace

TEST(ShellOptions, EveryOptionIsRead)
{
    ZShellOptions options;
    std::string error;
    // The content folder must exist, which "/" does on every Linux system, while "/w/" is accepted
    // without existing. The upper-case ".PNG" shows that the suffix check ignores case, and
    // --select passes because --edit is there too.
    ASSERT_TRUE(ParseArgs({ "--content", "/", "--writable", "/w/", "--size", "640x480", "--headless", "--frames",
                            "3", "--screenshot", "out.PNG", "--device", "phone.json", "--edit", "--select",
                            "root/crate" },
                          options, error))
        << error;
    EXPECT_EQ(options.mContentDir, "/");
    EXPECT_EQ(options.mWritableDir, "/w/");
    EXPECT_EQ(options.mWidth, 640);
    EXPECT_EQ(options.mHeight, 480);
    EXPECT_TRUE(options.mHeadless);
    EXPECT_EQ(options.FrameLimit(), 3);
    EXPECT_EQ(options.mScreenshot, "out.PNG");
    EXPECT_EQ(options.mDeviceFile, "phone.json");
    EXPECT_TRUE(options.mEdit);
    EXPECT_EQ(options.mSelect, "root/crate");
    EXPECT_FALSE(options.mHelp);
}

TEST(ShellOptions, KeysHeldByFrame)
{
    ZShellOptions options;
    std::string error;
    // Key names match in any case, and repeated options add up in the order given. 20-20 is a
    // valid range of a single frame, since both ends count.
    ASSERT_TRUE(ParseArgs({ "--press", "Right@10-80", "--press", "space@20-20", "--press", "f3@1-2", "--press", "q@4-5" },
                          options, error))
        << error;
    ASSERT_EQ(options.mKeyHolds.size(), 4u);
    EXPECT_EQ(options.mKeyHolds[0].mKey, KEY_RIGHT);
    EXPECT_EQ(options.mKeyHolds[0].mFirst, 10);
    EXPECT_EQ(options.mKeyHolds[0].mLast, 80);
    EXPECT_EQ(options.mKeyHolds[1].mKey, KEY_SPACE);
    EXPECT_EQ(options.mKeyHolds[1].mLast, 20);
    EXPECT_EQ(options.mKeyHolds[2].mKey, KEY_F3);
    EXPECT_EQ(options.mKeyHolds[3].mKey, 'Q');
}

TEST(ShellOptions, FingersHeldByFrame)
{
    ZShellOptions options;
    std::string error;
    // Zero is a valid coordinate, unlike a frame number, which starts from 1.
    ASSERT_TRUE(ParseArgs({ "--touch", "300,700@30-90", "--touch", "0,5:1440,1080@2-2" }, options, error)) << error;
    ASSERT_EQ(options.mTouchHolds.size(), 2u);
    // Flattens a hold into one vector, so a single comparison covers all six fields and a failure
    // prints them together. The whole numbers used here are exact as floats.
    auto fields = [](const ZTouchHold& h) {
        return std::vector<float>{ h.mFromX, h.mFromY, h.mToX, h.mToY, float(h.mFirst), float(h.mLast) };
    };
    // Without a second point the finger stays where it went down.
    EXPECT_EQ(fields(options.mTouchHolds[0]), (std::vector<float>{ 300, 700, 300, 700, 30, 90 }));
    EXPECT_EQ(fields(options.mTouchHolds[1]), (std::vector<float>{ 0, 5, 1440, 1080, 2, 2 }));
}

TEST(ShellOptions, FrameLimitDefaults)
{
    // With no options at all the limit is -1; --headless alone brings in a default count, so such
    // a run ends by itself.
    ZShellOptions windowed;
    EXPECT_EQ(windowed.FrameLimit(), -1);
    ZShellOptions headless;
    std::string error;
    ASSERT_TRUE(ParseArgs({ "--headless" }, headless, error));
    EXPECT_EQ(headless.FrameLimit(), ZShellOptions::kDefaultHeadlessFrames);
    // The editor opened headless ends too.
    ZShellOptions editor;
    ASSERT_TRUE(ParseArgs({ "--edit", "--headless" }, editor, error));
    EXPECT_EQ(editor.FrameLimit(), ZShellOptions::kDefaultHeadlessFrames);
    ZShellOptions help;
    // Asking for help is a successful parse, so a caller has to look at mHelp and not at the
    // return value.
    ASSERT_TRUE(ParseArgs({ "--help" }, help, error));
    EXPECT_TRUE(help.mHelp);
}

TEST(ShellOptions, BadCommandLinesAreRefusedWithOneLine)
{
    struct Case
    {
        std::vector<const char*> args;
        std::string error;
    };
    // Each entry pairs arguments with the full expected message. A value starting with two dashes
    // counts as the next option, so "--frames --edit" lacks a value, while "-4" is taken as one
    // and fails the range. The twenty-digit number exceeds 64 bits and must be refused, not
    // wrapped. "0x480" is read as width 0 by height 480, and "dir/.png" has no name before its
    // suffix.
    std::vector<Case> cases = {
        { { "--bogus" }, "unknown option '--bogus'" },
        { { "positional" }, "unknown option 'positional'" },
        { { "--frames" }, "option --frames needs a value" },
        { { "--frames", "0" }, "bad value for --frames: '0' (expected a whole number of at least 1)" },
        { { "--frames", "-4" }, "bad value for --frames: '-4' (expected a whole number of at least 1)" },
        { { "--frames", "12abc" }, "bad value for --frames: '12abc' (expected a whole number of at least 1)" },
        { { "--frames", "99999999999999999999" },
          "bad value for --frames: '99999999999999999999' (expected a whole number of at least 1)" },
        { { "--size", "640" }, "bad value for --size: '640' (expected WxH, each 1 to 16384)" },
        { { "--size", "0x480" }, "bad value for --size: '0x480' (expected WxH, each 1 to 16384)" },
        { { "--size", "640x" }, "bad value for --size: '640x' (expected WxH, each 1 to 16384)" },
        { { "--size", "20000x10" }, "bad value for --size: '20000x10' (expected WxH, each 1 to 16384)" },
        { { "--size", "64x48x2" }, "bad value for --size: '64x48x2' (expected WxH, each 1 to 16384)" },
        { { "--screenshot", "shot.jpg" },
          "bad value for --screenshot: 'shot.jpg' (expected a file name ending in .png)" },
        { { "--screenshot", "dir/.png" },
          "bad value for --screenshot: 'dir/.png' (expected a file name ending in .png)" },
        { { "--content", "" }, "option --content needs a folder" },
        { { "--content", "/no/such/folder" }, "bad value for --content: '/no/such/folder' (no such folder)" },
        { { "--writable", "--headless" }, "option --writable needs a value" },
        { { "--frames", "--edit" }, "option --frames needs a value" },
        { { "--select", "root/crate" }, "option --select needs --edit" },
        { { "--select", "root/crate", "--headless" }, "option --select needs --edit" },
        { { "--device" }, "option --device needs a value" },
        { { "--press", "Right" }, "bad value for --press: 'Right' (expected KEY@FIRST-LAST, frames from 1)" },
        { { "--press", "Nope@1-2" }, "bad value for --press: 'Nope@1-2' (expected KEY@FIRST-LAST, frames from 1)" },
        { { "--press", "Up@5-3" }, "bad value for --press: 'Up@5-3' (expected KEY@FIRST-LAST, frames from 1)" },
        { { "--press", "Up@0-3" }, "bad value for --press: 'Up@0-3' (expected KEY@FIRST-LAST, frames from 1)" },
        { { "--press", "Up@2" }, "bad value for --press: 'Up@2' (expected KEY@FIRST-LAST, frames from 1)" },
    };
    // These share one message, so it is built around the value. They cover a missing coordinate, a
    // frame below 1, a reversed range, coordinates below zero or too large, a colon without a
    // complete second point, and stray characters. The pointers stay valid in cases because string
    // literals live for the whole program.
    for (const char* touch : { "300,700", "300@1-2", "300,700@0-2", "300,700@5-3", "-1,700@1-2", "300,20000@1-2",
                               "300,700:400@1-2", "300,700:@1-2", "3x0,700@1-2", "300,700@1", "@1-2" })
        cases.push_back({ { "--touch", touch }, std::string("bad value for --touch: '") + touch +
                                                    "' (expected X,Y@FIRST-LAST or X,Y:X2,Y2@FIRST-LAST, pixels from "
                                                    "the top left, frames from 1)" });
    for (const Case& c : cases)
    {
        // Fresh options and error text for each case, so an earlier failure can't supply a later
        // one's message.
        ZShellOptions options;
        std::string error;
        EXPECT_FALSE(ParseArgs(c.args, options, error)) << c.args[0];
        EXPECT_EQ(error, c.error);
        // As the texts were just compared, this also keeps line breaks out of the expected
        // messages in the table.
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST(ShellOptions, DefaultWritableFolderFollowsTheUsersDataDirectory)
{
    const char* savedData = std::getenv("XDG_DATA_HOME");
    const char* savedHome = std::getenv("HOME");
    // Copies are taken before the first setenv, which may invalidate what getenv returned. From
    // then on the saved pointers serve only as a sign that the variable was set.
    const std::string keepData = savedData ? savedData : "";
    const std::string keepHome = savedHome ? savedHome : "";

    // An absolute XDG_DATA_HOME is used first, whatever HOME holds; the program's folder and a
    // closing slash are added.
    setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(ZShellOptions::DefaultWritableDir(), "/data/home/zorvane/");
    // A relative XDG_DATA_HOME is invalid by its own rules and falls back to HOME.
    setenv("XDG_DATA_HOME", "relative", 1);
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(ZShellOptions::DefaultWritableDir(), "/home/player/.local/share/zorvane/");
    // With neither variable set, the result is a folder relative to the working directory.
    unsetenv("XDG_DATA_HOME");
    unsetenv("HOME");
    EXPECT_EQ(ZShellOptions::DefaultWritableDir(), "zorvane-data/");

    // Both variables are unset by now, so one that was missing at the start needs nothing more.
    // The checks above are EXPECT and not ASSERT, so a failure still reaches this restore and
    // later tests see the real environment.
    if (savedData)
        setenv("XDG_DATA_HOME", keepData.c_str(), 1);
    if (savedHome)
        setenv("HOME", keepHome.c_str(), 1);
}
