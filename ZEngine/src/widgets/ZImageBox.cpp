/*
 * Draws a texture as one quad over the widget's background. GetImageRect works out the quad from
 * the widget size, texture size and fit mode; Draw uses it once the texture has loaded, and until
 * then only the background shows.
 */
#include "widgets/ZImageBox.h"

#include "render/ZRender.h"
#include "render/ZVertex.h"
#include "resources/ZTexture.h"
#include "resources/ZTextureManager.h"

#include <algorithm>
#include <cmath>

ZImageBox::ZImageBox()
{
    mBorderColor = ZColor(0.0f, 0.0f, 0.0f, 0.0f);
    mClipChildren = false;
}

ZImageBox::~ZImageBox() = default;

void ZImageBox::SetTexture(ZTexture* texture)
{
    mTexture = texture;
}

void ZImageBox::SetImage(const std::string& path)
{
    mTexture = ZTextureManager::Instance().GetTexture(path, 1, 0);
}

bool ZImageBox::GetImageRect(ZRectF& rect)
{
    if (!mTexture)
        return false;
    const vec2 size = GetSize();
    const float tw = static_cast<float>(mTexture->GetWidth());
    const float th = static_cast<float>(mTexture->GetHeight());
    switch (mFitMode)
    {
    case 0:
    {
        // A texture larger than the widget gives negative offsets and sticks out evenly on both
        // sides.
        const float dx = (size.x - tw) / 2.0f;
        const float dy = (size.y - th) / 2.0f;
        rect = ZRectF::FromCorners(std::trunc(dx), std::trunc(dy), std::trunc(dx + tw), std::trunc(dy + th));
        return true;
    }
    case 1: rect = ZRectF(vec2(0.0f, 0.0f), size); return true;
    case 2:
    {
        if (tw <= 0.0f || th <= 0.0f)
            return false;
        // The smaller ratio keeps the whole picture inside: a 50x50 texture in a 200x100 widget
        // gets scale 2 and covers 100x100 at (50, 0).
        const float s = std::min(size.x / tw, size.y / th);
        const float w = std::trunc(tw * s), h = std::trunc(th * s);
        rect = ZRectF(std::trunc((size.x - w) / 2.0f), std::trunc((size.y - h) / 2.0f), w, h);
        return true;
    }
    default: return false;
    }
}

void ZImageBox::Draw()
{
    ZWidget::Draw();
    if (!mTexture || !mTexture->IsLoaded())
        return;
    // Set both hooks or neither: each replaces one half of the push and pop pair, so one alone
    // would leave the shader state unbalanced.
    if (mBeforeDraw)
        mBeforeDraw(this);
    else
    {
        gRender.PushState(ZRenderState::Shader);
        gRender.SetShader(gRender.mMaterialTextured);
    }
    gRender.BindTexture(mTexture.get(), 0);
    ZRectF rect;
    if (GetImageRect(rect))
    {
        ZVertex quad[6];
        ZVertex::SetQuad(quad, vec4(1.0f, 1.0f, 1.0f, 1.0f), rect.GetLeft(), rect.GetY(), rect.GetRight(),
                         rect.GetY() + rect.GetHeight(), 0.0f, 1.0f, 1.0f, 0.0f);
        gRender.DrawArrays(GL_TRIANGLES, quad, 6);
    }
    if (mAfterDraw)
        mAfterDraw(this);
    else
        gRender.PopState(ZRenderState::Shader);
}
