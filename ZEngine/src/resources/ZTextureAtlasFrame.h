// ZTextureAtlasFrame: a texture without pixels of its own that stands for one frame of an atlas page.
// It hands out the page's GL name, its own uv rectangle inside the page and meshes of the source
// image's pixel size, so drawables use it like any other texture.
#pragma once

#include "resources/ZSpriteFrameInfo.h"
#include "resources/ZTexture.h"

#include <string>

class ZTextureAtlasFrame : public ZTexture
{
public:
    // atlasSize is the page's size in pixels; the page texture may still be loading.
    ZTextureAtlasFrame(const std::string& name, const ZSpriteFrameInfo& frame, const vec2i& atlasSize,
                       ptr<ZTexture> atlas);
    ~ZTextureAtlasFrame() override;

    // The page's name (which uploads the page when it is pending and stamps its use).
    GLuint GetId() override;
    ptr<ZTexture> GetAtlasTexture() const { return mAtlasTexture; }

private:
    void BuildPolygonMesh(const ZTriangleMesh2D& triangles, float width, float height);

    ptr<ZTexture> mAtlasTexture;
};
