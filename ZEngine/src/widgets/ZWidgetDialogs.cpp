/*
 * Each public call builds its dialog, passes it to Run and reads the answer off it afterwards. Run
 * blocks its caller by drawing frames in a nested loop, and the static sOpen counts those nested
 * loops across instances. ShowMessage and Run call each other: a message that finds sOpen above
 * zero goes into mWaiting, and a Run of the same instance that ends with the count at zero shows
 * it.
 */
#include "widgets/ZWidgetDialogs.h"

#include "core/StringConversions.h"
#include "core/ptr.h"
#include "widgets/ZColorDialog.h"
#include "widgets/ZFileDialog.h"
#include "widgets/ZMessageDialog.h"
#include "widgets/ZUIManager.h"

int ZWidgetDialogs::sOpen = 0;

bool ZWidgetDialogs::Run(ZDialogWindow* offered)
{
    ptr<ZDialogWindow> dialog(offered);
    ZUIManager* ui = ZUIManager::Instance();
    dialog->CenterInWindow();
    {
        // Closed and counted down however the frames end, an error thrown through them included.
        struct Shown
        {
            Shown(ZUIManager* ui, ZDialogWindow* dialog) : mUI(ui), mDialog(dialog)
            {
                // BeginModal comes before the count: if it throws, no destructor runs for the
                // half-built Shown, and sOpen must not have been raised.
                mUI->BeginModal(mDialog);
                ++sOpen;
            }
            ~Shown()
            {
                --sOpen;
                mUI->EndModal(mDialog);
            }
            ZUIManager* mUI;
            ZDialogWindow* mDialog;
        } shown(ui, dialog.get());
        ui->SetFocus(dialog->GetInitialFocus());
        while (dialog->IsOpen() && ui->GetModalWidget() == dialog.get())
        {
            if (!mStep || !mStep())
                dialog->Cancel();
        }
    }
    const bool accepted = dialog->GetState() == ZDialogWindow::State::Accepted;
    // Drops only Run's own reference; the caller's ptr keeps the dialog, so ChooseFile can still
    // read the path.
    dialog.reset();
    while (sOpen == 0 && !mWaiting.empty())
    {
        // Taken off the queue before it is shown, because ShowMessage enters Run again and that
        // Run drains the same queue.
        const std::pair<std::string, std::string> message = std::move(mWaiting.front());
        mWaiting.pop_front();
        ShowMessage(message.first, message.second);
    }
    return accepted;
}

std::string ZWidgetDialogs::ChooseFile(const ZFileDialogRequest& request)
{
    ptr<ZFileDialog> dialog(new ZFileDialog(request));
    return Run(dialog.get()) ? dialog->GetChosenPath() : std::string();
}

bool ZWidgetDialogs::ChooseColor(ZColor& color)
{
    ptr<ZColorDialog> dialog(new ZColorDialog(color));
    if (!Run(dialog.get()))
        return false;
    // Written only on acceptance, so a cancelled dialog leaves the caller's colour as it was.
    color = dialog->GetColor();
    return true;
}

void ZWidgetDialogs::ShowMessage(const std::string& title, const std::string& text)
{
    if (sOpen > 0)
    {
        mWaiting.emplace_back(title, text);
        return;
    }
    ptr<ZMessageDialog> dialog(new ZMessageDialog(UTF8ToWide(title), UTF8ToWide(text), false));
    Run(dialog.get());
}

bool ZWidgetDialogs::Confirm(const std::string& title, const std::string& text)
{
    ptr<ZMessageDialog> dialog(new ZMessageDialog(UTF8ToWide(title), UTF8ToWide(text), true));
    return Run(dialog.get());
}
