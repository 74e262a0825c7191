/*
 * Shows a texture on a mesh and keeps size, bounds and vertex colours in step with it. SetTexture
 * adopts a texture and subscribes to its listeners; geometry is taken at once if it has loaded,
 * otherwise when the texture signals and OnTextureChanged runs. Both ways mark matrix and colour
 * dirty, since a newly taken mesh does not yet carry the node's colour. Draw and the two pick
 * methods work on this state, and the static helpers offer the same alpha picking, blend choice
 * and vertex colour to other nodes.
 */
#include "scene/ZSprite2D.h"

#include "core/RegisterType.h"
#include "render/ZRender.h"
#include "render/ZRenderTarget.h"
#include "render/ZShader.h"
#include "resources/ZTextureManager.h"

#include <algorithm>
#include <cmath>

namespace
{
// Registers the type during static initialisation; the constant exists only to run the lambda.
const bool sSpriteRegistered = [] {
    RegisterType<ZSprite2D>("ZSprite2D", &ZSprite2D::Reflect);
    return true;
}();

// Whether the texture's alpha mask is set under a point of the sprite's own space (y down the image
// is minus local y). A point off the image misses before it is made a pixel: a sprite scaled towards 0
// maps points far beyond any pixel index.
bool HitsAlphaMask(const ZTexture& texture, const vec3& local)
{
    // Truncation goes towards 0, so the accepted range starts just above -1: for a width of 64, x
    // = -0.5 tests pixel 0, 63.9 tests pixel 63 and 64 misses. Writing the test as a negated
    // "inside" also rejects NaN, which fails every comparison.
    const float x = local.x;
    const float y = -local.y;
    if (!(x > -1.0f && x < static_cast<float>(texture.GetWidth()) && y > -1.0f &&
          y < static_cast<float>(texture.GetHeight())))
        return false;
    return texture.HitTest(static_cast<int>(std::trunc(x)), static_cast<int>(std::trunc(y)));
}
} // namespace

ZSprite2D::ZSprite2D()
{
    UseOwnQuad(mSize);
}

ZSprite2D::~ZSprite2D()
{
    // The subscribed lambda captures this sprite, and the texture may outlive it through other
    // references.
    if (mTexture)
        mTexture->GetListeners().Unsubscribe(this);
}

ZMetaData* ZSprite2D::GetMetaData() const
{
    return ::GetMetaData<ZSprite2D>();
}

void ZSprite2D::Reflect(ZMetaData& meta)
{
    meta.AddBase<ZNode2D, ZSprite2D>()
        .AddConstructor<ZSprite2D>()
        .AddProperty("Texture", &ZSprite2D::GetTexturePath,
                     static_cast<void (ZSprite2D::*)(const std::string&)>(&ZSprite2D::SetTexture),
                     { "FilePath", "CanBeAnimated" });
}

void ZSprite2D::SetTexture(const std::string& path)
{
    // No path for a sprite that shows no texture changes nothing: a sprite written without one reads
    // back as it was, its own quad and size kept.
    if (path.empty() && !mTexture)
        return;
    SetTexture(ZTextureManager::Instance().GetTexture(path, 1, 2));
}

void ZSprite2D::SetTextureSync(const std::string& path)
{
    SetTexture(ZTextureManager::Instance().GetTexture(path, 0, 2));
}

void ZSprite2D::SetTexture(ptr<ZTexture> texture)
{
    // Must come before mTexture is replaced, while the old texture is still reachable. It also
    // keeps a sprite that is given the same texture again from being subscribed twice.
    if (mTexture)
        mTexture->GetListeners().Unsubscribe(this);
    mTexture = std::move(texture);
    mMatrixDirty = true;
    mColorDirty = true;
    if (!mTexture)
    {
        UseOwnQuad(vec2(0.0f, 0.0f));
        return;
    }
    if (mTexture->IsLoaded() && !mTexture->IsLoadInFlight())
    {
        TakeTextureGeometry();
    }
    else
    {
        // Until the texture is ready the sprite has no size and an empty mesh; OnTextureChanged
        // fills both in.
        mSize = vec2(0.0f, 0.0f);
        mMesh.Clear();
        mBoundingBox = mMesh.GetBounds();
    }
    mTexture->GetListeners().Subscribe(this, [this](Any, const ZSignal::Arguments&) { OnTextureChanged(); });
}

void ZSprite2D::OnTextureChanged()
{
    if (!mTexture)
        return;
    TakeTextureGeometry();
    mMatrixDirty = true;
    mColorDirty = true;
}

void ZSprite2D::TakeTextureGeometry()
{
    mSize = vec2(static_cast<float>(mTexture->GetWidth()), static_cast<float>(mTexture->GetHeight()));
    // The sprite works on its own mesh, so OnUpdateColor can write this node's colour into the
    // vertices.
    mMesh = mTexture->GetMesh(1);
    mBoundingBox = mMesh.GetBounds();
}

