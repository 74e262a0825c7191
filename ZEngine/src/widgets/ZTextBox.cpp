// ZTextBox: text placement, caret and selection drawing, caret placement by a press, and the editing keys.
#include "widgets/ZTextBox.h"

#include "core/StringConversions.h"
#include "platform/ZKeyboard.h"
#include "platform/ZKeyboardEvent.h"
#include "platform/ZMouseEvent.h"
#include "render/ZRender.h"
#include "resources/ZFont.h"
#include "resources/ZFontManager.h"
#include "widgets/ZUIManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{
// A character that takes a place in the text: any code point but the control characters (C0, DEL and
// C1) and the halves of surrogate pairs. Typed letters of every script count, whatever locale the
// program runs in (the C locale of the standard library knows only ASCII).
bool IsPrintable(wchar_t c)
{
    // Unsigned, so that a negative wchar_t becomes a huge code and fails the upper bound instead
    // of passing as a small one.
    const uint32_t code = static_cast<uint32_t>(c);
    // For example 0xE9 passes, while 0x7F and 0x85 fall in the control range. Where wchar_t has 16
    // bits, a character beyond 0xFFFF arrives as two surrogate halves and both are refused.
    return code >= 0x20 && !(code >= 0x7F && code < 0xA0) && !(code >= 0xD800 && code < 0xE000) &&
           code <= 0x10FFFF;
}
} // namespace

ZTextBox::ZTextBox()
{
    mText.SetFont(ZFontManager::Instance().GetDefaultFont());
    mText.SetColor(vec4(0.0f, 0.0f, 0.0f, 1.0f));
    mColor = ZColor(1.0f, 1.0f, 1.0f, 1.0f);
    mDisplayedColor = mColor;
    SetSize(vec2(100.0f, 25.0f));
    SetClipChildren(true);
    mBlink.Restart();
}

void ZTextBox::SetText(const std::wstring& text)
{
    if (text == mText.GetText())
        return;
    mText.SetText(text);
    mCaret = static_cast<int32_t>(text.size());
    mSelectionAnchor = -1;
    mSelectionLength = 0;
}

void ZTextBox::SetTextUtf8(const std::string& text)
{
    SetText(UTF8ToWide(text));
}

void ZTextBox::SetCaret(int caret)
{
    // Keeps the caret a valid insert position, which the editing keys rely on. The selection
    // anchor is left as it is.
    mCaret = std::clamp(caret, 0, static_cast<int>(GetText().size()));
}

vec2 ZTextBox::TextSize()
{
    if (GetText().empty())
    {
        // An empty text still counts as one line high, so the caret stands where the first typed
        // character will be.
        ZFont* font = mText.GetFont();
        return vec2(0.0f, font ? static_cast<float>(font->GetLineHeight()) : 0.0f);
    }
    return mText.GetBounds().mSize;
}

float ZTextBox::WidthOf(size_t count)
{
    ZFont* font = mText.GetFont();
    if (!font || count == 0)
        return 0.0f;
    return font->MeasureText(GetText().substr(0, count), vec2(0.0f, 0.0f)).mSize.x;
}

vec2 ZTextBox::GetTextOrigin()
{
    const vec2 box = GetSize();
    const vec2 text = TextSize();
    // With a box 100 wide, a text of 60 starts at 5. A text of 120 starts at 100 - 5 - 120 = -25,
    // so its end lies at 95 and its beginning is clipped.
    const float x = text.x < box.x - kPadding ? kPadding : box.x - kPadding - text.x;
    return vec2(x, (box.y - text.y) * 0.5f);
}

