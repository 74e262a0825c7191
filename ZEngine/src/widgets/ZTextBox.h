// ZTextBox: the single-line text field. A left press takes the keyboard focus; while focused it edits
// its wide-character text with a blinking caret and a selection (key 129 held with the arrows), erases
// with keys 8 and 144 and takes typed characters from the character events. A text too wide for the
// box is right-aligned so that its end stays in view. Owners react through the three callbacks.
#pragma once

#include "core/ZStopwatch.h"
#include "platform/ZKey.h"
#include "resources/ZTextMesh.h"
#include "widgets/ZWidget.h"

#include <functional>
#include <string>

class ZTextBox : public ZWidget
{
public:
    // Key held to extend the selection with the arrows.
    static constexpr int kSelectKey = 129;
    // Space kept between the text and the box's left or right edge.
    static constexpr float kPadding = 5.0f;

    ZTextBox();

    void Draw() override;
    void OnFocus() override;
    void OnMouseEvent(ZMouseEvent* event) override;
    void OnKeyEvent(ZKeyboardEvent* event) override;

    const std::wstring& GetText() const { return mText.GetText(); }
    // The same text keeps caret and selection; another puts the caret at its end and clears the selection.
    void SetText(const std::wstring& text);
    void SetTextUtf8(const std::string& text);
    void SetEditable(bool editable) { mEditable = editable; }
    bool IsEditable() const { return mEditable; }
    int GetCaret() const { return mCaret; }
    void SetCaret(int caret);
    // -1 without a selection.
    int GetSelectionAnchor() const { return mSelectionAnchor; }
    int GetSelectionLength() const { return mSelectionLength; }
    // The text's top-left corner in the box, before the shift that keeps the caret in view.
    vec2 GetTextOrigin();
    ZTextMesh& GetTextMesh() { return mText; }

    std::function<void(ZTextBox*)> mOnTextInput;
    std::function<void(ZTextBox*, ZKey)> mOnKeyUp;
    std::function<void(ZTextBox*, ZMouseEvent*)> mOnMouseEvent;

private:
    vec2 TextSize();
    float WidthOf(size_t count);
    void EraseSelection();
    void MoveCaret(int step);

    int32_t mSelectionAnchor = -1;
    // Refreshed by Draw.
    int32_t mSelectionLength = 0;
    // 0 to the text's length.
    int32_t mCaret = 0;
    ZStopwatch mBlink;
    ZTextMesh mText;
    bool mEditable = true;
};
