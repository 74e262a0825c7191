// ZMessageDialog: a message box made of the engine's widgets, for where the system shows none: the
// text, one label a line, with "OK", or, asking for a confirmation, with "OK" and "Cancel".
#pragma once

#include "widgets/ZDialogWindow.h"

#include <string>
#include <vector>

class ZMessageDialog : public ZDialogWindow
{
public:
    ZMessageDialog(const std::wstring& title, const std::wstring& text, bool confirmation);

    // The lines shown, in order.
    std::vector<std::wstring> GetLines() const;

protected:
    bool TryAccept(std::wstring&) override { return true; }

private:
    std::vector<ZLabel*> mLines;
};