void ZSprite2D::UseOwnQuad(const vec2& size)
{
    mSize = size;
    mMesh = ZMesh::CreateQuad(vec2(0.0f, 0.0f), size, vec2(0.0f, 0.0f));
    mBoundingBox = mMesh.GetBounds();
}

std::string ZSprite2D::GetTexturePath() const
{
    return mTexture ? mTexture->GetSourcePath() : std::string();
}

ZBlendMode ZSprite2D::GetBlendMode() const
{
    return TextureBlendMode(*this, mTexture.get());
}

ZBlendMode ZSprite2D::TextureBlendMode(const ZNode2D& node, const ZTexture* texture)
{
    // A texture still loading has its flags written by the loader thread: only a loaded one is asked.
    if (node.mBlendModeAuto && texture && texture->IsLoaded() && !texture->IsLoadInFlight() && texture->IsPremultiplied())
        return ZBlendMode::Premultiplied;
    return node.mBlendMode;
}

vec4 ZSprite2D::VertexColor(ZNode2D& node)
{
    const ZColor& displayed = node.GetDisplayedColor();
    vec4 color(displayed.r, displayed.g, displayed.b, node.GetDisplayedOpacity());
    // Asks the virtual GetBlendMode, so the colour matches the mode the node draws with. A
    // displayed colour of (1, 0.5, 0) at opacity 0.5 becomes (0.5, 0.25, 0, 0.5) when
    // premultiplied and keeps its red, green and blue otherwise.
    if (node.GetBlendMode() == ZBlendMode::Premultiplied)
    {
        color.x *= color.w;
        color.y *= color.w;
        color.z *= color.w;
    }
    return color;
}

vec2 ZSprite2D::GetSize()
{
    return mSize;
}

void ZSprite2D::OnUpdateColor()
{
    mMesh.SetColor(VertexColor(*this));
}

ZNode2D* ZSprite2D::PickNode(const vec2& point, bool recursive)
{
    return PickByAlphaMask(*this, mTexture.get(), point, recursive);
}

ZNode2D* ZSprite2D::PickByAlphaMask(ZNode2D& node, ZTexture* texture, const vec2& point, bool recursive)
{
    if (recursive)
    {
        // Copied so that a child's PickNode may change the child list during the loop. The first
        // child hit wins, and the node itself is tested only after all of them miss.
        const std::vector<ZNode2D*> childs = node.mChilds;
        for (auto it = childs.rbegin(); it != childs.rend(); ++it)
            if (ZNode2D* hit = (*it)->PickNode(point, true))
                return hit;
    }
    bool hit = false;
    if (texture && texture->IsLoaded() && texture->GetWidth() >= 1 && texture->GetHeight() >= 1)
    {
        // The stored world matrix is used without a refresh, so it has to be up to date when this
        // is called.
        const vec3 local = node.mWorldMatrix.Inverse().TransformPoint(vec3(point.x, point.y, 0.0f));
        hit = HitsAlphaMask(*texture, local);
    }
    else
    {
        const vec2 size = node.GetSize();
        const mat4x4& world = node.mWorldMatrix;
        // Local space has y up with the origin at the top left, so the rectangle runs down to
        // -size.y. Transforming the corners keeps the test right for rotated nodes.
        const vec2 corners[4] = { world.TransformPoint(vec2(0.0f, 0.0f)), world.TransformPoint(vec2(size.x, 0.0f)),
                                  world.TransformPoint(vec2(size.x, -size.y)),
                                  world.TransformPoint(vec2(0.0f, -size.y)) };
        bool inside = false;
        for (int i = 0, j = 3; i < 4; j = i++)
        {
            const vec2& a = corners[i];
            const vec2& b = corners[j];
            // Even-odd test: each edge crossed to the right of the point flips the result. For
            // corners (0,0), (10,0), (10,-10), (0,-10) and the point (4,-5), only the edge at x =
            // 10 flips it, so the point is inside. The first condition also skips horizontal
            // edges, which would divide by zero.
            if ((point.y < a.y) != (point.y < b.y) && point.x < a.x + (point.y - a.y) * (b.x - a.x) / (b.y - a.y))
                inside = !inside;
        }
        hit = inside;
    }
    return hit ? &node : nullptr;
}