void ZTextBox::Draw()
{
    const vec2 size = GetSize();
    gRender.FillRect(vec2(0.0f, 0.0f), size, vec4(mColor.r, mColor.g, mColor.b, mColor.a));
    const ZColor& border = GetBorderColor();
    gRender.DrawThickRect(vec2(0.0f, 0.0f), vec2(size.x - 1.0f, size.y - 1.0f),
                          vec4(border.r, border.g, border.b, border.a));
    ZUIManager* ui = ZUIManager::Instance();
    const bool focused = ui->GetFocus() == this;
    if (focused)
        gRender.DrawRect(vec2(1.0f, 1.0f), vec2(size.x - 3.0f, size.y - 3.0f), vec4(1.0f, 0.0f, 0.0f, 0.1f));
    else if (ui->GetHoveredWidget() == this)
        gRender.DrawRect(vec2(1.0f, 1.0f), vec2(size.x - 3.0f, size.y - 3.0f), vec4(0.6f, 0.6f, 1.0f, 0.3f));

    vec2 origin = GetTextOrigin();
    const vec2 textSize = TextSize();
    ZFont* font = mText.GetFont();
    if (focused)
    {
        const int length = static_cast<int>(GetText().size());
        float caretX = origin.x;
        if (mCaret >= length)
            caretX = origin.x + textSize.x;
        else if (mCaret > 0)
            caretX = origin.x + WidthOf(static_cast<size_t>(mCaret));
        // A caret left of the padding drags the text with it: with the origin at -25 and the caret
        // at -15, both move right by 20, to -5 and 5. The shift lives in this local origin and is
        // worked out anew for each drawing.
        if (caretX < kPadding)
        {
            origin.x += kPadding - caretX;
            caretX = kPadding;
        }
        if (mBlink.GetElapsed() >= 0.5f)
            mBlink.Restart();
        const float lineHeight = font ? static_cast<float>(font->GetLineHeight()) : textSize.y;
        if (mSelectionAnchor < 0)
        {
            // The stopwatch restarts at 0.5, so the sine runs over its first quarter: alpha climbs
            // from 0 towards 1, then drops back to 0.
            const float alpha = std::sin(mBlink.GetElapsed() * 3.1415925f);
            gRender.DrawThickLine(vec2(caretX, origin.y), vec2(caretX, origin.y + lineHeight),
                                  vec4(0.0f, 0.0f, 0.0f, alpha));
        }
        else
        {
            // The caret may stand on either side of the anchor: caret 2 with anchor 5, or the
            // reverse, gives first 2 and length 3.
            const int first = std::min(mCaret, mSelectionAnchor);
            mSelectionLength = std::abs(mCaret - mSelectionAnchor);
            const float x = origin.x + WidthOf(static_cast<size_t>(first));
            ZRectF selected(0.0f, 0.0f, 0.0f, lineHeight);
            if (font && mSelectionLength > 0)
                selected = font->MeasureText(GetText().substr(static_cast<size_t>(first), static_cast<size_t>(mSelectionLength)),
                                             vec2(0.0f, 0.0f));
            gRender.FillRect(vec2(x, origin.y), vec2(selected.mSize.x + 1.0f, selected.mSize.y),
                             vec4(1.0f, 0.0f, 0.0f, 0.5f));
        }
    }

    // The caret is already drawn by now, so an empty focused box still shows it.
    if (!font || GetText().empty())
        return;
    ZTexture* atlas = font->GetAtlasTexture();
    if (!atlas)
        return;
    gRender.SetShader(font->IsDistanceField() ? gRender.mShaderSdf : gRender.mMaterialFont);
    gRender.BindTexture(atlas, 0);
    // The mesh has its own origin, so the model matrix carries it to the text's place. The push
    // and pop keep that shift from later drawing.
    gRender.PushState(ZRenderState::Model);
    gRender.Translate(vec3(origin.x, origin.y, 0.0f));
    mText.GetMesh().Draw();
    gRender.PopState(ZRenderState::Model);
}

void ZTextBox::OnFocus()
{
    mCaret = static_cast<int32_t>(GetText().size());
}

