/*
 * Edits one colour through four range bars and four number boxes. Both kinds of control report to
 * SetChannel, which clamps and stores the value, has ShowChannel write it back to bar and box, and
 * recolours the new swatch. The mShowing flag breaks the loop that would arise when those writes
 * trigger the controls' own callbacks. Colours are held from 0 to 1 and shown from 0 to 255.
 */
#include "widgets/ZColorDialog.h"

#include "core/StringConversions.h"
#include "widgets/ZHRangeBar.h"
#include "widgets/ZLabel.h"
#include "widgets/ZTable.h"
#include "widgets/ZTextBox.h"

#include <cmath>
#include <cwchar>
#include <string>

namespace
{
constexpr float kDialogWidth = 360.0f;
constexpr float kDialogHeight = 260.0f;
const wchar_t* const kChannelNames[4] = { L"Red", L"Green", L"Blue", L"Alpha" };
const char* const kChannelIds[4] = { "red", "green", "blue", "alpha" };

float ToByte(float channel)
{
    // Clamped before scaling, with halves rounded away from zero: 0.5 gives 127.5 and so 128, and
    // 1.2 gives 255.
    return std::round(std::fmin(1.0f, std::fmax(0.0f, channel)) * 255.0f);
}

ZWidget* MakeSwatch(const char* name, const ZColor& color)
{
    ZWidget* swatch = new ZWidget(name);
    swatch->SetDockType(ZDockType::Fill);
    swatch->SetColor(color);
    return swatch;
}
} // namespace

ZColorDialog::ZColorDialog(const ZColor& color)
    : ZDialogWindow(L"Color", vec2(kDialogWidth, kDialogHeight)), mOriginal(color), mColor(color)
{
    SetName("colorDialog");
    ZTable* layout = MakeLayoutTable(5, 3);
    for (int row = 0; row < 4; ++row)
        layout->GetRow(row)->SetHeight(false, 28.0f);
    layout->GetRow(4)->SetHeight(true, 100.0f);
    layout->GetCol(0)->SetWidth(false, 60.0f);
    layout->GetCol(1)->SetWidth(true, 100.0f);
    layout->GetCol(2)->SetWidth(false, 60.0f);
    mBody->AttachChild(layout);

    for (int channel = 0; channel < 4; ++channel)
    {
        layout->GetCell(channel, 0)->SetChild(MakeLeftLabel(kChannelNames[channel]));
        ZHRangeBar* bar = new ZHRangeBar();
        bar->SetName(kChannelIds[channel]);
        bar->SetDockType(ZDockType::Fill);
        bar->SetMargins(4, 4, 6, 6);
        bar->SetColor(ZColor(0.9f, 0.9f, 0.9f, 1.0f));
        bar->mPrecision = 0;
        bar->SetMax(255.0f);
        bar->SetSliderWidth(10.0f);
        layout->GetCell(channel, 1)->SetChild(bar);
        mBars[channel] = bar;
        ZTextBox* box = new ZTextBox();
        box->SetName(std::string(kChannelIds[channel]) + "Number");
        box->SetDockType(ZDockType::Fill);
        layout->GetCell(channel, 2)->SetChild(box);
        mBoxes[channel] = box;
        // Comes after both controls are stored, since it writes to them, and before the callbacks
        // are set: mNewSwatch is still null here, and SetChannel would use it.
        ShowChannel(channel);
        // The comparison is made on the rounded value. A channel of 0.5 shows as 128, so a bar
        // that reports 128 leaves the exact 0.5 in place.
        bar->mOnValueChanged = [this, channel](ZHRangeBar* changed) {
            // Placing the thumb tells too: only a value that differs is an edit.
            if (!mShowing && changed->GetValue() != ToByte(Channel(channel)))
                SetChannel(channel, changed->GetValue());
        };
        box->mOnTextInput = [this, channel](ZTextBox* edited) {
            // Kept in a local because end points into its buffer.
            const std::wstring text = edited->GetText();
            wchar_t* end = nullptr;
            // The end pointer shows whether the entire text was a number: "12a" stops at the
            // letter and is refused. An empty text would parse as 0 with end on the terminator,
            // hence the separate test for it.
            const double value = std::wcstod(text.c_str(), &end);
            // Only a whole entry in range counts; the box keeps what is typed meanwhile.
            if (!text.empty() && end && *end == L'\0' && value >= 0.0 && value <= 255.0 && !mShowing)
                SetChannel(channel, static_cast<float>(value));
        };
    }

    ZTable* swatches = MakeLayoutTable(1, 4);
    swatches->GetRow(0)->SetHeight(true, 100.0f);
    swatches->GetCol(0)->SetWidth(false, 40.0f);
    swatches->GetCol(1)->SetWidth(true, 50.0f);
    swatches->GetCol(2)->SetWidth(false, 40.0f);
    swatches->GetCol(3)->SetWidth(true, 50.0f);
    swatches->SetMargins(0, 0, 6, 6);
    swatches->GetCell(0, 0)->SetChild(MakeLeftLabel(L"Old"));
    swatches->GetCell(0, 1)->SetChild(MakeSwatch("oldColor", mOriginal));
    swatches->GetCell(0, 2)->SetChild(MakeLeftLabel(L"New"));
    mNewSwatch = MakeSwatch("newColor", mColor);
    swatches->GetCell(0, 3)->SetChild(mNewSwatch);
    layout->GetCell(4, 1)->SetChild(swatches);
}

// Returns a reference into mColor, so SetChannel can assign through it. Any index other than 0, 1
// or 2 means alpha, so callers must check the range themselves.
float& ZColorDialog::Channel(int channel)
{
    switch (channel)
    {
    case 0:
        return mColor.r;
    case 1:
        return mColor.g;
    case 2:
        return mColor.b;
    default:
        return mColor.a;
    }
}

void ZColorDialog::SetChannel(int channel, float value)
{
    if (channel < 0 || channel > 3)
        return;
    // Back to the 0 to 1 scale: 51 is stored as 0.2 and 300 as 1. This has to precede ShowChannel,
    // which reads the stored value.
    Channel(channel) = std::fmin(255.0f, std::fmax(0.0f, value)) / 255.0f;
    ShowChannel(channel);
    mNewSwatch->SetColor(mColor);
}

void ZColorDialog::ShowChannel(int channel)
{
    // Set while the controls are written, so that callbacks fired by SetValue or SetText do not
    // come back into SetChannel.
    mShowing = true;
    const float value = ToByte(Channel(channel));
    mBars[channel]->SetValue(value);
    const std::wstring text = std::to_wstring(static_cast<int>(value));
    // A differing text that means the same number is left alone: "007" stays while the value is 7.
    // An empty box also parses as 0 but does not count as typing, so it is filled with "0".
    if (mBoxes[channel]->GetText() != text)
    {
        // The box being typed in keeps its caret where the person left it.
        const bool typing = std::wcstod(mBoxes[channel]->GetText().c_str(), nullptr) == value &&
                            !mBoxes[channel]->GetText().empty();
        if (!typing)
            mBoxes[channel]->SetText(text);
    }
    mShowing = false;
}

bool ZColorDialog::TryAccept(std::wstring&)
{
    // Every colour the controls can produce is valid, so OK is never refused and no reason is
    // written.
    return true;
}
