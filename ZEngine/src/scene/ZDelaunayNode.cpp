/*
 * Builds a mesh of triangles when needed and recolours it on every draw. Draw compares the current
 * size with mBuiltSize, calls Build if it differs or a setter raised mRebuildNeeded, then runs
 * UpdateColors and submits the mesh. Build gives each triangle three vertices of its own, and
 * UpdateColors relies on this to keep a facet in one flat colour. The vertex colours are also the
 * memory of the fade, so a rebuild starts it again from the node's colour.
 */
#include "scene/ZDelaunayNode.h"

#include "core/RegisterType.h"
#include "core/ZClock.h"
#include "math/ZRandom.h"
#include "render/ZRender.h"

#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace
{
const bool sDelaunayNodeRegistered = [] {
    RegisterType<ZDelaunayNode>("ZDelaunayNode", &ZDelaunayNode::Reflect);
    return true;
}();

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using VertexBase = CGAL::Triangulation_vertex_base_with_info_2<uint32_t, Kernel>;
using DataStructure = CGAL::Triangulation_data_structure_2<VertexBase>;
using Delaunay = CGAL::Delaunay_triangulation_2<Kernel, DataStructure>;

// Upper bound of a fade step, one sixtieth of a second: a long frame does not make the colours
// jump.
constexpr float kMaxStep = 0.016666668f;

// Point indices, three per triangle; empty when the points span no area (all on one line).
std::vector<uint32_t> Triangulate(const std::vector<std::pair<double, double>>& points)
{
    std::vector<std::pair<Kernel::Point_2, uint32_t>> input;
    input.reserve(points.size());
    // The index travels with its point as vertex info, because inserting a range may reorder the
    // points.
    for (size_t i = 0; i < points.size(); ++i)
        input.emplace_back(Kernel::Point_2(points[i].first, points[i].second), static_cast<uint32_t>(i));
    Delaunay triangulation;
    triangulation.insert(input.begin(), input.end());
    std::vector<uint32_t> indices;
    if (triangulation.dimension() < 2)
        return indices;
    for (auto face = triangulation.finite_faces_begin(); face != triangulation.finite_faces_end(); ++face)
    {
        for (int i = 0; i < 3; ++i)
            indices.push_back(face->vertex(i)->info());
    }
    return indices;
}

// Relative comparison that absorbs rounding: 201 against 200 differs by 0.005 and counts, a change
// below one millionth of the built value does not. A built size of 0 is compared absolutely, which
// avoids dividing by zero.
bool Differs(float value, float built)
{
    const float scale = built == 0.0f ? 1.0f : built;
    return std::fabs((value - built) / scale) >= 1e-6f;
}
} // namespace

ZDelaunayNode::ZDelaunayNode()
{
    mMesh.SetMode(ZMesh::Triangles);
    SetName("ZDelaunayNode");
}

ZDelaunayNode::~ZDelaunayNode()
{
    mLight.reset();
}

ZMetaData* ZDelaunayNode::GetMetaData() const
{
    return ::GetMetaData<ZDelaunayNode>();
}

void ZDelaunayNode::Reflect(ZMetaData& meta)
{
    using D = ZDelaunayNode;
    meta.AddBase<ZNode2D, D>()
        .AddConstructor<D>()
        .AddProperty("PointsCount", &D::GetPointsCount, &D::SetPointsCount)
        .AddField("mLightName", &D::mLightName)
        .AddField("mLightRadius", &D::mLightRadius)
        .AddField("mFadeCoeff", &D::mFadeCoeff);
}

void ZDelaunayNode::SetSize(const vec2& size)
{
    ZNode2D::SetSize(size);
    mRebuildNeeded = true;
}

void ZDelaunayNode::SetPointsCount(int count)
{
    mPointsCount = count;
    mRebuildNeeded = true;
}

