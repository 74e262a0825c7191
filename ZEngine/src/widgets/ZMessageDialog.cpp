#include "widgets/ZMessageDialog.h"

#include "widgets/ZButton.h"
#include "widgets/ZLabel.h"
#include "widgets/ZScrollBar.h"
#include "widgets/ZScrollBox.h"
#include "widgets/ZTableCell.h"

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
constexpr float kScrollBarWidth = 12.0f;
// Lines past this many, or past what the window's height holds, scroll.
constexpr int kMaxLines = 30;

float Measure(ZLabel& probe, const std::wstring& text)
{
    probe.SetText(text);
    return probe.GetSize().x;
}

// The longest start of `text` (one character at least) that fits the width.
size_t FittingLength(ZLabel& probe, const std::wstring& text, float width)
{
    size_t low = 1;
    size_t high = text.size();
    while (low < high)
    {
        const size_t middle = (low + high + 1) / 2;
        if (Measure(probe, text.substr(0, middle)) <= width)
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

// One line of the text broken where it is too wide: after the last space that fits, or inside a
// word too long for a line of its own.
void Wrap(ZLabel& probe, std::wstring rest, float width, std::vector<std::wstring>& lines)
{
    while (Measure(probe, rest) > width)
    {
        const size_t fits = FittingLength(probe, rest, width);
        const size_t space = rest.find_last_of(L' ', fits);
        const size_t cut = space != std::wstring::npos && space > 0 && space <= fits ? space : fits;
        lines.push_back(rest.substr(0, cut));
        const size_t next = rest.find_first_not_of(L' ', cut);
        rest = next == std::wstring::npos ? std::wstring() : rest.substr(next);
        if (rest.empty())
            return;
    }
    lines.push_back(rest);
}
} // namespace

ZMessageDialog::ZMessageDialog(const std::wstring& title, const std::wstring& text, bool confirmation)
    : ZDialogWindow(title, vec2(kMinWidth, kFrameHeight))
{
    SetName("messageDialog");
    // The widest a line may be: the text of the widest box the window holds, less room for the bar.
    const vec2 window = GetWindowSize();
    const float widestBox = window.x > 0.0f ? std::min(kMaxWidth, window.x) : kMaxWidth;
    const float wrapWidth = std::max(kLineHeight, widestBox - kTextSpace - kScrollBarWidth);
    const int maxLines =
        window.y > 0.0f ? std::clamp(static_cast<int>((window.y - kFrameHeight) / kLineHeight), 1, kMaxLines) : kMaxLines;
    std::vector<std::wstring> lines;
    {
        ptr<ZLabel> probe(new ZLabel(L""));
        size_t begin = 0;
        while (true)
        {
            const size_t end = text.find(L'\n', begin);
            Wrap(*probe, text.substr(begin, end == std::wstring::npos ? std::wstring::npos : end - begin), wrapWidth,
                 lines);
            if (end == std::wstring::npos)
                break;
            begin = end + 1;
        }
    }

    const bool scrolls = static_cast<int>(lines.size()) > maxLines;
    ZWidget* holder = mBody;
    if (scrolls)
    {
        ZScrollBox* scroll = new ZScrollBox();
        scroll->SetName("scroll");
        scroll->HideHScrollBar();
        scroll->SetVScrollBarWidth(kScrollBarWidth);
        mBody->AttachChild(scroll);
        holder = new ZWidget("text");
        holder->SetColor(ZColor(0.0f, 0.0f, 0.0f, 0.0f));
        holder->SetBorderColor(ZColor(0.0f, 0.0f, 0.0f, 0.0f));
        holder->SetSize(vec2(wrapWidth + 8.0f, 16.0f + kLineHeight * static_cast<float>(lines.size())));
        scroll->GetContent()->SetClipChildren(true);
        scroll->GetContent()->AttachChild(holder);
        mScroll = scroll;
    }
    float widest = 0.0f;
    for (const std::wstring& text : lines)
    {
        ZLabel* line = new ZLabel(text);
        line->SetName("line");
        line->SetPosition(vec3(4.0f, 8.0f + kLineHeight * static_cast<float>(mLines.size()), 0.0f));
        holder->AttachChild(line);
        mLines.push_back(line);
        widest = std::max(widest, line->GetSize().x);
    }
    const float bar = scrolls ? kScrollBarWidth : 0.0f;
    const float width = std::clamp(std::ceil(widest) + kTextSpace + bar, kMinWidth, std::max(kMinWidth, widestBox));
    const int shown = std::min(static_cast<int>(mLines.size()), maxLines);
    SetSize(vec2(width, kFrameHeight + kLineHeight * static_cast<float>(shown)));
    mCancelButton->SetVisible(confirmation);
}

std::vector<std::wstring> ZMessageDialog::GetLines() const
{
    std::vector<std::wstring> lines;
    for (const ZLabel* line : mLines)
        lines.push_back(line->GetText());
    return lines;
}
