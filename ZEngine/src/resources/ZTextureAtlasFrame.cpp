#include "resources/ZTextureAtlasFrame.h"

#include "core/ZLog.h"
#include "core/ZPathUtils.h"

#include <memory>
#include <string>

ZTextureAtlasFrame::ZTextureAtlasFrame(const std::string& name, const ZSpriteFrameInfo& frame,
                                       const vec2i& atlasSize, ptr<ZTexture> atlas)
    : mAtlasTexture(std::move(atlas))
{
    mId = 0;
    const float fx = static_cast<float>(frame.mFrame.mPosition.x);
    const float fy = static_cast<float>(frame.mFrame.mPosition.y);
    const float fw = static_cast<float>(frame.mFrame.mSize.x);
    const float fh = static_cast<float>(frame.mFrame.mSize.y);
    const float aw = static_cast<float>(atlasSize.x);
    const float ah = static_cast<float>(atlasSize.y);
    // A page without pixels (a damaged description) has nothing to cut out: the frame fails, as a
    // texture that cannot load does, instead of carrying texture coordinates that are not numbers.
    const bool pageHasPixels = atlasSize.x > 0 && atlasSize.y > 0;
    if (pageHasPixels)
    {
        // Page rows count from the top; v = 0 is the page's bottom row.
        mUVRect.mPosition = vec2(fx / aw, 1.0f - (fy + fh) / ah);
        mUVRect.mSize = vec2((fx + fw) / aw, 1.0f - fy / ah);
    }
    else
    {
        mUVRect = ZRectF(vec2(0.0f, 0.0f), vec2(0.0f, 0.0f));
        LogError("Atlas frame '" + name + "': its page size " + std::to_string(atlasSize.x) + " x " +
                 std::to_string(atlasSize.y) + " holds no pixels");
    }

    mSourcePath = NormalizePath(name);
    mWidth = frame.mSourceSize.x;
    mHeight = frame.mSourceSize.y;
    mChanged = false;
    mLoaded = pageHasPixels;
    mFailed = !pageHasPixels;
    mPremultiplied = true;

    const float width = static_cast<float>(mWidth);
    const float height = static_cast<float>(mHeight);
    mQuadMesh = ZMesh::CreateQuad(vec2(0.0f, 0.0f), vec2(width, height), vec2(0.0f, 1.0f));
    mQuadMesh.MapUV(mUVRect);
    if (frame.mTriangles.mVertices.size() >= 3)
        BuildPolygonMesh(frame.mTriangles, width, height);
}

ZTextureAtlasFrame::~ZTextureAtlasFrame() = default;

GLuint ZTextureAtlasFrame::GetId()
{
    return mAtlasTexture ? mAtlasTexture->GetId() : 0;
}

void ZTextureAtlasFrame::BuildPolygonMesh(const ZTriangleMesh2D& triangles, float width, float height)
{
    // Records come from files: a zero source size would give non-finite uv and an index past the
    // vertices would reach the batch, so such a frame keeps its quad.
    if (width <= 0.0f || height <= 0.0f)
        return;
    for (uint16_t index : triangles.mIndices)
        if (index >= triangles.mVertices.size())
            return;

    auto mesh = std::make_shared<ZMesh>();
    mesh->SetMode(ZMesh::Indexed);
    for (const vec2& p : triangles.mVertices)
    {
        ZVertex vertex;
        vertex.mPosition = vec3(p.x, (height - p.y) - height, 0.0f);
        vertex.mTexCoord = vec2(p.x / width, 1.0f - p.y / height);
        vertex.SetColor(vec4(1.0f, 1.0f, 1.0f, 1.0f));
        vertex.mNormal = vec3(0.0f, 0.0f, 0.0f);
        mesh->AddVertex(vertex);
    }
    for (uint16_t index : triangles.mIndices)
        mesh->AddIndex(index);
    mesh->MapUV(mUVRect);
    mPolygonMesh = std::move(mesh);
}