ZNode2D* ZSprite2D::PickNodesByRay(const vec3& from, const vec3& to, std::vector<RayHit>& hits, bool recursive,
                                   uint32_t depth)
{
    // An invisible node hides its whole subtree from the ray, as the children are not visited
    // either.
    if (!mVisible)
        return nullptr;
    UpdateMatrixIfNeeded();
    if (recursive)
    {
        const std::vector<ZNode2D*> childs = mChilds;
        for (auto it = childs.rbegin(); it != childs.rend(); ++it)
            (*it)->PickNodesByRay(from, to, hits, true, depth + 1);
    }
    const vec3 localFrom = WorldToLocal(from);
    const vec3 localTo = WorldToLocal(to);
    const vec3 dir(localTo.x - localFrom.x, localTo.y - localFrom.y, localTo.z - localFrom.z);
    // The sprite lies in its local plane z = 0. A ray running almost parallel to that plane counts
    // as a miss, which also avoids dividing by nearly zero.
    if (std::fabs(dir.z) >= 0.000001f)
    {
        // Position of the crossing along the segment: from z = 10 to z = -30, dir.z is -40 and t
        // is 0.25. Values outside 0 to 1 lie before the start or past the end.
        const float t = -localFrom.z / dir.z;
        const vec3 local(localFrom.x + t * dir.x, localFrom.y + t * dir.y, 0.0f);
        bool hit = t >= 0.0f && t <= 1.0f;
        if (hit && mTexture && mTexture->IsLoaded() && mTexture->GetWidth() >= 1 && mTexture->GetHeight() >= 1)
            hit = HitsAlphaMask(*mTexture, local);
        if (hit && ContainsLocalPoint(vec2(local.x, local.y)))
        {
            // Distance is measured in world space, because local lengths depend on each node's
            // scale and could not be compared between nodes.
            const vec3 world = LocalToWorld(local);
            const float dx = world.x - from.x, dy = world.y - from.y, dz = world.z - from.z;
            hits.emplace_back(this, std::sqrt(dx * dx + dy * dy + dz * dz));
        }
    }
    // Nested calls only append to hits and return null; the call at depth 0 sorts the collected
    // list and names the nearest node.
    if (depth != 0 || hits.empty())
        return nullptr;
    // Stable, so equal distances keep the order of collection: children before their parent, later
    // children before earlier ones.
    std::stable_sort(hits.begin(), hits.end(), [](const RayHit& a, const RayHit& b) { return a.second < b.second; });
    return hits.front().first;
}

void ZSprite2D::DrawDebug()
{
    UpdateMatrixIfNeeded();
    gRender.SetMatrix(ZMatrixType::Model, mWorldMatrix);
    gRender.SetBlendMode(ZBlendMode::Normal);
    const vec4 red(1.0f, 0.0f, 0.0f, 0.5f);
    mMesh.ForEachTriangle([&red](ZVertex& a, ZVertex& b, ZVertex& c) {
        gRender.DrawTriangle3D(a.mPosition, b.mPosition, c.mPosition, red);
    });
    ZNode2D::DrawDebug();
}

void ZSprite2D::Draw()
{
    if (!mTexture || !mTexture->IsLoaded() || mTexture->IsLoadInFlight())
        return;
    gRender.SetMatrix(ZMatrixType::Model, mWorldMatrix);
    if (mVisibilityCheck)
    {
        if (!mBoundingBox.IsValid() || !gRender.IsRectVisible(mBoundingBox))
            return;
    }
    // Tests the stored mode, not GetBlendMode(). A selected sprite skips this branch so that the
    // selection shader below is used.
    if (mBlendMode == ZBlendMode::Overlay && !mSelected)
    {
        gRender.SetShader(gRender.mShaderTexturedGrab);
        if (gRender.IsFramebufferFetchSupported())
        {
            gRender.SetBlendMode(ZBlendMode::Normal);
            gRender.BindTexture(mTexture.get(), 0);
            mMesh.Draw();
            gRender.BindTexture(nullptr, 0);
        }
        else
        {
            // The shader reads what is drawn so far from the grab target on unit 1.
            gRender.GrabScreen();
            if (ZRenderTarget* grab = gRender.GetGrabTarget())
                gRender.BindTexture(grab->GetColorTexture(), 1);
            gRender.SetBlendMode(ZBlendMode::Normal);
            gRender.BindTexture(mTexture.get(), 0);
            mMesh.Draw();
            gRender.BindTexture(nullptr, 0);
            gRender.BindTexture(nullptr, 1);
        }
        return;
    }
    gRender.SetBlendMode(GetBlendMode());
    gRender.SetShader(mSelected ? gRender.mShaderTexturedSelected : gRender.mMaterialTextured);
    gRender.BindTexture(mTexture.get(), 0);
    // These point into the mesh's own vectors and go stale when the mesh is replaced or its
    // vectors reallocate; each draw on this path sets them again.
    mDrawData[0] = mMesh.mVertices.data();
    mDrawData[1] = mMesh.mIndices.data();
    mMesh.Draw();
}
