/*
 * A focused text box holding "abc" is set up for each test, which then sends keys, characters or
 * pointer events and checks the text, caret and selection. Key presses move and erase, whereas
 * text goes in through separate character events. The selection runs between an anchor and the
 * caret, with an anchor of -1 meaning none. The last two tests draw the box and read pixels back,
 * working out where to look from the box's position, its text origin and the font's measurements.
 */
#include "platform/ZKey.h"
#include "platform/ZMouseEvent.h"
#include "resources/ZFont.h"
#include "support/MathPrinters.h"
#include "support/UITest.h"
#include "widgets/ZTextBox.h"
#include "widgets/ZUIManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
class TextBox : public ztest::UITest
{
protected:
    void SetUp() override
    {
        ztest::UITest::SetUp();
        box = new ZTextBox();
        box->SetPosition(vec3(10, 10, 0));
        box->SetSize(vec2(200, 25));
        // Setting a new text puts the caret at its end, so each test starts with the caret at 3
        // and no selection.
        box->SetText(L"abc");
        ui.AddWidget(box.get());
        // Keys go to the focused widget only; without this the key tests would never reach the
        // box.
        ui.SetFocus(box.get());
    }

    // Presses the given keys while the selection key is down and lets it go afterwards, so a plain
    // Press that follows counts as unshifted.
    static void HoldingShift(const std::vector<int>& keys)
    {
        HoldKey(ZTextBox::kSelectKey, true);
        for (int key : keys)
            Press(key);
        HoldKey(ZTextBox::kSelectKey, false);
    }

    ZUIManager& ui = *ZUIManager::Instance();
    ptr<ZTextBox> box;
};

// Pixels hold red in the top byte. Dark text falls below half there, while white and the
// half-strength red of a selection stay at full red and do not count as ink.
bool IsInk(uint32_t pixel)
{
    return (pixel >> 24) < 0x80;
}
} // namespace

TEST_F(TextBox, EraseKeysRemoveAroundTheCaret)
{
    const struct
    {
        int caret;
        int key;
        const wchar_t* text;
        int caretAfter;
    } cases[] = {
        { 3, KEY_BACKSPACE, L"ab", 2 },
        { 0, KEY_BACKSPACE, L"abc", 0 },
        { 1, KEY_DELETE, L"ac", 1 },
        { 3, KEY_DELETE, L"abc", 3 },
    };
    for (const auto& c : cases)
    {
        // An unchanged text would leave the caret and selection as they were. Going through the
        // empty text makes "abc" new in each round.
        box->SetText(L"");
        box->SetText(L"abc");
        box->SetCaret(c.caret);
        EXPECT_TRUE(Press(c.key)) << "every key reaching an editable box is kept from the scene";
        EXPECT_EQ(box->GetText(), c.text) << c.caret << " " << c.key;
        EXPECT_EQ(box->GetCaret(), c.caretAfter) << c.caret << " " << c.key;
    }
    box->SetText(L"");
    // The key is consumed even with nothing to erase, so an empty focused box still shields the
    // scene from it.
    EXPECT_TRUE(Press(KEY_BACKSPACE));
    EXPECT_TRUE(Press('x')) << "other keys change nothing";
    EXPECT_EQ(box->GetText(), L"");
}

TEST_F(TextBox, ShiftWithTheArrowsSelectsAndErasingTakesTheSelection)
{
    box->SetCaret(1);
    // The anchor is fixed where the first shifted arrow starts, at 1, and only the caret moves on
    // to 3.
    HoldingShift({ KEY_RIGHT, KEY_RIGHT });
    EXPECT_EQ(box->GetSelectionAnchor(), 1);
    EXPECT_EQ(box->GetCaret(), 3);
    HoldingShift({ KEY_RIGHT });
    EXPECT_EQ(box->GetSelectionAnchor(), 1) << "at the end with the key held the selection stays";
    HoldingShift({ KEY_LEFT });
    EXPECT_EQ(box->GetCaret(), 2);
    HoldingShift({ KEY_LEFT });
    EXPECT_EQ(box->GetCaret(), 1);
    EXPECT_EQ(box->GetSelectionAnchor(), -1) << "back at the anchor: no selection";

    HoldingShift({ KEY_RIGHT, KEY_RIGHT });
    // With a selection, backspace removes the whole range, here "bc" between 1 and 3, and puts the
    // caret at its start.
    Press(KEY_BACKSPACE);
    EXPECT_EQ(box->GetText(), L"a");
    EXPECT_EQ(box->GetCaret(), 1);
    EXPECT_EQ(box->GetSelectionAnchor(), -1);

    // An arrow without the key drops the selection, also at the end of the text.
    box->SetText(L"abc");
    box->SetCaret(1);
    HoldingShift({ KEY_RIGHT, KEY_RIGHT });
    Press(KEY_RIGHT);
    EXPECT_EQ(box->GetSelectionAnchor(), -1);
    EXPECT_EQ(box->GetCaret(), 3);
    // This selects backwards, from anchor 3 to caret 2. Erasing has to work in either direction.
    HoldingShift({ KEY_LEFT });
    Press(KEY_DELETE);
    EXPECT_EQ(box->GetText(), L"ab") << "the selection of c erased forward";
}

