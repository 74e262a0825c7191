// ZColorDialog: the colour picker. Red, green, blue and alpha each have a range bar and a number box
// (0 to 255), kept in step; two swatches show the colour it started from and the new one. A channel
// that was not touched keeps its exact value.
#pragma once

#include "widgets/ZDialogWindow.h"

#include <array>

class ZHRangeBar;
class ZTextBox;

class ZColorDialog : public ZDialogWindow
{
public:
    explicit ZColorDialog(const ZColor& color);

    const ZColor& GetOriginalColor() const { return mOriginal; }
    const ZColor& GetColor() const { return mColor; }
    // Channel 0 to 3: red, green, blue, alpha; `value` from 0 to 255.
    void SetChannel(int channel, float value);
    ZHRangeBar* GetBar(int channel) const { return mBars[channel]; }
    ZTextBox* GetNumberBox(int channel) const { return mBoxes[channel]; }
    ZWidget* GetNewSwatch() const { return mNewSwatch; }

protected:
    bool TryAccept(std::wstring& why) override;

private:
    float& Channel(int channel);
    void ShowChannel(int channel);

    ZColor mOriginal;
    ZColor mColor;
    // Parts of the window's tree, which holds them.
    std::array<ZHRangeBar*, 4> mBars{};
    std::array<ZTextBox*, 4> mBoxes{};
    ZWidget* mNewSwatch = nullptr;
    bool mShowing = false;
};
