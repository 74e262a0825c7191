// ZSpriteFillable: a quad drawn through the "FillableSprite" shader from two textures: the main texture
// gives the picture and the size, the gradient texture orders its texels, and the fill value (0..1)
// says how much of the picture shows. The gradient's texture coordinates travel in the vertex normals.
#pragma once

#include "core/ptr.h"
#include "resources/ZTexture.h"
#include "scene/ZNode2D.h"

#include <string>

class ZShader;
class ZShaderUniformParameter;

class ZSpriteFillable : public ZNode2D
{
public:
    ZSpriteFillable();
    explicit ZSpriteFillable(const std::string& name);
    ~ZSpriteFillable() override;
    ZMetaData* GetMetaData() const override;

    ZBlendMode GetBlendMode() const override;
    // The main texture's pixel size once it has loaded, else 0 x 0; also stored as the node's size.
    vec2 GetSize() override;
    void DrawDebug() override;
    void Draw() override;

    // Both load on the loader thread; the sprite draws once both have loaded.
    void SetMainTex(const std::string& path);
    std::string GetMainTex() const;
    void SetGradientTex(const std::string& path);
    std::string GetGradientTex() const;
    ZTexture* GetMainTexture() const { return mMainTexture.get(); }
    ZTexture* GetGradientTexture() const { return mGradientTexture.get(); }

    // Clamped to 0..1.
    void SetFillValue(float value);
    float GetFillValue() const { return mFillValue; }

    static void Reflect(ZMetaData& meta);

    float mMinGradient = 0.001f;
    float mMaxGradient = 0.99f;

private:
    void BindShader();
    void AdoptTexture(ptr<ZTexture>& slot, const std::string& path);
    void OnTextureChanged();

    ptr<ZTexture> mMainTexture;
    ptr<ZTexture> mGradientTexture;
    ZShader* mShader = nullptr;
    ZShaderUniformParameter* mFillValueUniform = nullptr;
    ZShaderUniformParameter* mMinGradientUniform = nullptr;
    ZShaderUniformParameter* mMaxGradientUniform = nullptr;
    float mFillValue = 0.0f;
};
