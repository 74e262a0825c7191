// ZMessageDialog: a message box made of the engine's widgets, for where the system shows none: the
// text, one label a line, with "OK", or, asking for a confirmation, with "OK" and "Cancel". A line
// wider than the widest box wraps; a text of more lines than the box shows scrolls.
#pragma once

#include "core/ZWeak.h"
#include "widgets/ZDialogWindow.h"

class ZScrollBox;

#include <string>
#include <vector>

class ZMessageDialog : public ZDialogWindow
{
public:
    ZMessageDialog(const std::wstring& title, const std::wstring& text, bool confirmation);

    // The lines of the text after wrapping, in order, those scrolled out of sight included.
    std::vector<std::wstring> GetLines() const;
    // The box the lines scroll in, or null where they all fit.
    ZScrollBox* GetScrollBox() const { return mScroll.Get(); }

protected:
    bool TryAccept(std::wstring&) override { return true; }

private:
    std::vector<ZLabel*> mLines;
    ZWeak<ZScrollBox> mScroll;
};
