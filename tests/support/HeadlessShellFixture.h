// Runs the real headless shell (and with it the real application) inside a test, on a scratch
// writable folder, with a frame clock the test advances by hand and a recording sound kit.
#pragma once

#include "linux/ZHeadlessShell.h"
#include "support/RecordingScene.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ztest
{
class HeadlessShellTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts a shell on `profile` and makes a fresh RecordingScene current.
    void StartShell(const ZDeviceProfile& profile = SmallProfile());

    // The frame clock's reading advances by this much before every tick.
    static void SetFrameStep(double seconds);

    static ZDeviceProfile SmallProfile();
    // 800 x 600: room for the editor's interface around its view (tool bar, tree, right panel).
    static ZDeviceProfile EditorProfile();
    // The demo content and this test's writable folder, on the profile.
    ZShellSettings DemoSettings(const ZDeviceProfile& profile) const;

    std::unique_ptr<ZHeadlessShell> mShell;
    ptr<RecordingScene> mScene;
    RecordingSoundKit mKit;
    // The shell's writable folder, ending in "/".
    ztest::TempFolder mWritableFolder;
    std::string mWritable;
};
} // namespace ztest
