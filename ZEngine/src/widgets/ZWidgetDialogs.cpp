#include "widgets/ZWidgetDialogs.h"

#include "core/ptr.h"
#include "widgets/ZColorDialog.h"
#include "widgets/ZFileDialog.h"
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
