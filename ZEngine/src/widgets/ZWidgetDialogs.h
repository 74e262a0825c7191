// ZWidgetDialogs: the desktop dialogs made of the engine's widgets, drawn over everything else. Each
// call shows its dialog as the UI manager's modal widget and draws frames through the owner's frame
// step until the dialog is accepted or cancelled, so that it answers its caller at once, as the
// platform's operations do. A frame step that reports the program stopping cancels the dialog.
// A dialog is opened inside whatever call needed it (a physics step, a script, an input handler):
// while one is open the application holds the level (IsAnyOpen), so its frames run only the widgets
// and the drawing. A message asked for while a dialog is open waits until that one is done; a
// question, which its caller needs answered at once, is shown over it.
#pragma once

#include "platform/ZDesktopDialogs.h"

#include <deque>
#include <functional>
#include <string>
#include <utility>

class ZDialogWindow;

class ZWidgetDialogs : public ZDesktopDialogs
{
public:
    // Draws one frame with the input that came in; false when the program is stopping.
    using FrameStep = std::function<bool()>;

    explicit ZWidgetDialogs(FrameStep step) : mStep(std::move(step)) {}

    std::string ChooseFile(const ZFileDialogRequest& request) override;
    bool ChooseColor(ZColor& color) override;
    void ShowMessage(const std::string& title, const std::string& text) override;
    bool Confirm(const std::string& title, const std::string& text) override;

    // True while a dialog of any instance is on the screen.
    static bool IsAnyOpen() { return sOpen > 0; }

private:
    // Shows the dialog until it is done; true when accepted.
    bool Run(ZDialogWindow* dialog);

    FrameStep mStep;
    // Messages that came while a dialog was open, shown in order once none is.
    std::deque<std::pair<std::string, std::string>> mWaiting;
    static int sOpen;
};
