/*
 * Turns the program's argument list into the fields the start-up code reads, and supplies the
 * usage text and the default writable folder. Parse walks the arguments once, left to right, and
 * passes compound values to small helpers that split the text at its separators and end in
 * ParseInt, where the range checks are made. The first bad argument ends the walk with a message
 * in error. Fields filled before that keep their new values, so the object is meant for use only
 * after Parse returns true.
 */
#include "ZShellOptions.h"

#include "ZKeyTable.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace
{
// A whole decimal number in [low, high], nothing before or after it.
bool ParseInt(const std::string& text, long low, long high, int& out)
{
    // strtol would itself accept a sign or a leading space, so these are refused first. In "5--3"
    // the second part is "-3" and fails here.
    if (text.empty() || text[0] == '-' || text[0] == '+' || text[0] == ' ')
        return false;
    // strtol sets errno on overflow but does not clear it on success, so an old error would
    // otherwise make a good number fail.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // "12x" stops at the x, so *end is not the terminator and the text is refused. The range check
    // also makes the cast to int lossless, since the callers' upper limits all fit in an int.
    if (errno != 0 || *end != '\0' || value < low || value > high)
        return false;
    out = static_cast<int>(value);
    return true;
}

// "FIRST-LAST": frames from 1, the last not before the first.
bool ParseFrames(const std::string& text, int& first, int& last)
{
    const size_t dash = text.find('-');
    // "10-25" gives 10 and 25, "7-7" is a hold of one frame, and "9-3" fails the last test. A
    // failure may leave first already changed; the callers then drop the whole hold.
    return dash != std::string::npos && ParseInt(text.substr(0, dash), 1, 100000000, first) &&
           ParseInt(text.substr(dash + 1), 1, 100000000, last) && last >= first;
}

// "X,Y": whole pixels from 0 to the largest screen size.
bool ParsePoint(const std::string& text, float& x, float& y)
{
    const size_t comma = text.find(',');
    int px = 0;
    int py = 0;
    if (comma == std::string::npos || !ParseInt(text.substr(0, comma), 0, ZShellOptions::kMaxSize, px) ||
        !ParseInt(text.substr(comma + 1), 0, ZShellOptions::kMaxSize, py))
        return false;
    // Set only once both numbers are good. Whole numbers up to 16384 are exact in a float.
    x = static_cast<float>(px);
    y = static_cast<float>(py);
    return true;
}

// "X,Y@FIRST-LAST" or "X,Y:X2,Y2@FIRST-LAST".
bool ParseTouchHold(const std::string& text, ZTouchHold& hold)
{
    // For "100,200:300,200@1-30" the frames are "1-30" and the points "100,200:300,200", which the
    // colon then divides into start and end.
    const size_t at = text.find('@');
    if (at == std::string::npos || !ParseFrames(text.substr(at + 1), hold.mFirst, hold.mLast))
        return false;
    const std::string points = text.substr(0, at);
    const size_t colon = points.find(':');
    // Without a colon the count is npos, and substr then takes the whole text as the single point.
    if (!ParsePoint(points.substr(0, colon), hold.mFromX, hold.mFromY))
        return false;
    if (colon == std::string::npos)
    {
        // The end must equal the start for a finger that stays put: the shell slides towards the
        // end point and lifts there, so zeros would drag it to the top left corner.
        hold.mToX = hold.mFromX;
        hold.mToY = hold.mFromY;
        return true;
    }
    return ParsePoint(points.substr(colon + 1), hold.mToX, hold.mToY);
}

// Accepts the extension in any letter case, and asks for a name before it: "a.PNG" passes, while
// ".png" is too short and "shots/.png" has a slash just before the extension.
bool EndsWithPng(const std::string& path)
{
    if (path.size() < 5)
        return false;
    std::string ext = path.substr(path.size() - 4);
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes outside ASCII can have as plain char.
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".png" && path[path.size() - 5] != '/';
}

// Lets callers append names directly. An empty path stays empty, since adding a slash would turn
// it into the root folder.
std::string WithTrailingSlash(std::string path)
{
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path;
}
} // namespace

const char* ZShellOptions::Usage()
{
    return "usage: zorvane [options]\n"
           "  --content DIR        content folder (default: the one the build assembled)\n"
           "  --writable DIR       writable folder (default: $XDG_DATA_HOME/zorvane)\n"
           "  --size WxH           screen size in pixels (instead of the device profile's)\n"
           "  --headless           render without a window (EGL pbuffer)\n"
           "  --edit               open the editor on the configured scene instead of starting it\n"
           "  --select PATH        with --edit: select the node at PATH (names from the root, such as\n"
           "                       root/crate) once the level has opened\n"
           "  --frames N           stop after N frames (headless default: 60)\n"
           "  --screenshot FILE.png  write the last frame as a PNG\n"
           "  --device FILE.json   device profile (screen points, scale, idiom, max FPS, safe area)\n"
           "  --press KEY@A-B      hold KEY from frame A to frame B (repeatable; KEY a name such as\n"
           "                       Right, Up, Space, Shift or a letter)\n"
           "  --touch X,Y[:X2,Y2]@A-B  a finger down at pixel X,Y (from the top left) from frame A\n"
           "                       to frame B, sliding to X2,Y2 (repeatable)\n"
           "  --help               print this text\n";
}

