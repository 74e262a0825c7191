/*
 * Turns the polyline of the owning curve into a coloured strip mesh and draws it under the curve's
 * world matrix. OnAdd looks for the curve and subscribes to its change signal; after that the
 * signal and the width setters lead into Rebuild, which replaces mMesh, and OnDraw only submits
 * what was built. mCurve switches the whole component: while it is null, building and drawing do
 * nothing.
 */
#include "scene/ZComponentLineRender.h"

#include "core/RegisterType.h"
#include "render/ZRender.h"
#include "scene/ZBezierCurve.h"

#include <vector>

namespace
{
const bool sRegistered = [] {
    RegisterType<ZComponentLineRender>("ZComponentLineRender", &ZComponentLineRender::Reflect);
    return true;
}();

// Comparisons with NaN are false, so NaN takes the 0 branch; std::max(width, 0.0f) would let it
// through.
float NonNegative(float width)
{
    return width > 0.0f ? width : 0.0f;
}
} // namespace

ZComponentLineRender::ZComponentLineRender()
{
    SetName("LineRender");
}

ZComponentLineRender::~ZComponentLineRender()
{
    // The subscribed callback captures this, so it must not outlive the component.
    Unsubscribe();
}

ZMetaData* ZComponentLineRender::GetMetaData() const
{
    return ::GetMetaData<ZComponentLineRender>();
}

void ZComponentLineRender::Reflect(ZMetaData& meta)
{
    using L = ZComponentLineRender;
    // Scene files carry the two widths under these keys.
    meta.AddBase<ZComponent, L>()
        .AddConstructor<L>()
        .AddProperty("ParticleIndex", &L::GetStartWidth, &L::SetStartWidth)
        .AddProperty("OtherBodyPath", &L::GetEndWidth, &L::SetEndWidth)
        .AddField("mStartColor", &L::mStartColor)
        .AddField("mEndColor", &L::mEndColor);
}

void ZComponentLineRender::SetStartWidth(float width)
{
    mStartWidth = NonNegative(width);
    Rebuild();
}

void ZComponentLineRender::SetEndWidth(float width)
{
    mEndWidth = NonNegative(width);
    Rebuild();
}

void ZComponentLineRender::OnAdd()
{
    ZComponent::OnAdd();
    // Ends an earlier subscription first, so a repeated OnAdd leaves only one callback.
    Unsubscribe();
    // An owner that is not a curve gives null here, and the component stays idle.
    mCurve = dynamic_cast<ZBezierCurve*>(mOwner);
    if (mCurve)
        mCurve->mChangedSignal.Subscribe(this, [this](Any, const ZSignal::Arguments&) { Rebuild(); });
    Rebuild();
}

void ZComponentLineRender::OnRemove()
{
    ZComponent::OnRemove();
    Unsubscribe();
}

void ZComponentLineRender::Unsubscribe()
{
    if (mCurve)
        mCurve->mChangedSignal.Unsubscribe(this);
    mCurve = nullptr;
}

void ZComponentLineRender::Rebuild()
{
    if (!mCurve)
        return;
    // Cleared before the samples are checked, so an empty curve does not keep its old ribbon.
    mMesh.Clear();
    const ZColor& c = mCurve->GetColor();
    const std::vector<vec2>& samples = mCurve->GetApproximation();
    if (samples.empty())
        return;
    ZStripStyle style;
    // The curve's colour tints both ends: 0.5 red here on a curve with 0.5 red gives 0.25.
    style.mStartColor = vec4(mStartColor.r * c.r, mStartColor.g * c.g, mStartColor.b * c.b, mStartColor.a * c.a);
    style.mEndColor = vec4(mEndColor.r * c.r, mEndColor.g * c.g, mEndColor.b * c.b, mEndColor.a * c.a);
    style.mStartWidth = mStartWidth;
    style.mEndWidth = mEndWidth;
    std::vector<vec3> points;
    points.reserve(samples.size());
    for (const vec2& sample : samples)
        points.emplace_back(sample.x, sample.y, 0.0f);
    mMesh = ZMesh::CreateStrip(style, points.data(), static_cast<uint32_t>(points.size()));
}

void ZComponentLineRender::OnDraw(int pass)
{
    // Unsubscribe leaves the mesh filled, so mCurve has to be tested as well.
    if (pass != 0 || mMesh.GetTriangleCount() == 0 || !mCurve)
        return;
    gRender.PushState(ZRenderState::Model);
    gRender.SetMatrix(ZMatrixType::Model, mCurve->GetWorldMatrix());
    gRender.SetShader(gRender.mMaterialColored);
    mMesh.Draw();
    gRender.PopState(ZRenderState::Model);
}
