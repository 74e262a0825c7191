/*
 * Shows one relative folder as the merged contents of all the roots, and yields a path relative to
 * them. OpenFolder scans the roots into mEntries, and Refill makes one row for each entry, tied to
 * it by index. Clicks and arrow keys lead to Select or to another OpenFolder, while accepting runs
 * TryAccept, which resolves the typed name against mFolder and stores the result in mChosen.
 * mFolder is either empty, meaning the top, or ends with a slash, so names can be appended
 * directly.
 */
#include "widgets/ZFileDialog.h"

#include "core/StringConversions.h"
#include "core/ZFileSystem.h"
#include "core/ZPathUtils.h"
#include "platform/ZKey.h"
#include "platform/ZMouseEvent.h"
#include "platform/ZPlatform.h"
#include "widgets/ZLabel.h"
#include "widgets/ZTable.h"
#include "widgets/ZTextBox.h"
#include "widgets/ZTreeView.h"
#include "widgets/ZTreeViewItem.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>

namespace
{
constexpr float kDialogWidth = 460.0f;
constexpr float kDialogHeight = 360.0f;

// One row of the list: a click goes to the dialog the row hangs in.
class ZFileDialogRow : public ZTreeViewItem
{
public:
    ZFileDialogRow(ZTreeView* list, const std::wstring& text, int index) : ZTreeViewItem(list), mIndex(index)
    {
        SetText(text);
    }
    void OnMouseEvent(ZMouseEvent* event) override
    {
        if (event->mType != ZMouseEventType::MouseUp || event->mButton != ZMouseButton::Left)
            return;
        event->SetHandled(true);
        // The dialog is looked up at click time; a row under some other top widget consumes the
        // click without further effect.
        if (auto* dialog = dynamic_cast<ZFileDialog*>(GetTopWidget()))
            dialog->ClickEntry(mIndex);
    }