// Takes an environment variable only when it holds an absolute path, so an unset, empty or
// relative one falls through to the next choice. XDG_DATA_HOME=/data gives "/data/zorvane/". The
// last resort is relative to the working directory.
std::string ZShellOptions::DefaultWritableDir()
{
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && dataHome[0] == '/')
        return WithTrailingSlash(dataHome) + "zorvane/";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return WithTrailingSlash(home) + ".local/share/zorvane/";
    return "zorvane-data/";
}

// Starts after the program name in argv[0]. A repeated option replaces its earlier value, except
// that --press and --touch add one hold each time. --help does not end the walk, so a bad argument
// after it still makes the call fail.
bool ZShellOptions::Parse(int argc, const char* const* argv, std::string& error)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string option = argv[i];
        // A value is the next argument unless that is another option ("--writable --headless").
        auto value = [&](std::string& out) {
            // Only a leading "--" marks an option, so "-5" is taken as a value and left to that
            // option's own check.
            if (i + 1 >= argc || std::strncmp(argv[i + 1], "--", 2) == 0)
            {
                error = "option " + option + " needs a value";
                return false;
            }
            // Moves i on to the value, so that the loop's own step then lands on the next option.
            out = argv[++i];
            return true;
        };
        std::string text;
        if (option == "--help" || option == "-h")
        {
            mHelp = true;
        }
        else if (option == "--headless")
        {
            mHeadless = true;
        }
        else if (option == "--edit")
        {
            mEdit = true;
        }
        else if (option == "--select")
        {
            if (!value(mSelect))
                return false;
            // An empty path has to be refused here, because the check after the loop reads an
            // empty mSelect as the option not being given.
            if (mSelect.empty())
            {
                error = "option --select needs a node path";
                return false;
            }
        }
        else if (option == "--content" || option == "--writable")
        {
            if (!value(text))
                return false;
            if (text.empty())
            {
                error = "option " + option + " needs a folder";
                return false;
            }
            std::error_code ignored;
            // The content folder must already exist, while the writable one may be missing: the
            // shell creates it during set-up. The error_code overload reports a failed lookup as
            // false instead of throwing.
            if (option == "--content" && !std::filesystem::is_directory(text, ignored))
            {
                error = "bad value for --content: '" + text + "' (no such folder)";
                return false;
            }
            (option == "--content" ? mContentDir : mWritableDir) = WithTrailingSlash(text);
        }
        else if (option == "--size")
        {
            if (!value(text))
                return false;
            const size_t x = text.find('x');
            // "1280x720" splits at index 4 into 1280 and 720. Only the first x divides, so "1x2x3"
            // leaves "2x3" for the height and is refused.
            if (x == std::string::npos || !ParseInt(text.substr(0, x), 1, kMaxSize, mWidth) ||
                !ParseInt(text.substr(x + 1), 1, kMaxSize, mHeight))
            {
                error = "bad value for --size: '" + text + "' (expected WxH, each 1 to 16384)";
                return false;
            }
        }
        else if (option == "--frames")
        {
            if (!value(text))
                return false;
            // Zero is refused, and a negative mFrames keeps meaning that no count was given, which
            // FrameLimit relies on.
            if (!ParseInt(text, 1, 100000000, mFrames))
            {
                error = "bad value for --frames: '" + text + "' (expected a whole number of at least 1)";
                return false;
            }
        }
        else if (option == "--screenshot")
        {
            if (!value(text))
                return false;
            if (!EndsWithPng(text))
            {
                error = "bad value for --screenshot: '" + text + "' (expected a file name ending in .png)";
                return false;
            }
            mScreenshot = text;
        }
        else if (option == "--device")
        {
            if (!value(text))
                return false;
            if (text.empty())
            {
                error = "option --device needs a file";
                return false;
            }
            // Only the name is kept; the file is not opened during parsing.
            mDeviceFile = text;
        }
        else if (option == "--press")
        {
            if (!value(text))
                return false;
            const size_t at = text.find('@');
            ZKeyHold hold;
            // Without an '@' the key becomes KEY_NONE, so the test below stops before it looks for
            // frames. "Right@10-20" looks up "Right" and holds it for frames 10 to 20.
            const ZKey key = at == std::string::npos ? KEY_NONE : ZKeyFromName(text.substr(0, at));
            if (key == KEY_NONE || !ParseFrames(text.substr(at + 1), hold.mFirst, hold.mLast))
            {
                error = "bad value for --press: '" + text + "' (expected KEY@FIRST-LAST, frames from 1)";
                return false;
            }
            hold.mKey = key;
            mKeyHolds.push_back(hold);
        }
        else if (option == "--touch")
        {
            if (!value(text))
                return false;
            ZTouchHold hold;
            if (!ParseTouchHold(text, hold))
            {
                error = "bad value for --touch: '" + text + "' (expected X,Y@FIRST-LAST or X,Y:X2,Y2@FIRST-LAST, pixels from the top left, frames from 1)";
                return false;
            }
            mTouchHolds.push_back(hold);
        }
        else
        {
            error = "unknown option '" + option + "'";
            return false;
        }
    }
    // Checked after the loop so that --select may come before or after --edit.
    if (!mSelect.empty() && !mEdit)
    {
        error = "option --select needs --edit";
        return false;
    }
    return true;
}
