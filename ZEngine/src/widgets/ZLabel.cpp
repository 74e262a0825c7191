/*
 * Shows text through a text mesh that holds the string, font and colour. The widget's size is read
 * from the mesh's bounds, so a new text or font also asks for a matrix update.
 */
#include "widgets/ZLabel.h"

#include "resources/ZFont.h"
#include "resources/ZFontManager.h"
#include "render/ZRender.h"

ZLabel::ZLabel()
{
    mTextMesh.SetFont(ZFontManager::Instance().GetDefaultFont());
    mTextMesh.SetColor(vec4(0.0f, 0.0f, 0.0f, 1.0f));
    mColor = ZColor(0.0f, 0.0f, 0.0f, 1.0f);
    mDisplayedColor = mColor;
    mBorderColor = ZColor(0.0f, 0.0f, 0.0f, 0.0f);
    mClipChildren = false;
}

ZLabel::ZLabel(const std::wstring& text) : ZLabel()
{
    SetText(text);
}

vec2 ZLabel::GetSize()
{
    // The measured size is stored as well, so code that reads mSizeInPoints sees the size of the
    // last call.
    mSizeInPoints = mTextMesh.GetBounds().mSize;
    return mSizeInPoints;
}

void ZLabel::SetText(const std::wstring& text)
{
    if (mTextMesh.SetTextW(text.c_str()))
        ShouldUpdateMatrix();
}

void ZLabel::SetFont(ZFont* font)
{
    mTextMesh.SetFont(font);
    ShouldUpdateMatrix();
}

void ZLabel::SetTextColor(const ZColor& color)
{
    mTextMesh.SetColor(vec4(color.r, color.g, color.b, color.a));
}

void ZLabel::Draw()
{
    ZFont* font = mTextMesh.GetFont();
    if (!font)
        return;
    ZTexture* atlas = font->GetAtlasTexture();
    if (!atlas)
        return;
    // A distance field atlas holds distances instead of plain glyph coverage, so it needs its own
    // shader.
    gRender.SetShader(font->IsDistanceField() ? gRender.mShaderSdf : gRender.mMaterialFont);
    gRender.BindTexture(atlas, 0);
    mTextMesh.GetMesh().Draw();
}
