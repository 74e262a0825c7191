/*
 * Draws a textured quad whose visible share is decided in the shader from a fill value and a
 * second, gradient texture. Both texture setters go through AdoptTexture, which moves the sprite's
 * subscription to the new texture and then refreshes size, matrix and colour; the same refresh
 * runs again whenever the texture signals its listeners. Draw relies on the size stored by that
 * refresh and on the uniforms looked up once in BindShader. It draws nothing until the shader and
 * both textures are usable.
 */
#include "scene/ZSpriteFillable.h"

#include "core/RegisterType.h"
#include "render/ZRender.h"
#include "render/ZShader.h"
#include "resources/ZTextureManager.h"
#include "scene/ZSprite2D.h"

#include <algorithm>

namespace
{
const bool sFillableRegistered = [] {
    RegisterType<ZSpriteFillable>("ZSpriteFillable", &ZSpriteFillable::Reflect);
    return true;
}();
} // namespace

ZSpriteFillable::ZSpriteFillable()
{
    BindShader();
}

ZSpriteFillable::ZSpriteFillable(const std::string& name)
{
    BindShader();
    SetName(name);
}

ZSpriteFillable::~ZSpriteFillable()
{
    // The listeners hold a lambda that captures this, and a texture can outlive the sprite through
    // other owners, so a later signal would call into a destroyed object.
    if (mMainTexture)
        mMainTexture->GetListeners().Unsubscribe(this);
    if (mGradientTexture)
        mGradientTexture->GetListeners().Unsubscribe(this);
}

ZMetaData* ZSpriteFillable::GetMetaData() const
{
    return ::GetMetaData<ZSpriteFillable>();
}

void ZSpriteFillable::Reflect(ZMetaData& meta)
{
    using F = ZSpriteFillable;
    meta.AddBase<ZNode2D, F>()
        .AddConstructor<F>()
        .AddField("mMinGradient", &F::mMinGradient)
        .AddField("mMaxGradient", &F::mMaxGradient)
        .AddProperty("MainTex", &F::GetMainTex, &F::SetMainTex, { "FilePath" })
        .AddProperty("GradientTex", &F::GetGradientTex, &F::SetGradientTex, { "FilePath" })
        .AddProperty("FillValue", &F::GetFillValue, &F::SetFillValue, { "CanBeAnimated", "RangeBar" });
}

void ZSpriteFillable::BindShader()
{
    // A sprite made while the shader is missing never draws.
    mShader = gRender.GetShader("FillableSprite");
    // The uniform pointers stay null in this case; Draw tests mShader before it touches them.
    if (!mShader)
        return;
    mFillValueUniform = mShader->GetUniform("fillValue");
    mMinGradientUniform = mShader->GetUniform("minGradient");
    mMaxGradientUniform = mShader->GetUniform("maxGradient");
}

void ZSpriteFillable::AdoptTexture(ptr<ZTexture>& slot, const std::string& path)
{
    // Done while the slot still holds the old texture; once it is replaced, that texture could go
    // on signalling this sprite.
    if (slot)
        slot->GetListeners().Unsubscribe(this);
    slot = ZTextureManager::Instance().GetTexture(path, 1, 0);
    if (slot)
        slot->GetListeners().Subscribe(this, [this](Any, const ZSignal::Arguments&) { OnTextureChanged(); });
    // Called directly as well as by signal, which covers a texture that was loaded before the
    // subscription and a null one, for which no signal can come.
    OnTextureChanged();
}

void ZSpriteFillable::OnTextureChanged()
{
    // The quad is drawn at the stored size, so it follows the main texture as soon as that has loaded,
    // not only once something asks for the size.
    GetSize();
    mMatrixDirty = true;
    // The flags are raised before the update calls, which act on what is marked dirty.
    mColorDirty = true;
    UpdateColorIfNeeded();
    UpdateDisplayedOpacity();
}

void ZSpriteFillable::SetMainTex(const std::string& path)
{
    AdoptTexture(mMainTexture, path);
}

std::string ZSpriteFillable::GetMainTex() const
{
    return mMainTexture ? mMainTexture->GetSourcePath() : std::string();
}

void ZSpriteFillable::SetGradientTex(const std::string& path)
{
    AdoptTexture(mGradientTexture, path);
}