void ZDelaunayNode::Build()
{
    mMesh.Clear();
    mMesh.SetMode(ZMesh::Triangles);
    const vec2 size = GetSizeInPoints();
    mRebuildNeeded = false;
    // Zero points means an empty mesh, without even the two triangles the corners alone would
    // give.
    if (mPointsCount == 0)
        return;

    const double w = size.x, h = size.y;
    std::vector<std::pair<double, double>> points = { { 0.0, 0.0 }, { w, 0.0 }, { w, h }, { 0.0, h } };
    // At the limit of 10921 points there are 2 * 10921 + 2 = 21844 triangles, hence 65532
    // vertices.
    const int count = std::min(mPointsCount, kMaxPoints);
    for (int i = 0; i < count; ++i)
    {
        // The margin of 0.1 keeps random points off the edges, so that the corners alone form the
        // hull.
        const vec2 p = RandomInRange(vec2(0.1f, 0.1f), vec2(size.x - 0.1f, size.y - 0.1f));
        points.emplace_back(p.x, p.y);
    }
    const std::vector<uint32_t> indices = Triangulate(points);
    const ZColor& color = GetColor();
    ZVertex vertex;
    vertex.mColor = vec4(color.r, color.g, color.b, color.a);
    for (uint32_t index : indices)
    {
        vertex.mPosition = vec3(static_cast<float>(points[index].first), static_cast<float>(points[index].second), 0.0f);
        mMesh.AddVertex(vertex);
    }
    mBuiltSize = size;
}

void ZDelaunayNode::UpdateColors()
{
    // The light found by name is kept and searched for again only once it has no parent, so a new
    // mLightName is not looked up while the old light is still attached.
    if (!mLight || !mLight->GetParent())
    {
        ZNode2D* root = GetRoot();
        mLight = root ? root->FindNode(mLightName) : nullptr;
    }
    std::vector<ZVertex>& vertices = mMesh.GetVertices();
    if (!mLight)
    {
        const ZColor& c = GetColor();
        for (ZVertex& v : vertices)
            v.mColor = vec4(c.r, c.g, c.b, c.a);
        return;
    }
    const ZColor& light = mLight->GetColor();
    // The light is brought into local space, where the vertices are, so mLightRadius is in local
    // units too.
    const vec3 centre = WorldToLocal(mLight->GetWorldPosition());
    const float dt = std::min(ZClock::GetGlobal().GetDelta(), kMaxStep);
    // The lower bound keeps the division by the radius valid for zero or negative settings.
    const float radius = std::max(mLightRadius, 0.01f);
    // Share of the remaining gap closed in this draw: 1.5 at a sixtieth of a second is 0.025.
    const float t = dt * mFadeCoeff;
    auto clamp01 = [](float v) { return v > 1.0f ? 1.0f : (v <= 0.0f ? 0.0f : v); };
    for (size_t i = 0; i + 2 < vertices.size(); i += 3)
    {
        const vec3& a = vertices[i].mPosition;
        const vec3& b = vertices[i + 1].mPosition;
        const vec3& c = vertices[i + 2].mPosition;
        const float cx = (a.x + b.x + c.x) / 3.0f, cy = (a.y + b.y + c.y) / 3.0f;
        const float d = std::hypot(cx - centre.x, cy - centre.y) / radius;
        // Falls linearly from 1 at the light to 0 at the radius: a quarter of the radius away
        // gives 0.75.
        const float f = d > 1.0f ? 0.0f : 1.0f - std::max(d, 0.0f);
        const vec4 target(light.r * f, light.g * f, light.b * f, light.a);
        // Reading one vertex is enough, since all three hold the same colour.
        const vec4& from = vertices[i].mColor;
        const vec4 next(clamp01(from.x * (1.0f - t) + target.x * t), clamp01(from.y * (1.0f - t) + target.y * t),
                        clamp01(from.z * (1.0f - t) + target.z * t), clamp01(from.w * (1.0f - t) + target.w * t));
        vertices[i].mColor = vertices[i + 1].mColor = vertices[i + 2].mColor = next;
    }
}

void ZDelaunayNode::Draw()
{
    const vec2 size = GetSizeInPoints();
    if (!mBuiltSize || Differs(size.x, mBuiltSize->x) || Differs(size.y, mBuiltSize->y))
        mRebuildNeeded = true;
    if (mRebuildNeeded)
        Build();
    UpdateColors();
    if (mMesh.GetVertexCount() == 0)
        return;
    gRender.SetBlendMode(ZBlendMode::Normal);
    gRender.SetMatrix(ZMatrixType::Model, mWorldMatrix);
    gRender.SetShader(gRender.mMaterialColored);
    mMesh.Draw();
}
