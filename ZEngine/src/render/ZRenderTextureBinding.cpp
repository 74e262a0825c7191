// The renderer's binding of texture objects: the GL name comes from ZTexture::GetId, so binding is
// what uploads a texture whose data is pending.
#include "render/ZRender.h"
#include "resources/ZTexture.h"

void ZRender::BindTexture(ZTexture* texture, int unit)
{
    if (unit < 0 || unit >= kTextureUnits)
        return;
    const GLuint id = texture ? texture->GetId() : 0;
    BindTextureId(id, unit);
    mTextureUnits[unit].mTexture = texture;
}

void ZRender::UnbindTexture(ZTexture* texture)
{
    if (!texture)
        return;
    for (int unit = 0; unit < kTextureUnits; ++unit)
        if (mTextureUnits[unit].mTexture == texture)
        {
            BindTextureId(0, unit);
            mTextureUnits[unit].mTexture = nullptr;
        }
}