TEST_F(TextBox, TypedCharactersGoInAtTheCaretAndKeepTheSelection)
{
    int inputs = 0;
    box->mOnTextInput = [&](ZTextBox* sender) {
        EXPECT_EQ(sender, box.get());
        ++inputs;
    };
    box->SetCaret(0);
    Type(L'x');
    EXPECT_EQ(box->GetText(), L"xabc");
    box->SetCaret(2);
    HoldingShift({ KEY_RIGHT });
    // The selection covers b, from 2 to 3. The character goes in at the caret, after b, so the
    // caret moves to 4 while the anchor stays at 2.
    Type(L'y');
    EXPECT_EQ(box->GetText(), L"xabyc");
    EXPECT_EQ(box->GetCaret(), 4);
    EXPECT_EQ(box->GetSelectionAnchor(), 2) << "typing neither replaces nor clears a selection";
    // Control characters (C0, DEL, C1) and surrogate halves take no place; letters of every script do,
    // whatever the program's locale.
    for (wchar_t control : { L'\n', L'\x7F', L'\x85', wchar_t(0xD800) })
        Type(control);
    EXPECT_EQ(box->GetText(), L"xabyc") << "not printable";
    EXPECT_EQ(inputs, 6) << "called for every character event";
    // The caret is at the end now, so the four letters are appended in order and the count goes to
    // 10.
    box->SetCaret(5);
    for (wchar_t letter : { L'\u00E9', L'\u0416', L'\u00A0', wchar_t(0x1F600) })
        Type(letter);
    EXPECT_EQ(box->GetText(), L"xabyc\u00E9\u0416\u00A0" + std::wstring(1, wchar_t(0x1F600)));
    EXPECT_EQ(inputs, 10);
    Press(KEY_BACKSPACE);
    EXPECT_EQ(inputs, 10) << "erasing is no text input";

    std::vector<ZKey> released;
    box->mOnKeyUp = [&](ZTextBox*, ZKey key) { released.push_back(key); };
    // Key releases have a callback of their own, which receives the key and is not counted as text
    // input.
    Key(ZKeyboardEventType::KeyUp, KEY_RETURN);
    EXPECT_EQ(released, std::vector<ZKey>{ KEY_RETURN });
}

TEST_F(TextBox, SetTextMovesTheCaretOnlyForANewText)
{
    box->SetCaret(1);
    HoldingShift({ KEY_RIGHT });
    // The text is the same as before, so the caret at 2 and the anchor at 1 both survive.
    box->SetText(L"abc");
    EXPECT_EQ(box->GetCaret(), 2);
    EXPECT_EQ(box->GetSelectionAnchor(), 1);
    // The three bytes decode to two characters, and the caret at 2 counts characters, not bytes.
    box->SetTextUtf8("d\xC3\xA9");
    EXPECT_EQ(box->GetText(), L"d\u00E9");
    EXPECT_EQ(box->GetCaret(), 2);
    EXPECT_EQ(box->GetSelectionAnchor(), -1);
}

TEST_F(TextBox, ReadOnlyBoxReportsMiceAndIgnoresKeys)
{
    int mice = 0;
    box->mOnMouseEvent = [&](ZTextBox*, ZMouseEvent*) { ++mice; };
    box->SetEditable(false);
    // A read-only box lets keys and characters pass unhandled even while it holds the focus.
    EXPECT_FALSE(Press(KEY_BACKSPACE));
    EXPECT_FALSE(Type(L'z'));
    EXPECT_EQ(box->GetText(), L"abc");
    Move(50, 20);
    Click(50, 20);
    // One move, one press and one release each reach the mouse callback.
    EXPECT_EQ(mice, 3);
    EXPECT_EQ(box->GetCaret(), 3);
}

TEST_F(TextBox, APressPlacesTheCaretAtTheCharacterOnceFocused)
{
    // Dropping the focus makes the next press the one that gives it. Placing the caret by position
    // starts with the press after that.
    ui.SetFocus(nullptr);
    box->SetCaret(0);
    Move(16, 20);
    Click(16, 20);
    EXPECT_EQ(ui.GetFocus(), box.get());
    EXPECT_EQ(box->GetCaret(), 3) << "the first press leaves the caret at the end";

    ZFont* font = box->GetTextMesh().GetFont();
    ASSERT_NE(font, nullptr);
    const float a = font->MeasureText(L"a", vec2(0, 0)).mSize.x;
    ASSERT_GT(a, 2.0f);
    // The text origin is relative to the box, so the box's x of 10 is added: 10 + 5 = 15.
    const float textX = 10 + box->GetTextOrigin().x;
    EXPECT_FLOAT_EQ(textX, 15);
    Click(textX - 2, 20);
    EXPECT_EQ(box->GetCaret(), 0);
    // This point is 2 pixels into the second character, so the caret goes in front of b.
    Click(textX + a + 2, 20);
    EXPECT_EQ(box->GetCaret(), 1) << "before the character under the pointer";
    HoldingShift({ KEY_RIGHT });
    // The box reaches to x 210, so 200 is still inside it but beyond the text, which puts the
    // caret at the end.
    Click(200, 20);
    EXPECT_EQ(box->GetCaret(), 3);
    EXPECT_EQ(box->GetSelectionAnchor(), -1) << "a press clears the selection";
}

