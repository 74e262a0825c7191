// The desktop platform class on Linux (type PC): real folder tests and listings, messages on
// standard error (and in a box where a window shows one), the user's language from the environment.
// Dialogs take a queued answer first (tests fill the queues), then ask the desktop dialogs a shell
// has handed over; with neither they give their empty result.
#pragma once

#include "math/ZColor.h"
#include "platform/ZDesktopDialogs.h"
#include "platform/ZPlatform.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class ZPlatformLinux : public ZPlatform
{
public:
    ZPlatformType GetPlatformType() const override { return ZPlatformType::PC; }

    bool IsDirectory(const std::string& path) const override;
    // Entries in name order; folders that cannot be read list nothing.
    void EnumerateFiles(const std::string& folder, bool recursive,
                        const std::function<void(const ZDirectoryEntry&)>& callback) const override;

    void ShowMessageBoxW(const std::wstring& title, const std::wstring& text) override;
    int32_t ShowConfirmBoxW(const std::wstring& title, const std::wstring& text) override;
    std::string ShowSaveDialog(int32_t kind, const std::string& suggestion) override;
    void ShowOpenDialog(int32_t kind, const std::vector<std::string>& filters,
                        const std::function<void(const std::string&)>& callback) override;
    void ShowError(const std::string& text) override;
    void PickColor(ZColor& color) override;

    // The editor configuration's emulated density (values below 1 are ignored): the desktop then
    // measures its window like a device of that density. -1 until set.
    void SetEmulatedScreenDPI(float dpi) override;
    float GetScreenDPI() override { return mEmulatedDPI; }
    // Recorded for the shell, which then turns the left mouse button into one touch.
    void SetEmulateTouchInput(bool emulate) override { mEmulateTouch = emulate; }
    bool IsEmulatingTouchInput() const { return mEmulateTouch; }

    // LANGUAGE, LC_ALL, LC_MESSAGES, LANG in that order; "C", "POSIX" or nothing give "en".
    std::string GetDefaultLocale() const override;

    void QueueConfirmAnswer(int32_t answer) { mConfirmAnswers.push_back(answer); }
    void QueueSaveDialogAnswer(const std::string& path) { mSaveAnswers.push_back(path); }
    void QueueOpenDialogAnswer(const std::string& path) { mOpenAnswers.push_back(path); }
    void QueueColorAnswer(const ZColor& color) { mColorAnswers.push_back(color); }
    void ClearDialogAnswers();

    // The dialogs shown at the window when no answer is queued; the owner keeps them alive.
    void SetDesktopDialogs(std::weak_ptr<ZDesktopDialogs> dialogs) { mDialogs = std::move(dialogs); }

    // Every message box shown (title, text), in order, for tests to read.
    const std::vector<std::pair<std::string, std::string>>& GetShownBoxes() const { return mShownBoxes; }
    void ClearShownBoxes() { mShownBoxes.clear(); }
    // The answer of a confirmation cancelled in the desktop dialogs, as the window's own "Cancel".
    static constexpr int32_t kConfirmCancel = 1;
    // Every box is written to standard error. A windowed shell also puts it in front of the person at
    // the window; where the system cannot show it (the presenter returns false), the desktop dialogs
    // show it instead.
    using BoxPresenter = std::function<bool(const std::string& title, const std::string& text)>;
    void SetBoxPresenter(BoxPresenter presenter) { mBoxPresenter = std::move(presenter); }
    // Asks the person at the window: 0 for a confirmation, any other number otherwise, -1 when the
    // system cannot ask (the desktop dialogs then ask). Used when no answer is queued.
    using ConfirmPresenter = std::function<int32_t(const std::string& title, const std::string& text)>;
    void SetConfirmPresenter(ConfirmPresenter presenter) { mConfirmPresenter = std::move(presenter); }

private:
    std::deque<int32_t> mConfirmAnswers;
    std::deque<std::string> mSaveAnswers;
    std::deque<std::string> mOpenAnswers;
    std::deque<ZColor> mColorAnswers;
    std::vector<std::pair<std::string, std::string>> mShownBoxes;
    BoxPresenter mBoxPresenter;
    ConfirmPresenter mConfirmPresenter;
    std::weak_ptr<ZDesktopDialogs> mDialogs;
    float mEmulatedDPI = -1.0f;
    bool mEmulateTouch = false;
};
