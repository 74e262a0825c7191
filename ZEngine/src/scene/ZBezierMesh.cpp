/*
 * Bends a textured grid by evaluating a cubic patch whose borders are set by movable points. Reset
 * is the one place that builds the grid and puts the points back on straight edges; accepted
 * changes of size, rows, columns and texture all end there, so they discard earlier bends. Point
 * setters only raise mDirty, and UpdateMesh turns the points into vertex positions and a bounding
 * box. Texture coordinates take a separate route: they are mapped once the texture is loaded, in
 * Reset or else in Draw.
 */
#include "scene/ZBezierMesh.h"

#include "core/RegisterType.h"
#include "render/ZRender.h"
#include "resources/ZTextureManager.h"
#include "scene/ZSprite2D.h"

namespace
{
const bool sBezierMeshRegistered = [] {
    RegisterType<ZBezierMesh>("ZBezierMesh", &ZBezierMesh::Reflect);
    return true;
}();

// The cubic of four points in Bernstein form.
vec2 Cubic(const vec2& p0, const vec2& p1, const vec2& p2, const vec2& p3, float x)
{
    const float u = 1.0f - x;
    // The weights add up to 1: at x = 0.5 they are 0.125, 0.375, 0.375 and 0.125. At 0 and 1 only
    // p0 or p3 counts, so edges meet exactly in their shared corners.
    const float a = u * u * u, b = 3.0f * u * u * x, c = 3.0f * u * x * x, d = x * x * x;
    return vec2(a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y);
}

vec2 Lerp(const vec2& a, const vec2& b, float t)
{
    return vec2(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
}
} // namespace

ZBezierMesh::ZBezierMesh()
{
    Reset();
    // The map holds addresses of this object's own members. Reset changes the values and not the
    // addresses, so filling it once is enough, and the pointers are good for as long as the object
    // lives.
    mControlPoints = { { "TL", &mTopLeft },      { "TR", &mTopRight },      { "BL", &mBottomLeft },
                       { "BR", &mBottomRight },   { "CpT0", &mCPTop0 },      { "CpT1", &mCPTop1 },
                       { "CpB0", &mCPBottom0 },   { "CpB1", &mCPBottom1 },   { "CpR0", &mCPRight0 },
                       { "CpR1", &mCPRight1 },    { "CpL0", &mCPLeft0 },     { "CpL1", &mCPLeft1 } };
}

ZBezierMesh::~ZBezierMesh() = default;

ZMetaData* ZBezierMesh::GetMetaData() const
{
    return ::GetMetaData<ZBezierMesh>();
}

void ZBezierMesh::Reflect(ZMetaData& meta)
{
    using B = ZBezierMesh;
    // The size, rows, columns and texture setters reset the points, so code applying stored
    // properties must set the points after them or lose the stored bend.
    meta.AddBase<ZNode2D, B>()
        .AddConstructor<B>()
        .AddProperty("Rows", &B::GetRows, &B::SetRows)
        .AddProperty("Cols", &B::GetCols, &B::SetCols)
        .AddProperty("Texture", &B::GetTexturePath, &B::SetTexture, { "CanBeAnimated", "FilePath" })
        .AddProperty("TopLeft", &B::GetTopLeft, &B::SetTopLeft, { "CanBeAnimated", "Hidden" })
        .AddProperty("TopRight", &B::GetTopRight, &B::SetTopRight, { "CanBeAnimated", "Hidden" })
        .AddProperty("BottomLeft", &B::GetBottomLeft, &B::SetBottomLeft, { "CanBeAnimated", "Hidden" })
        .AddProperty("BottomRight", &B::GetBottomRight, &B::SetBottomRight, { "CanBeAnimated", "Hidden" })
        .AddProperty("CPTop0", &B::GetCPTop0, &B::SetCPTop0, { "CanBeAnimated", "Hidden" })
        .AddProperty("CPTop1", &B::GetCPTop1, &B::SetCPTop1, { "CanBeAnimated", "Hidden" })
        .AddProperty("CPBottom0", &B::GetCPBottom0, &B::SetCPBottom0, { "CanBeAnimated", "Hidden" })
        .AddProperty("CPBottom1", &B::GetCPBottom1, &B::SetCPBottom1, { "CanBeAnimated", "Hidden" })
        .AddProperty("CPLeft0", &B::GetCPLeft0, &B::SetCPLeft0, { "CanBeAnimated", "Hidden" })
        .AddProperty("CPLeft1", &B::GetCPLeft1, &B::SetCPLeft1, { "CanBeAnimated", "Hidden" })
        .AddProperty("CPRight0", &B::GetCPRight0, &B::SetCPRight0, { "CanBeAnimated", "Hidden" })
        .AddProperty("CPRight1", &B::GetCPRight1, &B::SetCPRight1, { "CanBeAnimated", "Hidden" });
}

void ZBezierMesh::SetRows(int rows)
{
    if (rows <= 0)
        return;
    mRows = rows;
    Reset();
}

void ZBezierMesh::SetCols(int cols)
{
    if (cols <= 0)
        return;
    mCols = cols;
    Reset();
}

std::string ZBezierMesh::GetTexturePath() const
{
    return mTexture ? mTexture->GetSourcePath() : std::string();
}

void ZBezierMesh::SetTexture(const std::string& path)
{
    mTexture = ZTextureManager::Instance().GetTexture(path, 1, 0);
    // Needed because the new picture may occupy a different rectangle of its texture, and Reset
    // maps the coordinates; it also straightens the edges.
    Reset();
}

// The four lists hold sixteen pointers, but each corner is in two of them, and the set merges
// those.
std::set<vec2*> ZBezierMesh::GetEdgePoints() const
{
    std::set<vec2*> points;
    for (const std::vector<vec2*>* curve : { &mTopCurve, &mBottomCurve, &mLeftCurve, &mRightCurve })
        points.insert(curve->begin(), curve->end());
    return points;
}

vec2* ZBezierMesh::GetControlPoint(const std::string& key) const
{
    const auto it = mControlPoints.find(key);
    return it == mControlPoints.end() ? nullptr : it->second;
}

void ZBezierMesh::SetSize(const vec2& size)
{
    // The base call comes first because Reset reads the new size back through GetSize.
    ZNode2D::SetSize(size);
    Reset();
}

void ZBezierMesh::Reset()
{
    const vec2 size = GetSize();
    const float w = size.x, h = size.y;
    // Grids of fewer than two vertices a side, or too many for 16-bit indices, come out empty.
    mMesh = ZMesh::CreateGrid(vec2(0.0f, 0.0f), size, static_cast<uint32_t>(mRows), static_cast<uint32_t>(mCols),
                              vec2(0.0f, 0.0f));
    // The origin is the top left corner and y falls downwards. A size of 100 by 40 puts the bottom
    // right corner at (100, -40), mCPTop0 at (25, 0) and mCPLeft1 at (0, -30).
    mTopLeft = vec2(0.0f, 0.0f);
    mTopRight = vec2(w, 0.0f);
    mBottomLeft = vec2(0.0f, -h);
    mBottomRight = vec2(w, -h);
    mCPTop0 = vec2(0.25f * w, 0.0f);
    mCPTop1 = vec2(0.75f * w, 0.0f);
    mCPBottom0 = vec2(0.25f * w, -h);
    mCPBottom1 = vec2(0.75f * w, -h);
    mCPLeft0 = vec2(0.0f, -0.25f * h);
    mCPLeft1 = vec2(0.0f, -0.75f * h);
    mCPRight0 = vec2(w, -0.25f * h);
    mCPRight1 = vec2(w, -0.75f * h);
    // Top and bottom run from left to right, the sides from top to bottom.
    mTopCurve = { &mTopLeft, &mCPTop0, &mCPTop1, &mTopRight };
    mBottomCurve = { &mBottomLeft, &mCPBottom0, &mCPBottom1, &mBottomRight };
    mLeftCurve = { &mTopLeft, &mCPLeft0, &mCPLeft1, &mBottomLeft };
    mRightCurve = { &mTopRight, &mCPRight0, &mCPRight1, &mBottomRight };
    mDirty = true;
    // The new grid does not carry the node's colour yet; OnUpdateColor writes it into the
    // vertices.
    mColorDirty = true;
    mUVPending = true;
    if (mTexture && mTexture->IsLoaded() && !mTexture->IsLoadInFlight())
    {
        mMesh.MapUV(mTexture->GetUVRect());
        mUVPending = false;
    }
}

void ZBezierMesh::UpdateMesh(bool force)
{
    if (!mDirty && !force)
        return;
    // An empty grid has no vertices to move. Leaving here also keeps a single row or column from
    // dividing by zero below.
    if (mMesh.GetVertexCount() == 0)
        return;
    const int cols = mCols, rows = mRows;
    bool first = true;
    for (int i = 0; i < cols; ++i)
    {
        // c runs from 0 at the top edge to 1 at the bottom. Each pass takes a point on either side
        // edge and blends the top and bottom control points between them, so c = 0 reproduces the
        // top curve and c = 1 the bottom one.
        const float c = static_cast<float>(i) / static_cast<float>(cols - 1);
        const vec2 left = Cubic(mTopLeft, mCPLeft0, mCPLeft1, mBottomLeft, c);
        const vec2 right = Cubic(mTopRight, mCPRight0, mCPRight1, mBottomRight, c);
        const vec2 q1 = Lerp(mCPTop0, mCPBottom0, c);
        const vec2 q2 = Lerp(mCPTop1, mCPBottom1, c);
        for (int j = 0; j < rows; ++j)
        {
            const float m = static_cast<float>(j) / static_cast<float>(rows - 1);
            // Even on a reset grid the spacing is slightly uneven, as the control points sit at
            // quarters: with width 100 and five vertices across, the second lands at 22.66, not
            // 25.
            const vec2 s = Cubic(left, q1, q2, right, m);
            // Vertices are stored column by column from the bottom up. With mCols = 5, the top
            // vertex of the second column (i = 0, j = 1) is number 9.
            mMesh.GetVertex(size_t(j) * size_t(cols) + size_t(cols - 1 - i))->mPosition = vec3(s.x, s.y, 0.0f);
            // The box starts from the first vertex, so neither the origin nor the previous shape
            // widens it.
            if (first)
                mBoundingBox = ZBoundingBox(s, s);
            else
                mBoundingBox.Expand(s);
            first = false;
        }
    }
    mDirty = false;
}

ZBlendMode ZBezierMesh::GetBlendMode() const
{
    return ZSprite2D::TextureBlendMode(*this, mTexture.get());
}

void ZBezierMesh::OnUpdateColor()
{
    mMesh.SetColor(ZSprite2D::VertexColor(*this));
}

void ZBezierMesh::DrawDebug()
{
    // Only the matrix is refreshed here; the triangles show the positions left by the last
    // UpdateMesh.
    UpdateMatrixIfNeeded();
    gRender.PushState(ZRenderState::Model);
    gRender.SetMatrix(ZMatrixType::Model, mWorldMatrix);
    const vec4 red(1.0f, 0.0f, 0.0f, 0.5f);
    mMesh.ForEachTriangle([&red](ZVertex& a, ZVertex& b, ZVertex& c) {
        gRender.DrawTriangle3D(a.mPosition, b.mPosition, c.mPosition, red);
    });
    gRender.PopState(ZRenderState::Model);
    ZNode2D::DrawDebug();
}

void ZBezierMesh::Draw()
{
    // Cleared first so that every early return below reports the mesh as not drawn.
    mDrawn = false;
    // Has to precede the visibility test, which reads the bounding box computed here.
    UpdateMesh(false);
    gRender.SetMatrix(ZMatrixType::Model, mWorldMatrix);
    if (mVisibilityCheck && !gRender.IsRectVisible(mBoundingBox))
        return;
    if (!mTexture || !mTexture->IsLoaded() || mTexture->IsLoadInFlight())
        return;
    if (mUVPending)
    {
        // A texture that finished loading after the reset: its own rectangle, once.
        mMesh.MapUV(mTexture->GetUVRect());
        mUVPending = false;
    }
    gRender.SetBlendMode(GetBlendMode());
    gRender.SetShader(gRender.mMaterialTextured);
    gRender.BindTexture(mTexture.get(), 0);
    mMesh.Draw();
    mDrawn = true;
}
