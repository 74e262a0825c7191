#include "widgets/ZWidgetDialogs.h"

#include "core/StringConversions.h"
#include "core/ptr.h"
#include "widgets/ZColorDialog.h"
#include "widgets/ZFileDialog.h"
#include "widgets/ZMessageDialog.h"
#include "widgets/ZUIManager.h"

bool ZWidgetDialogs::Run(ZDialogWindow* offered)
{
    ptr<ZDialogWindow> dialog(offered);
    ZUIManager* ui = ZUIManager::Instance();
    dialog->CenterInWindow();
    ui->BeginModal(dialog.get());
    ui->SetFocus(dialog->GetInitialFocus());
    while (dialog->IsOpen() && ui->GetModalWidget() == dialog.get())
    {
        if (!mStep || !mStep())
            dialog->Cancel();
    }
    ui->EndModal(dialog.get());
    return dialog->GetState() == ZDialogWindow::State::Accepted;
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
    color = dialog->GetColor();
    return true;
}

void ZWidgetDialogs::ShowMessage(const std::string& title, const std::string& text)
{
    ptr<ZMessageDialog> dialog(new ZMessageDialog(UTF8ToWide(title), UTF8ToWide(text), false));
    Run(dialog.get());
}

bool ZWidgetDialogs::Confirm(const std::string& title, const std::string& text)
{
    ptr<ZMessageDialog> dialog(new ZMessageDialog(UTF8ToWide(title), UTF8ToWide(text), true));
    return Run(dialog.get());
}
