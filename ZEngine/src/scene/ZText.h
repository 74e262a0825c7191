// ZText: a node that shows a UTF-8 string in a bitmap font from the font cache ("TavikBigFont" unless
// told otherwise), with a text size, an extra advance after each glyph and an extra distance per line
// break. The text hangs below the node's origin; the node's size is the measured text.
#pragma once

#include "scene/ZNode2D.h"

#include <string>

class ZBitmapFont;

class ZText : public ZNode2D
{
public:
    ZText();
    explicit ZText(const std::string& name);
    ZMetaData* GetMetaData() const override;

    vec2 GetSize() override;
    void AfterDeserialize() override;
    void Draw() override;

    const std::string& GetText() const { return mText; }
    void SetText(const std::string& text);
    const std::wstring& GetWideText() const { return mWideText; }
    // Null when the cache holds no font of that name: the node then draws nothing and measures 0 x 0.
    void SetFont(const std::string& name);
    ZBitmapFont* GetFont() const { return mFont; }
    float GetFontSize() const { return mTextSize; }
    void SetFontSize(float size);
    float GetKerning() const { return mKerning; }
    void SetKerning(float kerning);

    static void Reflect(ZMetaData& meta);

    std::string mText = "text";
    std::wstring mWideText = L"text";
    float mTextSize = 10.0f;
    float mKerning = 0.0f;
    float mLineOffset = 0.0f;

private:
    ZBitmapFont* mFont = nullptr;
};
