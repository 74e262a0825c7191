/*
 * Keeps an ellipse outline in step with the node's size and point count. A changed size or an
 * accepted count leads to RebuildPolygon, which refills the polygon from the stored values and
 * then notifies its subscribers. The count starts at zero, and a rebuild then leaves the polygon
 * empty.
 */
#include "physics/ZColliderEllipse.h"

#include "core/RegisterType.h"

#include <cmath>

namespace
{
const bool sRegistered = [] {
    RegisterType<ZColliderEllipse>("ZColliderEllipse", &ZColliderEllipse::Reflect);
    return true;
}();

constexpr float kPi = 3.1415925f;
} // namespace

ZColliderEllipse::ZColliderEllipse(const std::string& name) : ZIndexedPolygonColliderBase(name) {}

ZMetaData* ZColliderEllipse::GetMetaData() const
{
    return ::GetMetaData<ZColliderEllipse>();
}

void ZColliderEllipse::Reflect(ZMetaData& meta)
{
    using C = ZColliderEllipse;
    meta.AddBase<ZIndexedPolygonColliderBase, C>()
        .AddConstructor<C>()
        .AddProperty("PointNumber", &C::GetPointNumber, &C::SetPointNumber);
}

void ZColliderEllipse::SetPointNumber(int count)
{
    if (count < 3 || count > 100)
        return;
    mPointNumber = count;
    RebuildPolygon();
}

void ZColliderEllipse::Setup(const vec2& size, int pointCount, const vec3& position)
{
    mPointNumber = pointCount;
    mPolygon->Clear();
    // Filled here because SetSize returns early, without a rebuild, when the node already has this
    // size.
    AddEllipsePoints(size, pointCount);
    SetPosition(position);
    SetSize(size);
}

void ZColliderEllipse::SetSize(const vec2& size)
{
    if (IsSameSize(size))
        return;
    // Stored first: RebuildPolygon reads the size back through GetSize.
    ZNode2D::SetSize(size);
    RebuildPolygon();
}

void ZColliderEllipse::AddEllipsePoints(const vec2& size, int count)
{
    const float w = size.x * 0.5f;
    const float h = size.y * 0.5f;
    for (int i = 0; i < count; ++i)
    {
        const float theta = static_cast<float>(i) * 2.0f * kPi / static_cast<float>(count);
        // Size (4, 2) with count 4 gives, up to rounding, (4, -1), (2, 0), (0, -1), (2, -2).
        mPolygon->AddVertex(vec2(w + w * std::cos(theta), -h + h * std::sin(theta)));
    }
}

void ZColliderEllipse::RebuildPolygon()
{
    mPolygon->Clear();
    AddEllipsePoints(GetSize(), mPointNumber);
    EmitPolygonChanged();
}
