// ZSwitcher: image buttons in one row, as a radio group: a click colours the clicked button orange and
// the others transparent. The row is a table rebuilt from the button list.
#pragma once

#include "widgets/ZWidget.h"

#include <memory>
#include <vector>

class ZImageButton;
class ZTable;

class ZSwitcher : public ZWidget
{
public:
    ZSwitcher();
    ~ZSwitcher() override;

    void AddButton(ZImageButton* button);
    // Replaces the row table with one of a column per button, keeping the buttons.
    void Rebuild();
    void SetAutoRebuild(bool autoRebuild) { mAutoRebuild = autoRebuild; }
    const std::vector<ptr<ZImageButton>>& GetButtons() const { return mButtons; }
    ZTable* GetTable() const { return mTable; }

private:
    std::vector<ptr<ZImageButton>> mButtons;
    // The only child, made by Rebuild.
    ZTable* mTable = nullptr;
    bool mAutoRebuild = true;
    // What the buttons' click listeners reach the switcher through; cleared when it goes, so a button
    // kept alive elsewhere clicks harmlessly.
    std::shared_ptr<ZSwitcher*> mSelf = std::make_shared<ZSwitcher*>(this);
};
