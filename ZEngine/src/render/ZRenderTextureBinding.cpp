// The renderer's binding of texture objects: the GL name comes from the texture (ZTexture::GetId,
// through the resources area's hook), so binding is what uploads a texture whose data is pending.
#include "render/ZGLDispatch.h"
#include "render/ZRender.h"
#include "render/ZRenderHooks.h"

GLuint (*gTextureIdHook)(ZTexture* texture) = nullptr;
ZRenderTarget* (*gCreateRenderTargetHook)(int width, int height) = nullptr;

void ZRender::BindTexture(ZTexture* texture, int unit)
{
    if (unit < 0 || unit >= kTextureUnits)
        return;
    const GLuint id = texture && gTextureIdHook ? gTextureIdHook(texture) : 0;
    BindTextureId(id, unit);
    mTextureUnits[unit].mTexture = texture;
}

void ZRender::UnbindTexture(ZTexture* texture)
{
    if (!texture)
        return;
    // As UnbindTextureId: no flush, no bind counted, unit 0 selected afterwards. Units are found by
    // the texture itself: asking GetId here could upload a texture that is being dropped.
    for (int unit = 0; unit < kTextureUnits; ++unit)
    {
        TextureUnit& slot = mTextureUnits[unit];
        if (slot.mTexture != texture)
            continue;
        SelectTextureUnit(unit);
        gGL.BindTexture(GL_TEXTURE_2D, 0);
        slot = TextureUnit();
    }
    SelectTextureUnit(0);
}
