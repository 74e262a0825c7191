// ZBitmapFont: a font drawn from one pre-rendered texture page, described by a text file: line 1 names
// the page (after the first word), line 2 is a header whose last word gives the size ("48px"), then one
// tab-separated record of 17 fields per glyph and an optional "kerning pairs:" section. Measures and
// draws wide text with the size scaled against the font's own, y up, lines going down from y = 0.
#pragma once

#include "core/ptr.h"
#include "math/ZRectF.h"
#include "math/vec2.h"
#include "math/vec4.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class ZTexture;

struct ZBitmapGlyph
{
    int32_t mCode = 0;
    float mColumn2 = 0.0f;
    float mColumn3 = 0.0f;
    float mWidth = 0.0f;
    float mHeight = 0.0f;
    float mColumn6 = 0.0f;
    float mOffsetY = 0.0f;
    float mSpaceAdvance = 0.0f;
    float mLineHeight = 0.0f;
    float mU0 = 0.0f;
    float mV0 = 0.0f;
    float mColumn10 = 0.0f;
    float mColumn11 = 0.0f;
    float mU1 = 0.0f;
    float mV1 = 0.0f;
    float mColumn16 = 0.0f;
    float mColumn17 = 0.0f;
    // (second code, amount in font units), in file order.
    std::vector<std::pair<int32_t, float>> mKerning;
};

class ZBitmapFont
{
public:
    ZBitmapFont();
    ~ZBitmapFont();
    ZBitmapFont(const ZBitmapFont&) = delete;
    ZBitmapFont& operator=(const ZBitmapFont&) = delete;

    // False when the file cannot be opened; a file that opens always loads, whatever it holds.
    bool Load(const std::string& path);
    // Parses the description text alone; requests no texture.
    void Parse(std::string text);

    ZRectF MeasureText(const std::wstring& text, const vec2& position, float size, float spacing,
                       float lineSpacing) const;
    // Into the renderer's batch in the current model space; the caller sets blend mode and shader.
    void DrawText(const std::wstring& text, const vec4& color, float size, float spacing, float lineSpacing) const;

    const std::vector<ZBitmapGlyph>& GetGlyphs() const { return mGlyphs; }
    const std::string& GetHeader() const { return mHeader; }
    const std::string& GetTextureName() const { return mTextureName; }
    ZTexture* GetTexture() const { return mTexture.get(); }
    // The size field of the header; a header without one reads as 0 and is used as 1.
    float GetSize() const { return mSize; }
    bool IsLoaded() const { return mLoaded; }

private:
    struct PlacedGlyph
    {
        const ZBitmapGlyph* mGlyph;
        float mLeft, mRight, mTop, mBottom;
    };
    // Runs the layout; `place` sees every glyph other than blanks and line feeds; returns the
    // width and height that measuring reports.
    template <typename F>
    vec2 Layout(const std::wstring& text, float size, float spacing, float lineSpacing, F&& place) const;
    const ZBitmapGlyph* FindGlyph(int32_t code) const;

    std::vector<ZBitmapGlyph> mGlyphs;
    ptr<ZTexture> mTexture;
    std::string mHeader;
    std::string mTextureName;
    float mSize = 0.0f;
    bool mLoaded = false;
};
