/*
 * Turns the collider's convex parts into one coloured triangle mesh and draws it. OnAdd finds the
 * collider, subscribes to its polygon's change signal and builds once; after that the signal
 * drives Rebuild. Rebuild settles geometry, bounds and a first colour, and OnDraw recolours the
 * vertices only when the displayed colour has moved away from theirs. The subscription captures
 * this, so both OnRemove and the destructor end it.
 */
#include "physics/components/ZComponentPolygonRender.h"

#include "core/RegisterType.h"
#include "physics/ZCollider2D.h"
#include "render/ZRender.h"

#include <cmath>

namespace
{
const bool sRegistered = [] {
    RegisterType<ZComponentPolygonRender>("ZComponentPolygonRender", &ZComponentPolygonRender::Reflect);
    return true;
}();

constexpr size_t kMaxFillVertices = 65536;

bool ChannelDiffers(float value, float target)
{
    const float scale = target == 0.0f ? 1.0f : target;
    return std::fabs((value - target) / scale) >= 0.000001f;
}
} // namespace

ZComponentPolygonRender::ZComponentPolygonRender()
{
    SetName("PolygonRender");
}

ZComponentPolygonRender::~ZComponentPolygonRender()
{
    Unsubscribe();
}

ZMetaData* ZComponentPolygonRender::GetMetaData() const
{
    return ::GetMetaData<ZComponentPolygonRender>();
}

void ZComponentPolygonRender::Reflect(ZMetaData& meta)
{
    meta.AddBase<ZComponent, ZComponentPolygonRender>().AddConstructor<ZComponentPolygonRender>();
}

void ZComponentPolygonRender::OnAdd()
{
    ZComponent::OnAdd();
    // Ends the subscription of an earlier add and nulls mPolygon, so an owner that is no collider
    // leaves nothing for Rebuild to work on.
    Unsubscribe();
    mCollider = dynamic_cast<ZCollider2D*>(mOwner);
    if (mCollider)
        mPolygon = mCollider->GetPolygon();
    if (mPolygon)
        mPolygon->mChangedSignal.Subscribe(this, [this](Any, const ZSignal::Arguments&) { Rebuild(); });
    Rebuild();
}

void ZComponentPolygonRender::OnRemove()
{
    ZComponent::OnRemove();
    Unsubscribe();
}

void ZComponentPolygonRender::Unsubscribe()
{
    if (mPolygon)
        mPolygon->mChangedSignal.Unsubscribe(this);
    mPolygon = nullptr;
}

void ZComponentPolygonRender::Rebuild()
{
    if (!mCollider || !mPolygon)
        return;
    // Processing a dirty polygon emits its signal, which rebuilds inside this call; the outer call
    // then builds the same mesh again.
    const std::vector<std::vector<vec2>>& parts = mPolygon->GetPointConvexes();
    // Cleared only after GetPointConvexes: a rebuild nested in that call has already filled the
    // mesh, and clearing any earlier would leave every part in it twice.
    mMesh.Clear();
    const ZColor& c = mCollider->GetColor();
    const vec4 color(c.r, c.g, c.b, c.a);
    for (const std::vector<vec2>& part : parts)
    {
        if (part.size() < 3)
            continue;
        // One mesh addresses 65,536 vertices with its 16-bit indices; parts beyond that are left out.
        if (mMesh.GetVertexCount() + part.size() > kMaxFillVertices)
            break;
        ZMesh fan;
        for (const vec2& p : part)
        {
            ZVertex vertex;
            vertex.mPosition = vec3(p.x, p.y, 0.0f);
            vertex.SetColor(color);
            fan.AddVertex(vertex);
        }
        // A fan around the part's first vertex, which covers the part because it is convex. Four
        // points give the triangles 0,1,2 and 0,2,3; the indices are local to this fan.
        for (size_t j = 2; j < part.size(); ++j)
        {
            fan.AddIndex(0);
            fan.AddIndex(static_cast<uint16_t>(j - 1));
            fan.AddIndex(static_cast<uint16_t>(j));
        }
        mMesh.Append(fan);
    }
    mBounds = mMesh.GetBounds();
}

void ZComponentPolygonRender::OnDraw(int pass)
{
    if (pass != 0 || mMesh.GetTriangleCount() == 0 || !mCollider)
        return;
    // mBounds is in the polygon's own space, so the model matrix is set before the visibility
    // test.
    gRender.SetMatrix(ZMatrixType::Model, mCollider->GetWorldMatrix());
    if (!gRender.IsRectVisible(mBounds))
        return;
    const ZColor& target = mCollider->GetDisplayedColor();
    // One vertex can speak for the whole mesh because Rebuild and SetColor give all vertices the
    // same colour. The triangle count test above ensures that vertex 0 exists.
    const vec4& current = mMesh.GetVertex(0)->mColor;
    if (ChannelDiffers(current.x, target.r) || ChannelDiffers(current.y, target.g) ||
        ChannelDiffers(current.z, target.b) || ChannelDiffers(current.w, target.a))
        mMesh.SetColor(vec4(target.r, target.g, target.b, target.a));
    gRender.SetBlendMode(ZBlendMode::Normal);
    gRender.SetShader(gRender.mMaterialColored);
    mMesh.Draw();
}
