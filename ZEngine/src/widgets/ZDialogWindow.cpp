/*
 * Provides the frame for dialogs: a body for the derived class, a line for refusals, and OK and
 * Cancel buttons. Buttons and keys lead to Accept or Cancel, which only change mState and do not
 * close the window themselves. Accept first asks TryAccept, and a refusal leaves the dialog open
 * with the reason shown.
 */
#include "widgets/ZDialogWindow.h"

#include "platform/ZKey.h"
#include "platform/ZKeyboardEvent.h"
#include "platform/ZPlatform.h"
#include "render/ZRender.h"
#include "widgets/ZButton.h"
#include "widgets/ZLabel.h"
#include "widgets/ZTable.h"
#include "widgets/ZUIManager.h"

#include <algorithm>
#include <cmath>

namespace
{
const ZColor kTransparent(0.0f, 0.0f, 0.0f, 0.0f);
const ZColor kRefusal(0.8f, 0.0f, 0.0f, 1.0f);
constexpr float kButtonWidth = 80.0f;
} // namespace

ZDialogWindow::ZDialogWindow(const std::wstring& title, const vec2& size)
{
    SetName("dialog");
    SetTitle(title);
    SetSize(size);
    mMinimizeButton->SetVisible(false);
    mMaximizeButton->SetVisible(false);
    // Replaces the click handler of the title bar's close button, so closing the window counts as
    // cancelling.
    mCloseButton->mOnClick = [this](ZButton*) { Cancel(); };

    ZTable* layout = MakeLayoutTable(3, 1);
    // The body takes the height left over by the 20-pixel message row and the 30-pixel button row.
    layout->GetRow(0)->SetHeight(true, 100.0f);
    layout->GetRow(1)->SetHeight(false, 20.0f);
    layout->GetRow(2)->SetHeight(false, 30.0f);
    layout->GetCol(0)->SetWidth(true, 100.0f);
    mContent->AttachChild(layout);

    // Derived dialogs attach their own controls here, as ZColorDialog does in its constructor.
    mBody = new ZWidget("body");
    mBody->SetDockType(ZDockType::Fill);
    mBody->SetColor(kTransparent);
    mBody->SetBorderColor(kTransparent);
    layout->GetCell(0, 0)->SetChild(mBody);

    // Created with an empty text, so ShowMessage and GetMessage have a label to use from the
    // start.
    mMessage = MakeLeftLabel(L"");
    mMessage->SetName("message");
    mMessage->SetTextColor(kRefusal);
    // A long reason is cut off at the cell's edge and does not run out of the dialog.
    layout->GetCell(1, 0)->SetClipChildren(true);
    layout->GetCell(1, 0)->SetChild(mMessage);

    ZTable* buttons = MakeLayoutTable(1, 3);
    buttons->GetRow(0)->SetHeight(true, 100.0f);
    // The empty stretching column pushes both buttons to the right: in a row 360 wide it takes
    // 200.
    buttons->GetCol(0)->SetWidth(true, 100.0f);
    buttons->GetCol(1)->SetWidth(false, kButtonWidth);
    buttons->GetCol(2)->SetWidth(false, kButtonWidth);
    layout->GetCell(2, 0)->SetChild(buttons);
    ZButton* ok = new ZButton("ok", L"OK", [this](ZButton*) { Accept(); });
    ok->SetDockType(ZDockType::Fill);
    buttons->GetCell(0, 1)->SetChild(ok);
    mCancelButton = new ZButton("cancel", L"Cancel", [this](ZButton*) { Cancel(); });
    mCancelButton->SetDockType(ZDockType::Fill);
    buttons->GetCell(0, 2)->SetChild(mCancelButton);
}

// Makes a table without margins or visible colours that fills its parent. It is returned
// unattached: the caller sizes rows and columns and puts it into a tree.
ZTable* ZDialogWindow::MakeLayoutTable(int rows, int cols)
{
    ZTable* table = new ZTable();
    table->SetDockType(ZDockType::Fill);
    table->SetMargins(0, 0, 0, 0);
    table->SetBorderColor(kTransparent);
    table->SetColor(kTransparent);
    table->SetRowsCount(rows);
    table->SetColsCount(cols);
    return table;
}

