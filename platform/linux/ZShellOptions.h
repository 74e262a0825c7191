// The command line of the `zorvane` program.
#pragma once

#include "ZShell.h"

#include <string>
#include <vector>

class ZShellOptions
{
public:
    // Parses argv; on an unknown option, a missing or a bad value returns false with a one-line error.
    bool Parse(int argc, const char* const* argv, std::string& error);

    static const char* Usage();
    // $XDG_DATA_HOME/zorvane/, else $HOME/.local/share/zorvane/, else ./zorvane-data/.
    static std::string DefaultWritableDir();

    std::string mContentDir;
    std::string mWritableDir;
    // 0 when not given: the device profile decides.
    int mWidth = 0;
    int mHeight = 0;
    bool mHeadless = false;
    // The editor opens on "AutoStartScene" with its interface shown and play stopped.
    bool mEdit = false;
    // With --edit: the node selected once the level has opened, as a path of names from the root.
    std::string mSelect;
    // -1 when not given: windowed runs until closed, headless runs kDefaultHeadlessFrames.
    int mFrames = -1;
    std::string mScreenshot;
    std::string mDeviceFile;
    std::vector<ZKeyHold> mKeyHolds;
    std::vector<ZTouchHold> mTouchHolds;
    bool mHelp = false;

    static constexpr int kDefaultHeadlessFrames = 60;
    static constexpr int kMaxSize = 16384;

    int FrameLimit() const { return mFrames >= 0 ? mFrames : (mHeadless ? kDefaultHeadlessFrames : -1); }
};
