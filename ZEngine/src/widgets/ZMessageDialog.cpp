#include "widgets/ZMessageDialog.h"

#include "widgets/ZButton.h"
#include "widgets/ZLabel.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kMinWidth = 300.0f;
constexpr float kMaxWidth = 900.0f;
constexpr float kLineHeight = 18.0f;
// The title bar, the message line, the buttons and the space above and below the text.
constexpr float kFrameHeight = 100.0f;
// The labels' inset and the window's frame around them.
constexpr float kTextSpace = 40.0f;
constexpr int kMaxLines = 30;
} // namespace

ZMessageDialog::ZMessageDialog(const std::wstring& title, const std::wstring& text, bool confirmation)
    : ZDialogWindow(title, vec2(kMinWidth, kFrameHeight))
{
    SetName("messageDialog");
    float widest = 0.0f;
    size_t begin = 0;
    while (static_cast<int>(mLines.size()) < kMaxLines)
    {
        const size_t end = text.find(L'\n', begin);
        ZLabel* line = new ZLabel(text.substr(begin, end == std::wstring::npos ? std::wstring::npos : end - begin));
        line->SetName("line");
        line->SetPosition(vec3(4.0f, 8.0f + kLineHeight * static_cast<float>(mLines.size()), 0.0f));
        mBody->AttachChild(line);
        mLines.push_back(line);
        widest = std::max(widest, line->GetSize().x);
        if (end == std::wstring::npos)
            break;
        begin = end + 1;
    }
    const float width = std::clamp(std::ceil(widest) + kTextSpace, kMinWidth, kMaxWidth);
    SetSize(vec2(width, kFrameHeight + kLineHeight * static_cast<float>(mLines.size())));
    mCancelButton->SetVisible(confirmation);
}

std::vector<std::wstring> ZMessageDialog::GetLines() const
{
    std::vector<std::wstring> lines;
    for (const ZLabel* line : mLines)
        lines.push_back(line->GetText());
    return lines;
}
