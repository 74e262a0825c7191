// ZSprite2D: the textured node. It draws one texture (a whole image or an atlas frame) through the
// mesh the texture supplies, takes its size from the texture's pixels, follows the node's displayed
// colour, answers Premultiplied under "Auto" for premultiplied textures and picks by the alpha mask.
#pragma once

#include "core/ptr.h"
#include "render/ZMesh.h"
#include "resources/ZTexture.h"
#include "scene/ZNode2D.h"

#include <string>

class ZSprite2D : public ZNode2D
{
public:
    ZSprite2D();
    ~ZSprite2D() override;
    ZMetaData* GetMetaData() const override;

    ZBlendMode GetBlendMode() const override;
    vec2 GetSize() override;
    void OnUpdateColor() override;
    ZNode2D* PickNode(const vec2& point, bool recursive) override;
    ZNode2D* PickNodesByRay(const vec3& from, const vec3& to, std::vector<RayHit>& hits, bool recursive,
                            uint32_t depth) override;
    void DrawDebug() override;
    void Draw() override;

    // Loads by path on the loader thread; the sprite is 0x0 until the texture has loaded.
    virtual void SetTexture(const std::string& path);
    // Adopts a texture object; an empty pointer leaves the sprite without a texture.
    virtual void SetTexture(ptr<ZTexture> texture);
    // Loads by path before returning.
    virtual void SetTextureSync(const std::string& path);

    std::string GetTexturePath() const;
    ZTexture* GetTexture() const { return mTexture.get(); }
    const ZMesh& GetMesh() const { return mMesh; }

    static void Reflect(ZMetaData& meta);

    // Point picking of a textured node: children last to first when recursive, then the texture's alpha
    // mask at the local point once the texture has loaded, else the node's rectangle.
    static ZNode2D* PickByAlphaMask(ZNode2D& node, ZTexture* texture, const vec2& point, bool recursive);
    // The blend mode of a node drawing `texture`: Premultiplied under "Auto" for a premultiplied texture,
    // else the node's stored mode.
    static ZBlendMode TextureBlendMode(const ZNode2D& node, const ZTexture* texture);
    // The node's displayed colour and opacity for its vertices, red, green and blue multiplied by the
    // opacity when the node draws Premultiplied.
    static vec4 VertexColor(ZNode2D& node);

protected:
    void OnTextureChanged();
    void TakeTextureGeometry();
    void UseOwnQuad(const vec2& size);

    ptr<ZTexture> mTexture;
    ZMesh mMesh;
};
