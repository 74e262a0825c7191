// Entry point of the `zorvane` executable: reads the command line and the device profile, then runs
// the windowed SDL2 shell or the headless EGL shell.
#include "ZDeviceProfile.h"
#include "ZHeadlessShell.h"
#include "ZPlatformSetup.h"
#include "ZSDLShell.h"
#include "ZShellOptions.h"
#include "ZUserDataFolder.h"
#include "editor/ZGameEditorScene.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace
{
int UsageError(const std::string& error)
{
    std::fprintf(stderr, "zorvane: %s\n%s", error.c_str(), ZShellOptions::Usage());
    return 2;
}

std::string Absolute(const std::string& path)
{
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error)
        return path;
    std::string text = absolute.lexically_normal().string();
    if (!text.empty() && text.back() != '/')
        text += '/';
    return text;
}
int RunShell(ZShell& shell, const ZShellOptions& options)
{
    shell.SetKeyHolds(options.mKeyHolds);
    shell.SetTouchHolds(options.mTouchHolds);
    return shell.Run(options.FrameLimit(), options.mScreenshot);
}
} // namespace

int main(int argc, char** argv)
{
    ZShellOptions options;
    std::string error;
    if (!options.Parse(argc, argv, error))
        return UsageError(error);
    if (options.mHelp)
    {
        std::printf("%s", ZShellOptions::Usage());
        return 0;
    }

    ZShellSettings settings;
    settings.mContentDir = Absolute(options.mContentDir.empty() ? ZORVANE_DEFAULT_CONTENT_DIR : options.mContentDir);
    settings.mWritableDir = Absolute(options.mWritableDir.empty() ? ZShellOptions::DefaultWritableDir()
                                                                  : options.mWritableDir);
    // User defaults and the analytics log are the run's too: under its writable folder.
    SetUserDataFolder(settings.mWritableDir + "userdata/");
    if (!options.mDeviceFile.empty() && !settings.mProfile.LoadFromFile(options.mDeviceFile))
        return UsageError("bad value for --device: '" + options.mDeviceFile + "'");
    if (options.mWidth > 0)
    {
        // An explicit size is a screen of that many pixels at scale 1.
        settings.mProfile.mPointsWidth = static_cast<float>(options.mWidth);
        settings.mProfile.mPointsHeight = static_cast<float>(options.mHeight);
        settings.mProfile.mScale = 1.0f;
    }

    // A device profile stands for a phone: the program runs with the phone's platform rules.
    if (!options.mDeviceFile.empty())
        delete ReplacePlatform(CreatePhonePlatform(settings.mProfile));

    std::error_code ignored;
    if (!std::filesystem::is_directory(settings.mContentDir, ignored))
    {
        std::fprintf(stderr, "zorvane: content folder '%s' does not exist (build the program first)\n",
                     settings.mContentDir.c_str());
        return 1;
    }

    ZGameEditorScene::SetOpenInEditor(options.mEdit);
    ZGameEditorScene::SetSelectOnOpen(options.mSelect);

    if (!options.mHeadless)
    {
        ZSDLShell shell(settings);
        const bool opened = shell.Open();
        if (opened && shell.HasDisplay())
            return RunShell(shell, options);
        // Without a display (SDL's off-screen driver opens windows nobody sees) the run is a
        // headless one, with the headless frame limit.
        std::fprintf(stderr, "zorvane: no display (%s); rendering headless\n",
                     opened ? "no window can be shown" : shell.GetError().c_str());
        options.mHeadless = true;
    }
    ZHeadlessShell shell(settings);
    return RunShell(shell, options);
}
