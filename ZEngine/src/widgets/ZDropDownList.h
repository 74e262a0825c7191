// ZDropDownList: a read-only text box showing one of a list of texts, and a "..." button; a release on
// the box or a click on the button opens a context menu of the texts under the list, and a pick shows
// it and tells mOnItemSelected.
#pragma once

#include "widgets/ZTable.h"

#include <functional>
#include <string>
#include <vector>

class ZTextBox;

class ZDropDownList : public ZTable
{
public:
    ZDropDownList();

    // Shows the first item, or nothing for an empty list.
    void SetItems(const std::vector<std::wstring>& items);
    const std::vector<std::wstring>& GetItems() const { return mItems; }
    const std::wstring& GetText() const;
    // Opens the item menu; the items are read anew at each opening.
    void ShowContext();
    ZTextBox* GetTextBox() const { return mTextBox; }

    std::function<void(ZDropDownList*)> mOnItemSelected;

private:
    // Held by its cell.
    ZTextBox* mTextBox = nullptr;
    std::vector<std::wstring> mItems;
};
