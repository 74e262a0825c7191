/*
 * Shows text through a text mesh that is laid out again whenever the string, font, size or
 * alignment changes. Changes to font and alignment run through RebuildText, and each new layout
 * ends in TakeBoundsSize, which copies the mesh's bounds into the node's size. A non-empty
 * localisation id takes over the string: ApplyLocalization fetches it when the id is set and again
 * on the LocalizationChanged notification. Colour changes reach the mesh through OnUpdateColor
 * without a new layout.
 */
#include "scene/ZTTFText.h"

#include "core/NotificationManager.h"
#include "core/RegisterType.h"
#include "core/StringConversions.h"
#include "core/ZLocalization.h"
#include "resources/ZFont.h"
#include "resources/ZFontManager.h"
#include "render/ZRender.h"

#include <algorithm>

namespace
{
const bool sTextRegistered = [] {
    RegisterType<ZTTFText>("ZTTFText", &ZTTFText::Reflect);
    return true;
}();
} // namespace

ZTTFText::ZTTFText()
{
    mColor = ZColor(0.0f, 0.0f, 0.0f, 1.0f);
    // Gives the mesh the same black as the node, so the two agree before OnUpdateColor has run.
    mTextMesh.SetColor(vec4(0.0f, 0.0f, 0.0f, 1.0f));
    RebuildText();
    NotificationManager::Instance().Subscribe("LocalizationChanged", this, [this](Any) { ApplyLocalization(); });
}

ZTTFText::~ZTTFText()
{
    // The subscribed lambda captures this, so it must not outlive the node.
    NotificationManager::Instance().Unsubscribe("LocalizationChanged", this);
}

ZMetaData* ZTTFText::GetMetaData() const
{
    return ::GetMetaData<ZTTFText>();
}

void ZTTFText::Reflect(ZMetaData& meta)
{
    meta.AddBase<ZNode2D, ZTTFText>()
        .AddConstructor<ZTTFText>()
        .AddProperty("Text", &ZTTFText::GetString, &ZTTFText::SetString)
        .AddProperty("LocalizationId", &ZTTFText::GetLocalizationId, &ZTTFText::SetLocalizationId)
        .AddProperty("FontName", &ZTTFText::GetFontName, &ZTTFText::SetFontName)
        .AddProperty("FontSize", &ZTTFText::GetFontSize, &ZTTFText::SetFontSize)
        .AddProperty("Aligment", &ZTTFText::GetAligmentName, &ZTTFText::SetAligmentName);
}

std::string ZTTFText::GetString() const
{
    return WideToUTF8(mTextMesh.GetText());
}

void ZTTFText::SetString(const std::string& text)
{
    // While an id is set the text belongs to the localisation tables and a direct string is
    // dropped. Clearing the id keeps the current text and lets SetString work again.
    if (!mLocalizationId.empty())
        return;
    mTextMesh.SetText(UTF8ToWide(text));
    TakeBoundsSize();
}

void ZTTFText::SetFontName(const std::string& name)
{
    if (name == mFontName)
        return;
    mFontName = name;
    RebuildText();
}

void ZTTFText::SetFontSize(int size)
{
    if (size == mFontSize)
        return;
    // A size of 0 becomes 1 and 400 becomes 256.
    mFontSize = std::clamp(size, 1, 256);
    RebuildText();
}

void ZTTFText::SetLocalizationId(const std::string& id)
{
    mLocalizationId = id;
    ApplyLocalization();
}

std::string ZTTFText::GetAligmentName() const
{
    switch (mAlignment)
    {
    case 0: return "Left";
    case 1: return "Right";
    case 2: return "Center";
    default: return std::string();
    }
}

void ZTTFText::SetAligmentName(const std::string& name)
{
    // Stays -1 for an unknown name, the empty one included, and the alignment is then left as it
    // was.
    int alignment = -1;
    if (name == "Left")
        alignment = 0;
    else if (name == "Right")
        alignment = 1;
    else if (name == "Center")
        alignment = 2;
    if (alignment >= 0)
        SetAligment(alignment);
}

void ZTTFText::SetAligment(int alignment)
{
    if (alignment == mAlignment)
        return;
    mAlignment = alignment;
    RebuildText();
}

void ZTTFText::ApplyLocalization()
{
    if (mLocalizationId.empty())
        return;
    mTextMesh.SetText(UTF8ToWide(ZLocalization::Instance().GetString(mLocalizationId)));
    TakeBoundsSize();
    // The font is looked up again too, because GetLocalizedFontName may name another one for the
    // new language.
    RebuildText();
}

void ZTTFText::RebuildText()
{
    // mFontName keeps the name that was asked for, and the localised name is used just for this
    // lookup; a later language change therefore starts from the original name.
    const std::string name = ZLocalization::Instance().GetLocalizedFontName(mFontName);
    mTextMesh.SetFont(ZFontManager::Instance().GetFont(name, mFontSize));
    // Set the text anew so the glyphs are laid out with the new font.
    const std::wstring text = mTextMesh.GetText();
    // The text was copied above because this call empties the mesh's own string.
    mTextMesh.SetText(std::wstring());
    mTextMesh.SetText(text);
    mTextMesh.SetAlignment(mAlignment);
    // Comes last, when font, text and alignment are all in place, so the size matches the final
    // layout.
    TakeBoundsSize();
}

void ZTTFText::TakeBoundsSize()
{
    SetSize(mTextMesh.GetBounds().mSize);
}

void ZTTFText::OnUpdateColor()
{
    ZNode2D::OnUpdateColor();
    const ZColor& color = GetDisplayedColor();
    // Alpha comes from the displayed opacity, not from the alpha of the displayed colour.
    mTextMesh.SetColor(vec4(color.r, color.g, color.b, GetDisplayedOpacity()));
}

// Without a font nothing is drawn and no render state is touched. The flip in the model matrix
// puts a glyph point laid out at (10, 20) at (10, -20) in the node's space.
void ZTTFText::Draw()
{
    ZFont* font = mTextMesh.GetFont();
    if (!font)
        return;
    gRender.SetBlendMode(mBlendMode);
    // Layout runs y down; the node's y runs up.
    gRender.SetMatrix(ZMatrixType::Model, mWorldMatrix * mat4x4::MakeScale(1.0f, -1.0f, 1.0f));
    // A distance field atlas stores distances to the glyph's edge instead of coverage, so it needs
    // a shader of its own.
    gRender.SetShader(font->IsDistanceField() ? gRender.mShaderSdf : gRender.mMaterialFont);
    gRender.BindTexture(font->GetAtlasTexture(), 0);
    mTextMesh.GetMesh().Draw();
}
