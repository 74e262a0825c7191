/*
 * Keeps a laid-out text mesh in step with its inputs. The setters store a value and, where the
 * layout depends on it, go through Rebuild, which asks the font for the mesh and bounds.
 */
#include "resources/ZTextMesh.h"

#include "resources/ZFont.h"

void ZTextMesh::SetFont(ZFont* font)
{
    mFont = font;
    Rebuild();
}

void ZTextMesh::SetText(const std::wstring& text)
{
    SetTextW(text.c_str());
}

bool ZTextMesh::SetTextW(const wchar_t* text)
{
    // Null counts as empty text.
    const std::wstring next = text ? std::wstring(text) : std::wstring();
    if (next == mText)
        return false;
    mText = next;
    Rebuild();
    return true;
}

void ZTextMesh::SetColor(const vec4& color)
{
    if (color == mColor)
        return;
    mColor = color;
    mMesh.SetColor(mColor);
}

void ZTextMesh::SetAlignment(int alignment)
{
    if (alignment == mAlignment)
        return;
    mAlignment = alignment;
    Rebuild();
}

void ZTextMesh::Rebuild()
{
    if (!mFont)
    {
        mBounds = ZRectF(0.0f, 0.0f, 0.0f, 0.0f);
        mMesh.Clear();
        return;
    }
    mBounds = mFont->BuildTextMesh(&mMesh, mText, vec2(0.0f, 0.0f), mAlignment);
    // The colour is applied again after each layout, because SetColor skips an unchanged colour.
    mMesh.SetColor(mColor);
}