void ZTextBox::OnMouseEvent(ZMouseEvent* event)
{
    // The owner's callback runs first, even for a read-only box, and can mark the event handled to
    // stop the caret placement below.
    if (mOnMouseEvent)
        mOnMouseEvent(this, event);
    if (!mEditable || event->IsHandled() || event->mType != ZMouseEventType::MouseDown ||
        event->mButton != ZMouseButton::Left)
        return;
    mSelectionAnchor = -1;
    const vec3 local = WorldToLocal(vec3(event->mPosition.x, event->mPosition.y, 0.0f));
    const float px = local.x;
    const float base = GetTextOrigin().x;
    const int length = static_cast<int>(GetText().size());
    if (length == 0 || px <= base)
        mCaret = 0;
    else if (px >= base + TextSize().x)
        mCaret = length;
    else
    {
        // Before the character under the pointer.
        int caret = 0;
        // Keeps the last character start at or left of the pointer. With base 5 and characters 10
        // wide, a press at 27 passes 16 and 26 but not 36, so the caret becomes 2. The first and
        // last edges were dealt with above.
        for (int i = 1; i < length; ++i)
        {
            if (base + WidthOf(static_cast<size_t>(i)) + 1.0f <= px)
                caret = i;
        }
        mCaret = caret;
    }
    ZUIManager::Instance()->SetFocus(this);
    event->SetHandled(true);
}

// Needs an anchor of 0 or more; with -1 the start would be out of range and the erase would throw.
// Caret 5 and anchor 2 remove three characters and leave the caret at 2.
void ZTextBox::EraseSelection()
{
    const int first = std::min(mCaret, mSelectionAnchor);
    const int count = std::abs(mCaret - mSelectionAnchor);
    std::wstring text = GetText();
    text.erase(static_cast<size_t>(first), static_cast<size_t>(count));
    // Goes to the mesh directly, as the editing keys do, because the box's own SetText would send
    // the caret to the end.
    mText.SetText(text);
    mCaret = first;
    mSelectionAnchor = -1;
    mSelectionLength = 0;
}

void ZTextBox::MoveCaret(int step)
{
    const bool extend = gKeyboard.IsKeyDown(kSelectKey);
    const int target = mCaret + step;
    // At either end of the text the caret stays put, but an arrow without the select key still
    // drops the selection.
    if (target < 0 || target > static_cast<int>(GetText().size()))
    {
        if (!extend)
            mSelectionAnchor = -1;
        return;
    }
    // Set once, before the caret moves, so further steps stretch the selection from the same
    // place: from caret 3, two steps right give anchor 3 and caret 5.
    if (extend && mSelectionAnchor < 0)
        mSelectionAnchor = mCaret;
    if (!extend)
        mSelectionAnchor = -1;
    mCaret = target;
    // Stepping back onto the anchor leaves nothing selected. Stored as no selection, it brings
    // back the blinking caret and lets the erase keys remove single characters again.
    if (mCaret == mSelectionAnchor)
        mSelectionAnchor = -1;
}

void ZTextBox::OnKeyEvent(ZKeyboardEvent* event)
{
    // A read-only box leaves the event unhandled and does not call the key-up callback either.
    if (!mEditable)
        return;
    switch (event->mType)
    {
    case ZKeyboardEventType::KeyDown:
    {
        const int key = event->GetKeyCode();
        const size_t caret = static_cast<size_t>(mCaret);
        if ((key == KEY_BACKSPACE || key == KEY_DELETE) && !GetText().empty())
        {
            if (mSelectionAnchor >= 0)
                EraseSelection();
            else if (key == KEY_BACKSPACE && mCaret > 0)
            {
                std::wstring text = GetText();
                text.erase(caret - 1, 1);
                mText.SetText(text);
                --mCaret;
            }
            else if (key == KEY_DELETE && caret < GetText().size())
            {
                std::wstring text = GetText();
                text.erase(caret, 1);
                mText.SetText(text);
            }
        }
        else if (key == KEY_RIGHT)
            MoveCaret(1);
        else if (key == KEY_LEFT)
            MoveCaret(-1);
        break;
    }
    case ZKeyboardEventType::KeyUp:
        if (mOnKeyUp)
            mOnKeyUp(this, event->mKey);
        break;
    case ZKeyboardEventType::Char:
        // Control characters such as backspace (8) or return (13) add nothing to the text, yet the
        // callback below runs for them too.
        if (IsPrintable(event->mChar))
        {
            std::wstring text = GetText();
            text.insert(static_cast<size_t>(mCaret), 1, event->mChar);
            mText.SetText(text);
            ++mCaret;
        }
        if (mOnTextInput)
            mOnTextInput(this);
        break;
    }
    // An editable box takes the event even when the key changed nothing.
    event->SetHandled(true);
}
