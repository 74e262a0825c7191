// ZFileDialog: the open and save dialog. It lists one folder of the content and writable folders at a
// time (both merged, sub-folders first, files by the request's filters), with a name box below. A
// click on a folder (or "..") goes into it; a click on a file, or the arrows, selects it and puts its
// name into the box. Accepting takes the folder joined with the typed name: a save must give a file
// name, which goes to the writable folder (the filter's extension added when it has none); an open
// must name a file that exists. A name that is absolute or holds a ".." is refused.
#pragma once

#include "platform/ZDesktopDialogs.h"
#include "widgets/ZDialogWindow.h"

#include <string>
#include <vector>

class ZLabel;
class ZTextBox;
class ZTreeView;

class ZFileDialog : public ZDialogWindow
{
public:
    struct Entry
    {
        // A folder's name ends in "/"; the way up is "..".
        std::string mName;
        bool mIsFolder = false;
    };

    explicit ZFileDialog(const ZFileDialogRequest& request);

    // The folder listed, relative to the roots: empty at the top, else ending in "/".
    const std::string& GetFolder() const { return mFolder; }
    void OpenFolder(const std::string& folder);
    const std::vector<Entry>& GetEntries() const { return mEntries; }
    // -1 when nothing is selected.
    int GetSelected() const { return mSelected; }
    // Selects an entry as a click would; a folder is entered.
    void ClickEntry(int index);
    void Select(int index);
    ZTextBox* GetNameBox() const { return mNameBox; }
    ZTreeView* GetList() const { return mList; }
    // Once accepted: the chosen path relative to the roots.
    const std::string& GetChosenPath() const { return mChosen; }
    ZWidget* GetInitialFocus() override;

protected:
    bool TryAccept(std::wstring& why) override;
    bool OnDialogKey(int key) override;

private:
    // The folders the dialog lists: the writable folder first, then every content folder.
    static std::vector<std::string> Roots();
    bool Matches(const std::string& name) const;
    bool ExistsAsFile(const std::string& path) const;
    bool ExistsAsFolder(const std::string& path) const;
    void Refill();
    void ScrollToSelected();

    ZFileDialogRequest mRequest;
    std::string mFolder;
    std::vector<Entry> mEntries;
    int mSelected = -1;
    std::string mChosen;
    // Parts of the window's tree, which holds them.
    ZLabel* mFolderLabel = nullptr;
    ZTreeView* mList = nullptr;
    ZTextBox* mNameBox = nullptr;
    std::vector<ptr<ZWidget>> mRetiredRows;
};
