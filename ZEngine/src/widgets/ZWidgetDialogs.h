// ZWidgetDialogs: the desktop dialogs made of the engine's widgets, drawn over everything else. Each
// call shows its dialog as the UI manager's modal widget and draws frames through the owner's frame
// step until the dialog is accepted or cancelled, so that it answers its caller at once, as the
// platform's operations do. A frame step that reports the program stopping cancels the dialog.
#pragma once

#include "platform/ZDesktopDialogs.h"

#include <functional>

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

private:
    // Shows the dialog until it is done; true when accepted.
    bool Run(ZDialogWindow* dialog);

    FrameStep mStep;
};
