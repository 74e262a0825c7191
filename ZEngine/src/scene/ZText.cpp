/*
 * Measures and draws a string with a bitmap font that it looks up in the font cache. SetText keeps
 * the UTF-8 string and a wide copy side by side; measuring and drawing read the wide one. The
 * setters for text, font, size and kerning ask for a matrix update, since each of them can change
 * the measured size. GetSize measures anew on every call and stores the result in the node.
 */
#include "scene/ZText.h"

#include "core/RegisterType.h"
#include "core/StringConversions.h"
#include "render/ZRender.h"
#include "scene/ZBitmapFont.h"
#include "scene/ZBitmapFontCache.h"

namespace
{
const bool sTextRegistered = [] {
    RegisterType<ZText>("ZText", &ZText::Reflect);
    return true;
}();

const char* const kDefaultFont = "TavikBigFont";
} // namespace

ZText::ZText() : mFont(ZBitmapFontCache::GetFont(kDefaultFont))
{
    mColor = ZColor(0.0f, 0.0f, 0.0f, 1.0f);
}

ZText::ZText(const std::string& name) : ZText()
{
    SetName(name);
}

ZMetaData* ZText::GetMetaData() const
{
    return ::GetMetaData<ZText>();
}

void ZText::Reflect(ZMetaData& meta)
{
    meta.AddBase<ZNode2D, ZText>()
        .AddConstructor<ZText>()
        .AddField("mText", &ZText::mText)
        .AddField("mTextSize", &ZText::mTextSize)
        .AddField("mKerning", &ZText::mKerning)
        .AddField("mLineOffset", &ZText::mLineOffset)
        .AddProperty("Text", &ZText::GetText, &ZText::SetText)
        .AddProperty("FontSize", &ZText::GetFontSize, &ZText::SetFontSize)
        .AddProperty("Kerning", &ZText::GetKerning, &ZText::SetKerning)
        .AddMethod("AfterDeserialize", &ZText::AfterDeserialize, { "AfterDeserialize" });
}

void ZText::SetText(const std::string& text)
{
    // Writing mText directly leaves mWideText behind, and the node would go on drawing the old
    // string.
    mText = text;
    mWideText = UTF8ToWide(mText);
    ShouldUpdateMatrix();
}

void ZText::SetFont(const std::string& name)
{
    mFont = ZBitmapFontCache::GetFont(name);
    ShouldUpdateMatrix();
}

void ZText::SetFontSize(float size)
{
    mTextSize = size;
    ShouldUpdateMatrix();
}

void ZText::SetKerning(float kerning)
{
    mKerning = kerning;
    ShouldUpdateMatrix();
}

vec2 ZText::GetSize()
{
    vec2 size(0.0f, 0.0f);
    // Without a font the size stays 0 x 0, and that is stored too.
    if (mFont)
        size = mFont->MeasureText(mWideText, vec2(0.0f, 0.0f), mTextSize, mKerning, mLineOffset).mSize;
    SetSize(size);
    return ZNode2D::GetSize();
}

void ZText::AfterDeserialize()
{
    ZNode2D::AfterDeserialize();
    // Reflection can fill the mText field without calling SetText, so the wide copy is derived
    // here. The argument refers to mText itself, which makes the assignment inside SetText a
    // harmless self-assignment.
    SetText(mText);
}

void ZText::Draw()
{
    // Kept by hand and put back at the end, so that what is drawn next does not inherit this
    // node's matrix.
    const mat4x4 saved = gRender.GetMatrix(ZMatrixType::Model);
    gRender.SetBlendMode(mBlendMode);
    gRender.SetMatrix(ZMatrixType::Model, mWorldMatrix);
    gRender.SetShader(gRender.mMaterialTextured);
    if (mFont)
    {
        const ZColor& color = GetDisplayedColor();
        mFont->DrawText(mWideText, vec4(color.r, color.g, color.b, GetDisplayedOpacity()), mTextSize, mKerning,
                        mLineOffset);
    }
    gRender.SetMatrix(ZMatrixType::Model, saved);
}
