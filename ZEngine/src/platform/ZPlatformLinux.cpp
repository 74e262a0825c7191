/*
 * Implements the platform operations for the Linux desktop with the standard filesystem library,
 * standard error and optional dialogs. Interactive calls share one pattern: a queued answer is
 * taken from the front of its queue and ends the matter, otherwise the shell's presenter or the
 * desktop dialogs are asked. The dialogs are held weakly and locked for each call, so they cannot
 * vanish in the middle of one, and an expired owner counts as having no dialogs.
 */
#include "platform/ZPlatformLinux.h"

#include "core/StringConversions.h"
#include "platform/ZPlatformMacOS.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

bool ZPlatformLinux::IsDirectory(const std::string& path) const
{
    // The overload with an error code reports failure as false instead of throwing, so a missing
    // path is simply not a directory.
    std::error_code error;
    return !path.empty() && fs::is_directory(path, error);
}

void ZPlatformLinux::EnumerateFiles(const std::string& folder, bool recursive,
                                    const std::function<void(const ZDirectoryEntry&)>& callback) const
{
    if (!callback || folder.empty())
        return;
    std::error_code error;
    std::vector<ZDirectoryEntry> entries;
    // Generic because the recursive and the flat iterator are different types. A
    // default-constructed iterator marks the end; a folder that cannot be opened yields that same
    // value, so its listing is empty.
    auto collect = [&](auto iterator) {
        for (auto it = iterator; it != decltype(iterator)(); it.increment(error))
        {
            if (error)
                break;
            entries.push_back({it->path().string(), it->is_directory(error)});
        }
    };
    if (recursive)
        collect(fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, error));
    else
        collect(fs::directory_iterator(folder, fs::directory_options::skip_permission_denied, error));
    // Directory order is unspecified, so sorting makes results repeatable. Whole paths are
    // compared character by character: "d/a-b" comes before "d/a/c" because '-' sorts before '/',
    // so a folder's contents need not follow it directly.
    std::sort(entries.begin(), entries.end(),
              [](const ZDirectoryEntry& a, const ZDirectoryEntry& b) { return a.mPath < b.mPath; });
    // Called only after the walk has finished, so a callback that adds or removes files does not
    // disturb the iteration.
    for (const ZDirectoryEntry& entry : entries)
        callback(entry);
}

void ZPlatformLinux::ShowMessageBoxW(const std::wstring& title, const std::wstring& text)
{
    const std::string utf8Title = WideToUTF8(title);
    const std::string utf8Text = WideToUTF8(text);
    mShownBoxes.emplace_back(utf8Title, utf8Text);
    // Written down in every case: a box may be closed unread, or shown where nobody looks.
    std::fprintf(stderr, "%s: %s\n", utf8Title.c_str(), utf8Text.c_str());
    // The dialogs are a fallback for a presenter that returned false; with no presenter installed,
    // the message goes to standard error alone.
    if (mBoxPresenter && !mBoxPresenter(utf8Title, utf8Text))
    {
        if (const std::shared_ptr<ZDesktopDialogs> dialogs = mDialogs.lock())
            dialogs->ShowMessage(utf8Title, utf8Text);
    }
}

// Tries its sources in order: queued answer, presenter, desktop dialogs, base class. The box is
// recorded in every case, but a queued answer returns before anything is printed or asked.
int32_t ZPlatformLinux::ShowConfirmBoxW(const std::wstring& title, const std::wstring& text)
{
    const std::string utf8Title = WideToUTF8(title);
    const std::string utf8Text = WideToUTF8(text);
    mShownBoxes.emplace_back(utf8Title, utf8Text);
    if (!mConfirmAnswers.empty())
    {
        const int32_t answer = mConfirmAnswers.front();
        mConfirmAnswers.pop_front();
        return answer;
    }
    std::fprintf(stderr, "%s: %s\n", utf8Title.c_str(), utf8Text.c_str());
    if (mConfirmPresenter)
    {
        const int32_t answer = mConfirmPresenter(utf8Title, utf8Text);
        // Zero and above is final, including refusals; a negative number passes the question on to
        // the dialogs. There, yes becomes 0 and no becomes kConfirmCancel, so callers can test for
        // 0 whichever way the question was asked.
        if (answer >= 0)
            return answer;
        if (const std::shared_ptr<ZDesktopDialogs> dialogs = mDialogs.lock())
            return dialogs->Confirm(utf8Title, utf8Text) ? 0 : kConfirmCancel;
    }
    // Nobody could be asked: the platform's answer, which is not a confirmation.
    return ZPlatform::ShowConfirmBoxW(title, text);
}

