/*
 * Draws a texture over a grid of triangles whose vertices other code can move through GetMesh. The
 * size and segment setters lead to RebuildMesh, which replaces the grid, runs the rebuild callback
 * and flags the colour so that OnUpdateColor paints the new vertices. Blend mode, vertex colour
 * and picking go through static helpers of ZSprite2D, so they follow the same rules as a plain
 * sprite. Draw takes mWorldMatrix as it stands, while DrawDebug brings it up to date first.
 */
#include "scene/ZSprite2DMesh.h"

#include "core/RegisterType.h"
#include "render/ZRender.h"
#include "resources/ZTextureManager.h"
#include "scene/ZSprite2D.h"

namespace
{
// The constant exists for its initialiser: the lambda runs during static initialisation and
// registers the type under its name.
const bool sSpriteMeshRegistered = [] {
    RegisterType<ZSprite2DMesh>("ZSprite2DMesh", &ZSprite2DMesh::Reflect);
    return true;
}();
} // namespace

ZSprite2DMesh::ZSprite2DMesh()
{
    // Inside a constructor the virtual call lands on this class's RebuildMesh; an override in a
    // subclass does not run here.
    RebuildMesh();
}

ZSprite2DMesh::~ZSprite2DMesh() = default;

ZMetaData* ZSprite2DMesh::GetMetaData() const
{
    return ::GetMetaData<ZSprite2DMesh>();
}

void ZSprite2DMesh::Reflect(ZMetaData& meta)
{
    using M = ZSprite2DMesh;
    meta.AddBase<ZNode2D, M>()
        .AddConstructor<M>()
        .AddProperty("HSegments", &M::GetHSegments, &M::SetHSegments)
        .AddProperty("VSegments", &M::GetVSegments, &M::SetVSegments)
        .AddProperty("Texture", &M::GetTexturePath, &M::SetTexture, { "FilePath" });
}

void ZSprite2DMesh::RebuildMesh()
{
    mMesh = ZMesh::CreateGrid(vec2(0.0f, 0.0f), mSize, static_cast<uint32_t>(mHSegments),
                              static_cast<uint32_t>(mVSegments), vec2(0.0f, 1.0f));
    // Runs after mMesh holds the new grid, so the callback can read the fresh vertices through
    // GetMesh.
    if (mRebuildCallback)
        mRebuildCallback();
    // The fresh vertices do not carry the node's colour yet; the flag has OnUpdateColor write it
    // into them.
    mColorDirty = true;
}

void ZSprite2DMesh::SetSize(const vec2& size)
{
    // RebuildMesh reads mSize, so the base class has to take the new size first.
    ZNode2D::SetSize(size);
    RebuildMesh();
}

void ZSprite2DMesh::SetHSegments(int count)
{
    // RebuildMesh casts the count to uint32_t, where -1 would turn into 4294967295 segments.
    if (count < 1)
        return;
    mHSegments = count;
    RebuildMesh();
}

void ZSprite2DMesh::SetVSegments(int count)
{
    if (count < 1)
        return;
    mVSegments = count;
    RebuildMesh();
}

void ZSprite2DMesh::SetTexture(const std::string& path)
{
    mTexture = ZTextureManager::Instance().GetTexture(path, 1, 2);
    mMatrixDirty = true;
}

std::string ZSprite2DMesh::GetTexturePath() const
{
    return mTexture ? mTexture->GetSourcePath() : std::string();
}

ZBlendMode ZSprite2DMesh::GetBlendMode() const
{
    return ZSprite2D::TextureBlendMode(*this, mTexture.get());
}

void ZSprite2DMesh::OnUpdateColor()
{
    mMesh.SetColor(ZSprite2D::VertexColor(*this));
}

ZNode2D* ZSprite2DMesh::PickNode(const vec2& point, bool recursive)
{
    return ZSprite2D::PickByAlphaMask(*this, mTexture.get(), point, recursive);
}

void ZSprite2DMesh::DrawDebug()
{
    UpdateMatrixIfNeeded();
    gRender.PushState(ZRenderState::Model);
    gRender.SetMatrix(ZMatrixType::Model, mWorldMatrix);
    const vec4 red(1.0f, 0.0f, 0.0f, 0.5f);
    mMesh.ForEachTriangle([&red](ZVertex& a, ZVertex& b, ZVertex& c) {
        gRender.DrawLine3D(a.mPosition, b.mPosition, red);
        gRender.DrawLine3D(a.mPosition, c.mPosition, red);
        gRender.DrawLine3D(c.mPosition, b.mPosition, red);
    });
    // Popped before the base class draws, so that its debug shapes do not inherit this node's
    // model matrix.
    gRender.PopState(ZRenderState::Model);
    ZNode2D::DrawDebug();
}

void ZSprite2DMesh::Draw()
{
    if (!mTexture || !mTexture->IsLoaded() || mTexture->IsLoadInFlight())
        return;
    gRender.SetBlendMode(GetBlendMode());
    gRender.PushState(ZRenderState::Model);
    gRender.SetMatrix(ZMatrixType::Model, mWorldMatrix);
    gRender.SetShader(mSelected ? gRender.mShaderTexturedSelected : gRender.mMaterialTextured);
    gRender.BindTexture(mTexture.get(), 0);
    // The grid spans 0..1 of its texture; an atlas frame is only part of its page, so a copy with the
    // coordinates mapped into the frame is drawn (the grid itself stays as components left it).
    const ZRectF& uv = mTexture->GetUVRect();
    if (uv.mPosition == vec2(0.0f, 0.0f) && uv.mSize == vec2(1.0f, 1.0f))
    {
        mMesh.Draw();
    }
    else
    {
        // Mapping mMesh itself would map coordinates that were already mapped on the next Draw, so
        // the copy is made anew for each call.
        ZMesh mapped = mMesh;
        mapped.MapUV(uv);
        mapped.Draw();
    }
    gRender.PopState(ZRenderState::Model);
}
