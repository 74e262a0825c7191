// ZTextMesh: a text, a font, a colour and an alignment kept together with the mesh laid out from
// them at the origin. The mesh is rebuilt on every change of font, text or alignment; a colour change
// only rewrites the vertex colours. Drawing is the caller's: bind the font's atlas texture on unit 0.
#pragma once

#include "math/ZRectF.h"
#include "math/vec4.h"
#include "render/ZMesh.h"

#include <string>

class ZFont;

class ZTextMesh
{
public:
    ZTextMesh() = default;

    // Rebuilds, also for the same font.
    void SetFont(ZFont* font);
    void SetText(const std::wstring& text);
    // False, without a rebuild, when the text is unchanged.
    bool SetTextW(const wchar_t* text);
    void SetColor(const vec4& color);
    // 0 left, 2 centre, anything else right.
    void SetAlignment(int alignment);

    ZFont* GetFont() const { return mFont; }
    const std::wstring& GetText() const { return mText; }
    ZMesh& GetMesh() { return mMesh; }
    const ZMesh& GetMesh() const { return mMesh; }
    const ZRectF& GetBounds() const { return mBounds; }
    const vec4& GetColor() const { return mColor; }
    int GetAlignment() const { return mAlignment; }

private:
    void Rebuild();

    ZFont* mFont = nullptr;
    std::wstring mText;
    ZMesh mMesh;
    ZRectF mBounds;
    vec4 mColor{0.0f, 0.0f, 0.0f, 1.0f};
    int mAlignment = 0;
};
