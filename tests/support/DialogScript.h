// The desktop dialogs driven as a person would drive them: each frame the dialog draws while its
// caller waits, one scripted input (a click, typing, a key) follows. A script that ends while the
// dialog is still open fails the test and cancels the dialog.
#pragma once

#include "widgets/ZWidget.h"
#include "widgets/ZWidgetDialogs.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ztest
{
class DialogScript
{
public:
    using Action = std::function<void()>;

    // `frame` draws one frame; by default the UI manager is updated and drawn.
    explicit DialogScript(std::function<void()> frame = {});
    ~DialogScript();
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    // Makes these the desktop platform's dialogs until the script goes.
    void Install();

    // The dialog on screen (the UI manager's modal widget), or null.
    static ZWidget* Dialog();
    // The dialog's part with the name, or null.
    template <typename T = ZWidget>
    static T* Part(const std::string& name)
    {
        return dynamic_cast<T*>(FindPart(name));
    }
    static void ClickOn(ZWidget* widget);
    static void ClickButton(const std::string& name) { ClickOn(Part(name)); }
    // The file list's row that shows `text`.
    static void ClickRow(const std::wstring& text);
    static void TypeText(const std::wstring& text);
    static void KeyPress(int key);
    // The file dialog's entries, in order.
    static std::vector<std::string> Listed();

    // Every scripted input was given, to a dialog that was shown.
    bool Finished() const { return script.empty() && frames > 0; }

    std::shared_ptr<ZWidgetDialogs> dialogs;
    std::deque<Action> script;
    int frames = 0;

private:
    static ZWidget* FindPart(const std::string& name);
    bool Step();

    std::function<void()> mFrame;
};
} // namespace ztest