ZLabel* ZDialogWindow::MakeLeftLabel(const std::wstring& text)
{
    ZLabel* label = new ZLabel(text);
    label->mPositionPercent.y = true;
    // Starts 4 pixels from the left and is centred vertically, since y and the anchor are
    // fractions.
    label->SetPosition(vec3(4.0f, 0.5f, 0.0f));
    label->SetIsAnchorPercent(true);
    label->SetAnchor(vec2(0.0f, 0.5f));
    return label;
}

void ZDialogWindow::OnKeyEvent(ZKeyboardEvent* event)
{
    // Typing goes to the dialog's own box when nothing of the dialog has the keyboard (after a
    // click on its list, say).
    ZUIManager* ui = ZUIManager::Instance();
    ZWidget* initial = GetInitialFocus();
    bool focusedHere = false;
    // Walks up from the focused node; the focus belongs to the dialog if the dialog is among its
    // ancestors or is that node.
    for (ZNode2D* node = ui->GetFocus(); node && !focusedHere; node = node->GetParent())
        focusedHere = node == this;
    // Done before the event type is tested, so any keyboard event brings the focus back, not just
    // a key press.
    if (initial && !focusedHere)
        ui->SetFocus(initial);
    if (!IsOpen() || event->mType != ZKeyboardEventType::KeyDown)
        return;
    const int key = event->GetKeyCode();
    if (key == KEY_RETURN)
        Accept();
    else if (key == KEY_ESCAPE)
        Cancel();
    else if (!OnDialogKey(key))
        return;
    // Reached for Return, Escape and keys that OnDialogKey took; other keys stay unhandled. Return
    // counts as handled even when Accept is refused.
    event->SetHandled(true);
}

void ZDialogWindow::Accept()
{
    if (!IsOpen())
        return;
    std::wstring why;
    if (TryAccept(why))
    {
        // Clears the reason left by an earlier refusal.
        ShowMessage(L"");
        mState = State::Accepted;
    }
    else
    {
        ShowMessage(why);
    }
}

void ZDialogWindow::Cancel()
{
    // The first decision stands: cancelling after an accepted OK changes nothing.
    if (IsOpen())
        mState = State::Cancelled;
}

const std::wstring& ZDialogWindow::GetMessage() const
{
    return mMessage->GetText();
}

void ZDialogWindow::ShowMessage(const std::wstring& text)
{
    mMessage->SetText(text);
}

vec2 ZDialogWindow::GetWindowSize()
{
    // The platform's size is used when both sides are positive; otherwise the render viewport
    // stands in for it.
    if (gPlatform && gPlatform->GetWindowWidth() > 0 && gPlatform->GetWindowHeight() > 0)
        return vec2(static_cast<float>(gPlatform->GetWindowWidth()), static_cast<float>(gPlatform->GetWindowHeight()));
    return vec2(static_cast<float>(gRender.GetViewportWidth()), static_cast<float>(gRender.GetViewportHeight()));
}

void ZDialogWindow::CenterInWindow()
{
    const vec2 window = GetWindowSize();
    const float width = window.x;
    const float height = window.y;
    // A dialog larger than the window is shrunk to fit: 360 x 260 in a 300 x 200 window becomes
    // 300 x 200 at (0, 0). The smaller size is stored, so centring again in a larger window does
    // not restore it.
    const vec2 size(std::min(GetSize().x, width), std::min(GetSize().y, height));
    SetSize(size);
    // Rounded down to whole pixels: a width of 360 in a window 801 wide gives 220.5 and so x =
    // 220.
    SetPosition(vec3(std::max(0.0f, std::floor((width - size.x) * 0.5f)),
                     std::max(0.0f, std::floor((height - size.y) * 0.5f)), 0.0f));
}