std::string ZPlatformLinux::ShowSaveDialog(int32_t, const std::string& suggestion)
{
    // A queued empty path is returned as it is, which lets a test play a cancelled dialog.
    if (!mSaveAnswers.empty())
    {
        std::string answer = std::move(mSaveAnswers.front());
        mSaveAnswers.pop_front();
        return answer;
    }
    const std::shared_ptr<ZDesktopDialogs> dialogs = mDialogs.lock();
    return dialogs ? dialogs->ChooseFile(SaveRequestFromSuggestion(suggestion)) : std::string();
}

// Runs to completion before returning: the callback, if there is one, is called from inside this
// function. A queued answer is used up even when no callback was given.
void ZPlatformLinux::ShowOpenDialog(int32_t kind, const std::vector<std::string>& filters,
                                    const std::function<void(const std::string&)>& callback)
{
    std::string answer;
    if (!mOpenAnswers.empty())
    {
        answer = std::move(mOpenAnswers.front());
        mOpenAnswers.pop_front();
    }
    else if (const std::shared_ptr<ZDesktopDialogs> dialogs = mDialogs.lock())
    {
        answer = dialogs->ChooseFile(OpenRequestFromFilters(kind, filters));
    }
    // An empty answer means nothing was chosen, whether it came from the queue or from the
    // dialogs.
    if (callback && !answer.empty())
        callback(answer);
}

void ZPlatformLinux::ShowError(const std::string& text)
{
    std::fprintf(stderr, "%s\n", text.c_str());
}

void ZPlatformLinux::PickColor(ZColor& color)
{
    if (!mColorAnswers.empty())
    {
        color = mColorAnswers.front();
        mColorAnswers.pop_front();
    }
    else if (const std::shared_ptr<ZDesktopDialogs> dialogs = mDialogs.lock())
    {
        dialogs->ChooseColor(color);
    }
}

void ZPlatformLinux::SetEmulatedScreenDPI(float dpi)
{
    // GetScreenDiagonal divides by this density, so zero must not get in. A rejected value keeps
    // the earlier one: after 160, passing 0.5 leaves 160.
    if (dpi >= 1.0f)
        mEmulatedDPI = dpi;
}

// Drops unused answers so that they cannot leak into a later dialog; the record of shown boxes is
// kept.
void ZPlatformLinux::ClearDialogAnswers()
{
    mConfirmAnswers.clear();
    mSaveAnswers.clear();
    mOpenAnswers.clear();
    mColorAnswers.clear();
}

// Walks the variables in order of precedence and skips unset or empty ones. LANGUAGE "de_DE:fr"
// passes "de_DE" to LanguageCode; if that yields no code, the next variable is tried.
std::string ZPlatformLinux::GetDefaultLocale() const
{
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
    {
        const char* value = std::getenv(name);
        if (!value || !*value)
            continue;
        // LANGUAGE is a colon-separated list; its first entry counts.
        const std::string locale(value, std::find(value, value + std::char_traits<char>::length(value), ':'));
        // Ends the search instead of moving on: LC_ALL "C.UTF-8" gives "en" even when LANG names
        // another language.
        if (locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0)
            return "en";
        const std::string code = ZPlatformMacOS::LanguageCode(locale);
        if (!code.empty())
            return code;
    }
    return "en";
}
