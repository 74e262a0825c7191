// The texts of a context menu's entries in order, as a test reads them off the menu's rows.
#pragma once

#include "widgets/ZContextMenu.h"
#include "widgets/ZContextMenuItem.h"
#include "widgets/ZLabel.h"

#include <string>
#include <vector>

namespace ztest
{
inline std::vector<std::wstring> MenuLabels(ZContextMenu* menu)
{
    std::vector<std::wstring> labels;
    for (ZContextMenuItem* item : menu->GetItems())
    {
        ZLabel* label = nullptr;
        item->Enumerate([&](ZNode2D* node) {
            if (!label)
                label = dynamic_cast<ZLabel*>(node);
        });
        labels.push_back(label ? label->GetText() : L"");
    }
    return labels;
}
} // namespace ztest
