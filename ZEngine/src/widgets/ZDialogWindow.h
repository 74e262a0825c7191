// ZDialogWindow: a window that asks the person one thing and is then done: accepted or cancelled.
// Return accepts and Escape cancels from anywhere in it; its close button cancels. Subclasses check
// what was entered before they accept, and say why in the message line when they refuse.
#pragma once

#include "widgets/ZWindow.h"

#include <string>

class ZButton;
class ZLabel;
class ZTable;

class ZDialogWindow : public ZWindow
{
public:
    enum class State
    {
        Open,
        Accepted,
        Cancelled,
    };

    ZDialogWindow(const std::wstring& title, const vec2& size);

    void OnKeyEvent(ZKeyboardEvent* event) override;

    State GetState() const { return mState; }
    bool IsOpen() const { return mState == State::Open; }
    // Checks what was entered; stays open with a message when that is refused.
    void Accept();
    void Cancel();
    // Why the last Accept was refused; empty when nothing was refused.
    const std::wstring& GetMessage() const;
    // The dialog in the middle of the window, made smaller where the window is.
    void CenterInWindow();
    // The window's size, which the dialog does not outgrow.
    static vec2 GetWindowSize();
    // The widget that has the keyboard when the dialog opens; none by default.
    virtual ZWidget* GetInitialFocus() { return nullptr; }

protected:
    // True when the entry may be taken; otherwise `why` is shown.
    virtual bool TryAccept(std::wstring& why) = 0;
    // Keys the dialog uses besides Return and Escape; true when used.
    virtual bool OnDialogKey(int /*key*/) { return false; }
    void ShowMessage(const std::wstring& text);
    // A borderless table that fills its cell, and a label at the left of its cell, centred in height.
    static ZTable* MakeLayoutTable(int rows, int cols);
    static ZLabel* MakeLeftLabel(const std::wstring& text);

    // The area below the title bar, above the message line and the OK and Cancel buttons.
    ZWidget* mBody = nullptr;
    ZLabel* mMessage = nullptr;
    ZButton* mCancelButton = nullptr;

private:
    State mState = State::Open;
};