std::string ZSpriteFillable::GetGradientTex() const
{
    return mGradientTexture ? mGradientTexture->GetSourcePath() : std::string();
}

// Stores 1.7 as 1 and -0.2 as 0. Nothing needs flagging, because Draw passes the value to the
// shader each time.
void ZSpriteFillable::SetFillValue(float value)
{
    // A value that is not a number is taken as empty.
    mFillValue = value >= 0.0f ? std::min(value, 1.0f) : 0.0f;
}

ZBlendMode ZSpriteFillable::GetBlendMode() const
{
    return ZSprite2D::TextureBlendMode(*this, mMainTexture.get());
}

// More than a getter: it writes mSize, which Draw uses for the quad. A loaded 256 x 128 texture
// gives 256 x 128, and while a load is in flight the size drops back to 0 x 0.
vec2 ZSpriteFillable::GetSize()
{
    if (mMainTexture && mMainTexture->IsLoaded() && !mMainTexture->IsLoadInFlight())
        mSize = vec2(static_cast<float>(mMainTexture->GetWidth()), static_cast<float>(mMainTexture->GetHeight()));
    else
        mSize = vec2(0.0f, 0.0f);
    return mSize;
}

void ZSpriteFillable::DrawDebug()
{
    ZNode2D::DrawDebug();
}

void ZSpriteFillable::Draw()
{
    // Beyond being loaded, a texture must have a non-zero GL id, since 0 names no texture object.
    auto ready = [](ZTexture* texture) {
        return texture && texture->IsLoaded() && !texture->IsLoadInFlight() && texture->GetId() != 0;
    };
    if (!mShader || !ready(mMainTexture.get()) || !ready(mGradientTexture.get()))
        return;
    // Set before the visibility test, whose rectangle is in the node's own coordinates.
    gRender.SetMatrix(ZMatrixType::Model, mWorldMatrix);
    const float w = mSize.x;
    const float h = mSize.y;
    // The quad hangs below the origin: a 200 x 100 texture covers x 0..200 and y -100..0.
    if (!gRender.IsRectVisible(ZBoundingBox(vec2(0.0f, -h), vec2(w, 0.0f))))
        return;

    const vec4 color = ZSprite2D::VertexColor(*this);
    const ZRectF& uv = mMainTexture->GetUVRect();
    const ZRectF& gradientUV = mGradientTexture->GetUVRect();
    ZVertex vertices[6];
    ZVertex::SetQuad(vertices, color, 0.0f, -h, w, 0.0f, uv.mPosition.x, uv.mPosition.y, uv.mSize.x, uv.mSize.y);
    // The gradient's corners in the order SetQuad lays out the main ones.
    const float gu[2] = { gradientUV.mPosition.x, gradientUV.mSize.x };
    const float gv[2] = { gradientUV.mPosition.y, gradientUV.mSize.y };
    // Each pair indexes gu and gv, so vertex 1 with { 0, 1 } takes gu[0] and gv[1]. Vertices 0 to
    // 2 and 3 to 5 form two triangles that share the corners { 0, 1 } and { 1, 0 }. If SetQuad
    // changed its vertex order, this table would have to change with it.
    static const int kCorner[6][2] = { { 0, 0 }, { 0, 1 }, { 1, 0 }, { 0, 1 }, { 1, 0 }, { 1, 1 } };
    for (int i = 0; i < 6; ++i)
        vertices[i].mNormal = vec3(gu[kCorner[i][0]], gv[kCorner[i][1]], 0.0f);

    gRender.SetBlendMode(GetBlendMode());
    gRender.SetShader(mShader);
    // The uniforms belong to mShader, so they are set after it has been made the renderer's
    // shader.
    ZShader::SetUniformFloatOn(mFillValueUniform, mFillValue);
    ZShader::SetUniformFloatOn(mMinGradientUniform, mMinGradient);
    ZShader::SetUniformFloatOn(mMaxGradientUniform, mMaxGradient);
    gRender.BindTexture(mMainTexture.get(), 0);
    // Unit 1 holds the gradient while the picture stays on unit 0.
    gRender.BindTexture(mGradientTexture.get(), 1);
    gRender.DrawArrays(GL_TRIANGLES, vertices, 6);
}