TEST_F(TextBox, LongTextIsRightAlignedAndASelectionIsDrawn)
{
    box->SetText(L"a   b");
    // Three shifted steps from 1 cover just the spaces, so no letter disturbs the colour read from
    // the selection.
    box->SetCaret(1);
    HoldingShift({ KEY_RIGHT, KEY_RIGHT, KEY_RIGHT });
    DrawUI();
    // The three spaces selected: red at half strength over the white box, no ink.
    ZFont* font = box->GetTextMesh().GetFont();
    const vec2 origin = box->GetTextOrigin();
    const float from = 10 + origin.x + font->MeasureText(L"a", vec2(0, 0)).mSize.x;
    const float width = font->MeasureText(L"   ", vec2(0, 0)).mSize.x;
    ASSERT_GT(width, 4.0f);
    const int mid = static_cast<int>(from + width / 2);
    const int y = static_cast<int>(10 + origin.y + 4);
    EXPECT_EQ(box->GetSelectionLength(), 3);
    const uint32_t selected = Pixel(mid, y);
    EXPECT_EQ(selected >> 24, 0xFFu) << std::hex << selected;
    // Half-strength red over white leaves red full and brings green and blue to about half, with a
    // tolerance of 3 for blending and rounding.
    EXPECT_NEAR(static_cast<int>((selected >> 16) & 0xFF), 0x80, 3) << std::hex << selected;
    EXPECT_NEAR(static_cast<int>((selected >> 8) & 0xFF), 0x80, 3) << std::hex << selected;
    EXPECT_EQ(Pixel(static_cast<int>(from + width + 6), y), 0xFFFFFFFFu) << "beyond the selection, before b";
    int ink = 0;
    for (int x = 15; x < static_cast<int>(from); ++x)
        for (int yy = 12; yy < 33; ++yy)
            ink += IsInk(Pixel(x, yy)) ? 1 : 0;
    EXPECT_GT(ink, 0) << "the a is drawn";

    // Wider than the box less 5: the end stays 5 pixels inside the right edge.
    box->SetSize(vec2(60, 25));
    box->SetText(L"a long text that overflows");
    ui.SetFocus(nullptr);
    const float textW = box->GetTextMesh().GetBounds().mSize.x;
    ASSERT_GT(textW, 60.0f);
    // The origin goes negative by the amount the text overflows, which hides the beginning and
    // keeps the end in view.
    EXPECT_FLOAT_EQ(box->GetTextOrigin().x, 60 - 5 - textW);
    DrawUI();
    // The box spans x 10 to 70. The first band, 56 to 64, lies just inside the padding. The
    // second, 66 to 68, lies in the padding and stops before the outline column at 69.
    int right = 0, left = 0;
    for (int yy = 12; yy < 33; ++yy)
    {
        for (int x = 10 + 60 - 14; x < 10 + 60 - 5; ++x)
            right += IsInk(Pixel(x, yy)) ? 1 : 0;
        for (int x = 10 + 60 - 4; x < 10 + 60 - 1; ++x)
            left += IsInk(Pixel(x, yy)) ? 1 : 0;
    }
    EXPECT_GT(right, 0) << "the last letters just inside the padding";
    EXPECT_EQ(left, 0) << "nothing in the padding";
}

TEST_F(TextBox, TheInnerFrameShowsFocusAndHover)
{
    // The frame's left line lands on the outline's column: red over grey while focused, blue over grey
    // while only hovered, the plain grey outline otherwise.
    const auto channels = [](uint32_t p) { return std::vector<int>{ int(p >> 24), int((p >> 16) & 0xFF), int((p >> 8) & 0xFF) }; };
    DrawUI();
    std::vector<int> c = channels(Pixel(10, 22));
    EXPECT_GT(c[0], c[1] + 10) << "focused";
    ui.SetFocus(nullptr);
    DrawUI();
    c = channels(Pixel(10, 22));
    // A grey has equal channels, so red and blue may differ only by rounding.
    EXPECT_NEAR(c[0], c[2], 2) << "neither focused nor hovered";
    Move(100, 20);
    DrawUI();
    c = channels(Pixel(10, 22));
    EXPECT_GT(c[2], c[0] + 5) << "hovered";
}