    int GetIndex() const { return mIndex; }

private:
    int mIndex;
};

std::string Lower(std::string text)
{
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // UTF-8 bytes can be where char is signed.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Strips spaces and tabs from both ends, keeping inner ones; text of nothing else becomes empty.
std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::wstring FilterText(const ZFileDialogRequest& request)
{
    if (request.mFilters.empty())
        return L"All files";
    std::wstring text;
    // Filters (Images, png) and (Text, txt) give "Images (*.png), Text (*.txt)".
    for (const auto& [description, extension] : request.mFilters)
        text += (text.empty() ? L"" : L", ") + UTF8ToWide(description + " (*." + extension + ")");
    return text;
}
} // namespace

ZFileDialog::ZFileDialog(const ZFileDialogRequest& request)
    : ZDialogWindow(request.mMode == ZFileDialogRequest::Mode::Save ? L"Save As" : L"Open",
                    vec2(kDialogWidth, kDialogHeight)),
      mRequest(request)
{
    SetName(request.mMode == ZFileDialogRequest::Mode::Save ? "saveDialog" : "openDialog");
    ZTable* layout = MakeLayoutTable(4, 1);
    layout->GetRow(0)->SetHeight(false, 22.0f);
    layout->GetRow(1)->SetHeight(true, 100.0f);
    layout->GetRow(2)->SetHeight(false, 28.0f);
    layout->GetRow(3)->SetHeight(false, 20.0f);
    layout->GetCol(0)->SetWidth(true, 100.0f);
    mBody->AttachChild(layout);

    mFolderLabel = MakeLeftLabel(L"");
    // A deep folder path can be wider than the dialog, so the cell clips it.
    layout->GetCell(0, 0)->SetClipChildren(true);
    layout->GetCell(0, 0)->SetChild(mFolderLabel);

    mList = new ZTreeView();
    mList->SetName("files");
    mList->SetDockType(ZDockType::Fill);
    layout->GetCell(1, 0)->SetChild(mList);

    ZTable* nameRow = MakeLayoutTable(1, 2);
    nameRow->GetRow(0)->SetHeight(true, 100.0f);
    nameRow->GetCol(0)->SetWidth(false, 50.0f);
    nameRow->GetCol(1)->SetWidth(true, 100.0f);
    layout->GetCell(2, 0)->SetChild(nameRow);
    nameRow->GetCell(0, 0)->SetChild(MakeLeftLabel(L"Name"));
    mNameBox = new ZTextBox();
    mNameBox->SetName("name");
    mNameBox->SetDockType(ZDockType::Fill);
    nameRow->GetCell(0, 1)->SetChild(mNameBox);

    ZLabel* filters = MakeLeftLabel(L"Files of type: " + FilterText(request));
    layout->GetCell(3, 0)->SetClipChildren(true);
    layout->GetCell(3, 0)->SetChild(filters);

    const std::string suggested = NormalizePath(request.mSuggestedName);
    std::string folder = GetDirectory(suggested);
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    // An unusable suggestion is dropped whole: empty name, top folder. A usable one whose folder
    // does not exist keeps its name but still starts at the top. "maps/town.txt" opens "maps/"
    // with "town.txt" in the box.
    const bool usable = IsContainedRelativePath(suggested) && !IsAbsolutePath(suggested);
    mNameBox->SetTextUtf8(usable ? suggested.substr(folder.size()) : std::string());
    // This comes last because OpenFolder fills the label and list created above.
    OpenFolder(usable && ExistsAsFolder(folder) ? folder : std::string());
}

ZWidget* ZFileDialog::GetInitialFocus()
{
    return mNameBox;
}

std::vector<std::string> ZFileDialog::Roots()
{
    std::vector<std::string> roots;
    ZFileSystem* files = ZFileSystem::Instance();
    auto add = [&roots](std::string root) {
        if (root.empty())
            return;
        // The slash is added before the comparison, so "data" and "data/" count as one root. The
        // writable folder comes first.
        if (root.back() != '/')
            root += '/';
        if (std::find(roots.begin(), roots.end(), root) == roots.end())
            roots.push_back(root);
    };
    add(files->GetWritablePath());
    for (const ZSearchPath& root : files->GetSearchPaths())
        add(root.path);
    return roots;
}

bool ZFileDialog::Matches(const std::string& name) const
{
    if (mRequest.mFilters.empty())
        return true;
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return false;
    // The part after the last dot is compared without regard to case: "Town.TXT" matches the
    // filter "txt", and "a.tar.gz" is compared as "gz".
    const std::string extension = Lower(name.substr(dot + 1));
    for (const auto& filter : mRequest.mFilters)
    {
        if (Lower(filter.second) == extension)
            return true;
    }
    return false;
}

bool ZFileDialog::ExistsAsFolder(const std::string& path) const
{
    // An empty path is the top level, which counts as existing without asking any root.
    if (path.empty())
        return true;
    for (const std::string& root : Roots())
    {
        if (gPlatform && gPlatform->IsDirectory(root + path))
            return true;
    }
    return false;
}

bool ZFileDialog::ExistsAsFile(const std::string& path) const
{
    if (path.empty() || path.back() == '/')
        return false;
    for (const std::string& root : Roots())
    {
        // With an error code, a failed lookup counts as no file in that root instead of throwing.
        std::error_code error;
        if (std::filesystem::is_regular_file(root + path, error))
            return true;
    }
    return false;
}

void ZFileDialog::OpenFolder(const std::string& folder)
{
    mFolder = folder;
    if (!mFolder.empty() && mFolder.back() != '/')
        mFolder += '/';
    // Sets merge the roots: a name found in several of them is listed once, and the names come out
    // sorted.
    std::set<std::string> folders;
    std::set<std::string> files;
    for (const std::string& root : Roots())
    {
        if (!gPlatform)
            break;
        gPlatform->EnumerateFiles(root + mFolder, false, [&](const ZDirectoryEntry& entry) {
            // Without a slash, find_last_of returns npos and adding 1 wraps to 0, so the whole
            // path is the name.
            const std::string name = entry.mPath.substr(entry.mPath.find_last_of('/') + 1);
            // Names starting with a dot are skipped; the ".." row is added separately below.
            if (name.empty() || name[0] == '.')
                return;
            if (entry.mIsDirectory)
                folders.insert(name + "/");
            else if (Matches(name))
                files.insert(name);
        });
    }
    mEntries.clear();
    if (!mFolder.empty())
        mEntries.push_back({ "..", true });
    for (const std::string& name : folders)
        mEntries.push_back({ name, true });
    for (const std::string& name : files)
        mEntries.push_back({ name, false });
    // The old index would point into the previous folder's entries.
    mSelected = -1;
    mFolderLabel->SetText(L"Folder: " + (mFolder.empty() ? std::wstring(L"(top)") : UTF8ToWide(mFolder)));
    Refill();
}

void ZFileDialog::Refill()
{
    // Rows go off the list here, perhaps from the handler of one of them: they are kept until the
    // next refill, so that a row never goes while its own click is being handled.
    mRetiredRows.clear();
    while (mList->GetChildsCount() > 0)
    {
        // The pointer takes hold before the detach, which may drop the tree's last reference to
        // the row.
        ptr<ZWidget> row(dynamic_cast<ZWidget*>(mList->GetChilds()[0]));
        mList->DetachChild(row.get());
        if (row)
            mRetiredRows.push_back(row);
    }
    mList->SetScrollOffset(vec2(0.0f, 0.0f));
    // A dialog 460 wide gives rows of 430; a very narrow one still gets rows of 100.
    const float width = std::max(100.0f, GetSize().x - 30.0f);
    for (size_t i = 0; i < mEntries.size(); ++i)
    {
        auto* row = new ZFileDialogRow(mList, UTF8ToWide(mEntries[i].mName), static_cast<int>(i));
        row->SetSize(vec2(width, ZTreeViewItem::kRowHeight));
        mList->AttachChild(row);
    }
}

void ZFileDialog::Select(int index)
{
    if (index < 0 || index >= static_cast<int>(mEntries.size()))
        return;
    mSelected = index;
    mList->ForEachItem([this](ZTreeViewItem* row) {
        auto* fileRow = dynamic_cast<ZFileDialogRow*>(row);
        row->SetSelected(fileRow && fileRow->GetIndex() == mSelected);
    });
    // Selecting a folder leaves the typed name alone, so browsing with the arrow keys does not
    // lose it.
    if (!mEntries[index].mIsFolder)
        mNameBox->SetTextUtf8(mEntries[index].mName);
    ScrollToSelected();
}

void ZFileDialog::ClickEntry(int index)
{
    if (index < 0 || index >= static_cast<int>(mEntries.size()))
        return;
    // A copy, because OpenFolder clears mEntries while the entry is still in use.
    const Entry entry = mEntries[index];
    if (!entry.mIsFolder)
    {
        Select(index);
        return;
    }
    if (entry.mName == "..")
    {
        // The ".." row exists only below the top, so mFolder has a final slash to cut: "maps/old/"
        // becomes "maps/old", whose directory is opened.
        std::string up = mFolder.substr(0, mFolder.size() - 1);
        OpenFolder(GetDirectory(up));
    }
    else
    {
        OpenFolder(mFolder + entry.mName);
    }
}

void ZFileDialog::ScrollToSelected()
{
    if (mSelected < 0)
        return;
    // Scrolls no further than needed; offsets are zero or negative. With rows of 20 and a list 200
    // high, row 12 starts at 240 and needs an offset of 200 - 240 - 20 = -60.
    const float top = static_cast<float>(mSelected) * ZTreeViewItem::kRowHeight;
    const float height = mList->GetSize().y;
    float offset = mList->GetScrollOffset().y;
    if (top + offset < 0.0f)
        offset = -top;
    else if (top + ZTreeViewItem::kRowHeight + offset > height)
        offset = height - top - ZTreeViewItem::kRowHeight;
    mList->SetScrollOffset(vec2(0.0f, std::min(0.0f, offset)));
}

bool ZFileDialog::OnDialogKey(int key)
{
    if (key != KEY_UP && key != KEY_DOWN)
        return false;
    if (mEntries.empty())
        return true;
    const int last = static_cast<int>(mEntries.size()) - 1;
    // With nothing selected either arrow picks the first entry. The clamp below stops at both ends
    // without wrapping.
    const int next = mSelected < 0 ? 0 : mSelected + (key == KEY_DOWN ? 1 : -1);
    Select(std::clamp(next, 0, last));
    return true;
}

// Returning false with why left unset means the dialog moved into a folder rather than refused the
// entry.
bool ZFileDialog::TryAccept(std::wstring& why)
{
    const bool save = mRequest.mMode == ZFileDialogRequest::Mode::Save;
    const std::string name = Trimmed(WideToUTF8(mNameBox->GetText()));
    if (name.empty())
    {
        // Return on a selected folder goes into it.
        if (mSelected >= 0 && mEntries[mSelected].mIsFolder)
        {
            ClickEntry(mSelected);
            return false;
        }
        why = save ? L"Type a file name" : L"Choose a file";
        return false;
    }
    // The name is checked before it is joined to mFolder, since behind a folder prefix an absolute
    // path would look relative.
    if (IsAbsolutePath(name) || name[0] == '~')
    {
        why = L"Refused: an absolute path leaves the content and writable folders";
        return false;
    }
    if (!IsContainedRelativePath(name))
    {
        why = L"Refused: \"..\" leaves the content and writable folders";
        return false;
    }
    std::string path = NormalizePath(mFolder + name);
    // ExistsAsFile rejects a trailing slash, and the base name below would come out empty with
    // one.
    if (!path.empty() && path.back() == '/')
        path.pop_back();
    // Folders are tested before an extension is added; otherwise typing "maps" when saving would
    // name a new file instead of opening the folder.
    if (ExistsAsFolder(path))
    {
        // A typed folder name goes into that folder.
        OpenFolder(path);
        // Left in place, the folder's name would be looked up again inside that folder at the next
        // accept.
        mNameBox->SetText(L"");
        return false;
    }
    if (save)
    {
        // Only the last part is searched for a dot, so "v1.2/town" still gets an extension. With
        // "txt" as the first filter, "town" becomes "town.txt", while "town.dat" is kept as typed.
        const std::string base = path.substr(path.find_last_of('/') + 1);
        if (!mRequest.mFilters.empty() && base.find('.') == std::string::npos)
            path += "." + mRequest.mFilters.front().second;
    }
    else if (!ExistsAsFile(path))
    {
        why = L"No such file: " + UTF8ToWide(path);
        return false;
    }
    mChosen = path;
    return true;
}
