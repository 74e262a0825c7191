/*
 * Projects gizmo handles to the screen, finds the one under the pointer and picks the world plane
 * that its drag will follow. UpdateFromCamera must run first, since PickHandle and Draw use the
 * screen points it leaves behind. PickHandle enables just the planes whose screen handles contain
 * the pointer, lets the ray choose among them, then enables all again. The chosen name stays
 * selected in the plane set, where IntersectSelected uses it to turn later pointer rays into drag
 * points. Translate and scale gizmos fall back to their axis lines when no plane handle is hit.
 */
#include "editor/tools/ZOrigin.h"

#include "editor/ZSelection.h"
#include "editor/tools/ZToolEx.h"
#include "editor/tools/ZToolSupport.h"
#include "math/MathUtils.h"
#include "math/PolygonGeometry.h"
#include "render/ZRender.h"
#include "scene/ZCameraNode.h"

#include <cmath>

namespace
{
// Compared with a strict less-than, for axis lines and for the rotation ring alike.
constexpr float kPickTolerance = 6.0f;
const vec4 kHandleFill{ 1.0f, 0.5f, 0.0f, 0.5f };

vec3 Flat(const vec2& v)
{
    return vec3(v.x, v.y, 0.0f);
}

vec2 XY(const vec3& v)
{
    return vec2(v.x, v.y);
}

// The plane handle spanned by the screen axes a and b from s: [s, s + k·b, q, s + k·a], q where the
// ray from s + k·b along a meets the ray from s + k·a along b; false when they do not meet.
bool BuildHandle(const vec2& s, const vec2& a, const vec2& b, float k, std::vector<vec2>& out)
{
    const vec2 onB = s + b * k;
    const vec2 onA = s + a * k;
    vec3 q;
    if (!IntersectRays2D(Flat(onB), Flat(a), onA, b, &q))
        return false;
    // With s = (0,0), a = (100,0), b = (0,100) and k = 0.4 the corners are (0,0), (0,40), (40,40),
    // (40,0). DrawPlaneHandle relies on this order. On the failure path above, out is left as it
    // was.
    out = { s, onB, XY(q), onA };
    return true;
}

// A gizmo line: one overlay unit wide, and never narrower than a pixel, since an overlay unit is a
// design unit, which a design resolution larger than the view makes smaller than a pixel.
void DrawGizmoLine(const vec2& a, const vec2& b, const vec4& color)
{
    const float scaleX = gRender.GetMatrix(ZMatrixType::Projection).m[0];
    const float pixels = static_cast<float>(gRender.GetViewportWidth());
    // The first projection element is 2 / visible width for an orthographic view, so this is width
    // / pixels. A 1920-unit view on 960 pixels gives 2 units per pixel. An unusable matrix or
    // viewport falls back to 1, which takes the plain line below.
    const float unitsPerPixel = scaleX > 0.0f && pixels > 0.0f ? 2.0f / (scaleX * pixels) : 1.0f;
    const vec2 d = b - a;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // The zero-length test also guards the division by length below.
    if (unitsPerPixel <= 1.0f || length <= 0.0f)
    {
        gRender.DrawThickLine(a, b, color);
        return;
    }
    // The line becomes a quad of two triangles, offset by half a pixel's worth of units to each
    // side along the normal n. At 2 units per pixel, half is 1 and the quad is 2 units wide.
    const float half = 0.5f * unitsPerPixel;
    const vec2 n(-d.y / length * half, d.x / length * half);
    gRender.FillTriangle(a - n, a + n, b + n, color);
    gRender.FillTriangle(a - n, b + n, b - n, color);
}
} // namespace

// ---- plane set ----

void ZOriginPlaneSet::Add(const std::string& name, const ZOriginPlane& plane)
{
    // List and map share the one copy, so a change made through Find is also seen by the loops
    // over the list, such as Pick and SetPointAll.
    auto copy = std::make_shared<ZOriginPlane>(plane);
    mList.push_back(copy);
    mByName.emplace(name, copy);
}

void ZOriginPlaneSet::Clear()
{
    // The selected name is kept. IntersectSelected returns false until a plane of that name is
    // added again.
    mByName.clear();
    mList.clear();
}

ZOriginPlane* ZOriginPlaneSet::Find(const std::string& name) const
{
    const auto it = mByName.find(name);
    return it == mByName.end() ? nullptr : it->second.get();
}

std::string ZOriginPlaneSet::GetNameAt(size_t index) const
{
    if (index >= mList.size())
        return std::string();
    for (const auto& [name, plane] : mByName)
    {
        // Compares pointers, not plane values: planes with equal contents remain distinct.
        if (plane == mList[index])
            return name;
    }
    return std::string();
}

void ZOriginPlaneSet::EnableAll()
{
    for (auto& plane : mList)
        plane->mEnabled = true;
}

void ZOriginPlaneSet::DisableAll()
{
    for (auto& plane : mList)
        plane->mEnabled = false;
}

void ZOriginPlaneSet::SetPointAll(const vec3& point)
{
    for (auto& plane : mList)
        plane->mPoint = point;
}

std::string ZOriginPlaneSet::Pick(const vec3& p0, const vec3& p1, vec3* hit) const
{
    std::string best;
    // The largest finite float, so the first real hit replaces it. Distances are compared squared,
    // which keeps their order and spares the root.
    float bestDistance = 3.4028235e38f;
    for (size_t i = 0; i < mList.size(); ++i)
    {
        const ZOriginPlane& plane = *mList[i];
        vec3 point;
        if (!plane.mEnabled || IntersectSegmentPlane(p0, p1, plane.mPoint, plane.mNormal, &point) != 1)
            continue;
        const float d = (point - p0).LengthSq();
        if (d != 0.0f && d < bestDistance)
        {
            best = GetNameAt(i);
            // Written only when a nearer hit is found, so the caller's value survives when nothing
            // is picked.
            if (hit)
                *hit = point;
            bestDistance = d;
        }
    }
    return best;
}

bool ZOriginPlaneSet::IntersectSelected(const vec3& p0, const vec3& p1, vec3* point) const
{
    const ZOriginPlane* plane = Find(mSelectedName);
    if (!plane)
        return false;
    vec3 hit;
    // Uses the infinite line, unlike Pick's segment, so a drag can continue past the near and far
    // ends of the ray. The enabled flag plays no part here.
    if (IntersectLinePlane(p0, p1, plane->mPoint, plane->mNormal, &hit) == 0)
        return false;
    if (point)
        *point = hit;
    return true;
}

std::string ZOriginPlaneSet::FindClosestByNormal(const std::vector<std::string>& excluded, const vec3& direction) const
{
    std::string best;
    // Angles from acos reach at most pi, so any usable plane beats this start value. Equal angles
    // keep the first name in map order: XY, then XZ, then YZ.
    float bestAngle = 6.283185f;
    for (const auto& [name, plane] : mByName)
    {
        bool skip = false;
        for (const std::string& e : excluded)
            skip = skip || e == name;
        const float lengths = plane->mNormal.Length() * direction.Length();
        if (skip || lengths == 0.0f)
            continue;
        // Rounding can push the cosine of parallel vectors slightly past 1, where acos would
        // return NaN; hence the clamp. Zero lengths were skipped above to avoid dividing by zero.
        const float angle = std::acos(std::fmax(-1.0f, std::fmin(1.0f, plane->mNormal.Dot(direction) / lengths)));
        if (angle < bestAngle)
        {
            best = name;
            bestAngle = angle;
        }
    }
    return best;
}

// ---- base ----

ZOrigin::ZOrigin(const vec3& position, float size) : mPosition(position), mSize(size)
{
    // Each plane's normal is the axis missing from its name. One local serves all three because
    // Add copies it. The points go stale when mPosition changes, until SetPointAll is called.
    ZOriginPlane plane;
    plane.mPoint = position;
    plane.mNormal = vec3(0.0f, 0.0f, 1.0f);
    mPlanes.Add("XY", plane);
    plane.mNormal = vec3(0.0f, 1.0f, 0.0f);
    mPlanes.Add("XZ", plane);
    plane.mNormal = vec3(1.0f, 0.0f, 0.0f);
    mPlanes.Add("YZ", plane);
}

int ZOrigin::PickAxisHandle(const vec2& screen, const std::vector<vec2>& ends, const vec3& cameraPosition)
{
    // Indexed by axis: the plane perpendicular to it, in which it could not be dragged. For X that
    // is YZ; with the camera straight along +Z from the gizmo, XY has angle 0 against 90 degrees
    // for XZ and is selected.
    static const char* const kExcluded[3] = { "YZ", "XZ", "XY" };
    const int axis = PickAxis(screen, ends);
    if (axis < 0)
        return kHandleNone;
    // The drag plane of an axis is the one that contains it and faces the viewer most directly.
    const std::string name = mPlanes.FindClosestByNormal({ kExcluded[axis] }, cameraPosition - mPosition);
    if (name.empty())
        return kHandleNone;
    mPlanes.SetSelected(name);
    // Relies on the axis identifiers being consecutive: axis 1 gives 4 + 1 = 5, kHandleAxisY.
    return kHandleAxisX + axis;
}

int ZOrigin::PickAxis(const vec2& screen, const std::vector<vec2>& ends) const
{
    for (size_t i = 0; i < ends.size(); ++i)
    {
        // An axis seen end-on projects to a point: it is no line and cannot be taken.
        const vec2 d = ends[i] - mScreenOrigin;
        if (d.x * d.x + d.y * d.y < 1e-6f)
            continue;
        float distance = 0.0f;
        if (DistanceToSegment(Flat(screen), Flat(mScreenOrigin), Flat(ends[i]), &distance) && distance < kPickTolerance)
            return static_cast<int>(i);
    }
    return -1;
}

void ZOrigin::DrawPlaneHandle(const std::vector<vec2>& handle, bool filled, const vec4& first, const vec4& second) const
{
    if (handle.size() < 4)
        return;
    if (filled)
    {
        gRender.FillTriangle(handle[0], handle[1], handle[2], kHandleFill);
        gRender.FillTriangle(handle[0], handle[2], handle[3], kHandleFill);
    }
    // Each outer edge takes the colour of the axis it touches: corner 1 lies on the second axis
    // and corner 3 on the first. For XY that means green at the Y axis and red at the X axis.
    DrawGizmoLine(handle[1], handle[2], first);
    DrawGizmoLine(handle[2], handle[3], second);
}

// ---- translate ----

ZTranslateOrigin::ZTranslateOrigin(const vec3& position, float size) : ZOrigin(position, size) {}

void ZTranslateOrigin::UpdateFromCamera(ZCameraNode* camera)
{
    if (!camera)
        return;
    mScreenOrigin = tools::ProjectToScreen(camera, mPosition);
    const vec3 eye = camera->LocalToWorld(vec3(0.0f, 0.0f, 0.0f));
    const vec3 units[3] = { vec3(1.0f, 0.0f, 0.0f), vec3(0.0f, 1.0f, 0.0f), vec3(0.0f, 0.0f, 1.0f) };
    const float towards[3] = { eye.x - mPosition.x, eye.y - mPosition.y, eye.z - mPosition.z };
    vec2 axes[3];
    for (int i = 0; i < 3; ++i)
    {
        // Turns each axis towards the camera's side of the gizmo, so an eye at x = -5 with the
        // gizmo at x = 0 makes X point to negative x.
        const float s = towards[i] > 0.0f ? 1.0f : -1.0f;
        const vec2 end = tools::ProjectToScreen(camera, mPosition + units[i] * s);
        // One world unit is projected, scaled by mSize and limited to mSize. With mSize 100, a
        // unit covering 3 screen units would give 300 and is cut to 100, while a foreshortened one
        // covering 0.25 gives 25.
        axes[i] = XY(ClampLength(Flat((end - mScreenOrigin) * mSize), mSize));
    }
    mAxisEndX = mScreenOrigin + axes[0];
    mAxisEndY = mScreenOrigin + axes[1];
    mAxisEndZ = mScreenOrigin + axes[2];
    mHandleXZ.clear();
    mHandleYZ.clear();
    // A handle whose axes project parallel keeps no polygon (the XY one keeps its last).
    BuildHandle(mScreenOrigin, axes[0], axes[1], mHandleFraction, mHandleXY);
    BuildHandle(mScreenOrigin, axes[0], axes[2], mHandleFraction, mHandleXZ);
    BuildHandle(mScreenOrigin, axes[1], axes[2], mHandleFraction, mHandleYZ);
}

int ZTranslateOrigin::PickHandle(const ZToolMouseInput& input, const vec3& cameraPosition)
{
    mPlanes.SetPointAll(mPosition);
    // Handles can overlap on screen. Leaving enabled just those under the pointer lets Pick settle
    // the overlap by the plane hit nearest to the ray's start.
    mPlanes.DisableAll();
    const std::pair<const char*, const std::vector<vec2>*> handles[3] = { { "XY", &mHandleXY },
                                                                         { "XZ", &mHandleXZ },
                                                                         { "YZ", &mHandleYZ } };
    for (const auto& [name, polygon] : handles)
    {
        if (polygon->size() >= 3 && IsPointInPolygon(*polygon, input.mScreenPoint))
            mPlanes.Find(name)->SetEnabled(true);
    }
    std::string name = mPlanes.Pick(input.mRayNear, input.mRayFar);
    // Restored before the early return below, so the disabled state never outlasts the call.
    mPlanes.EnableAll();
    int handle = kHandleNone;
    if (name == "XY")
        handle = kHandleXY;
    else if (name == "XZ")
        handle = kHandleXZ;
    else if (name == "YZ")
        handle = kHandleYZ;
    // Axes are tried only after the plane handles, so a plane handle wins where both lie under the
    // pointer. PickAxisHandle selects the plane itself.
    if (name.empty())
        return PickAxisHandle(input.mScreenPoint, { mAxisEndX, mAxisEndY, mAxisEndZ }, cameraPosition);
    mPlanes.SetSelected(name);
    return handle;
}

void ZTranslateOrigin::Draw(int activeHandle) const
{
    DrawPlaneHandle(mHandleXY, activeHandle == kHandleXY, tools::kGreen, tools::kRed);
    DrawPlaneHandle(mHandleXZ, activeHandle == kHandleXZ, tools::kBlue, tools::kRed);
    DrawPlaneHandle(mHandleYZ, activeHandle == kHandleYZ, tools::kBlue, tools::kGreen);
    DrawGizmoLine(mScreenOrigin, mAxisEndX, activeHandle == kHandleAxisX ? tools::kOrange : tools::kRed);
    DrawGizmoLine(mScreenOrigin, mAxisEndY, activeHandle == kHandleAxisY ? tools::kOrange : tools::kGreen);
    DrawGizmoLine(mScreenOrigin, mAxisEndZ, activeHandle == kHandleAxisZ ? tools::kOrange : tools::kBlue);
}

// ---- rotate ----

ZRotateOrigin::ZRotateOrigin(const vec3& position, float size) : ZOrigin(position, size) {}

void ZRotateOrigin::UpdateFromCamera(ZCameraNode* camera)
{
    if (!camera)
        return;
    float f = 1.0f;
    // In a perspective view, size on screen falls with depth, so the world radius grows with the
    // depth along the camera's forward direction: at depth 10 it is 10 times mSize. An
    // orthographic view needs no correction.
    if (!tools::IsOrtho(camera))
        f = (mPosition - camera->GetEyePosition()).Dot(camera->GetForward());
    mScreenOrigin = tools::ProjectToScreen(camera, mPosition);
    mLabelPosition = mScreenOrigin;
    mHandleXY.clear();
    constexpr int kRingPoints = 50;
    for (int i = 0; i < kRingPoints; ++i)
    {
        const float t = 6.283185f * static_cast<float>(i) / static_cast<float>(kRingPoints);
        const vec2 p =
            tools::ProjectToScreen(camera, mPosition + vec3(std::cos(t), std::sin(t), 0.0f) * (mSize * f));
        // The label ends up at the ring's rightmost x but keeps the centre's y.
        if (p.x > mLabelPosition.x)
            mLabelPosition.x = p.x;
        mHandleXY.push_back(p);
    }
}

int ZRotateOrigin::PickHandle(const ZToolMouseInput& input)
{
    mPlanes.SetPointAll(mPosition);
    mPlanes.DisableAll();
    std::vector<vec2> ring = mHandleXY;
    // The stored ring does not repeat its first point, so the closing segment has to be added for
    // the distance test. Draw closes it with the modulo instead.
    if (!ring.empty())
        ring.push_back(ring.front());
    float distance = 0.0f;
    if (DistanceToPolyline(ring, input.mScreenPoint, &distance) && distance < kPickTolerance)
        mPlanes.Find("XY")->SetEnabled(true);
    const std::string name = mPlanes.Pick(input.mRayNear, input.mRayFar);
    mPlanes.EnableAll();
    if (name.empty())
        return kHandleNone;
    mPlanes.SetSelected(name);
    return kHandleXY;
}

void ZRotateOrigin::Draw(int activeHandle) const
{
    const vec4& color = activeHandle == kHandleXY ? tools::kOrange : tools::kGreen;
    for (size_t i = 0; i < mHandleXY.size(); ++i)
        DrawGizmoLine(mHandleXY[i], mHandleXY[(i + 1) % mHandleXY.size()], color);
}

// ---- scale ----

ZScaleOrigin::ZScaleOrigin(const vec3& position, float size) : ZOrigin(position, size) {}

void ZScaleOrigin::UpdateFromCamera(ZCameraNode* camera)
{
    if (!camera || !mSelection)
        return;
    if (mSelection->GetCount() == 1)
    {
        if (ZNode2D* node = mSelection->GetSelection().front())
        {
            mPosition = tools::AnchorWorldPoint(node);
            const vec2 fractions = tools::AnchorFractions(node);
            // The gizmo's axes follow the node's own rotation, so the plane normals are turned
            // with it.
            const float turn = -node->GetWorldRotation();
            mPlanes.SetPointAll(mPosition);
            // Near these edges of the node the axis is reversed: an anchor x fraction of 0.9 gives
            // sx = -1, while 0.5 gives 1. The signs enter the normals below, which also serve as
            // the drawn axis directions.
            const float sy = fractions.y < 0.2f ? -1.0f : 1.0f;
            const float sx = fractions.x > 0.8f ? -1.0f : 1.0f;
            mPlanes.Find("XY")->SetNormal(tools::RotateZ(vec3(0.0f, 0.0f, 1.0f), turn).Normalize());
            mPlanes.Find("XZ")->SetNormal(tools::RotateZ(vec3(0.0f, sy, 0.0f), turn).Normalize());
            mPlanes.Find("YZ")->SetNormal(tools::RotateZ(vec3(sx, 0.0f, 0.0f), turn).Normalize());
        }
    }
    // With a selection count other than one, mPosition and the planes keep their earlier values
    // and only the projection is renewed.
    mScreenOrigin = tools::ProjectToScreen(camera, mPosition);
    const vec2 s = mScreenOrigin;
    auto axisEnd = [&](const char* plane) {
        const vec2 end = tools::ProjectToScreen(camera, mPosition + mPlanes.Find(plane)->GetNormal());
        return s + XY(ClampLength(Flat((end - s) * mSize), mSize));
    };
    mAxisEndX = axisEnd("YZ");
    mAxisEndY = axisEnd("XZ");
    const vec2 a = s + (mAxisEndY - s) * 0.4f;
    const vec2 b = s + (mAxisEndX - s) * 0.4f;
    // The third corner is the midpoint of a and b, so the handle looks like a triangle yet keeps
    // the four corners DrawPlaneHandle needs. Axis ends 100 units right and up give a = (0,40), b
    // = (40,0) and midpoint (20,20) relative to s.
    mHandleXY = { s, a, (a + b) * 0.5f, b };
}

int ZScaleOrigin::PickHandle(const ZToolMouseInput& input, const vec3& cameraPosition)
{
    // The plane points are not refreshed here, unlike in the other gizmos; they come from
    // UpdateFromCamera.
    mPlanes.DisableAll();
    if (mHandleXY.size() >= 3 && IsPointInPolygon(mHandleXY, input.mScreenPoint))
        mPlanes.Find("XY")->SetEnabled(true);
    std::string name = mPlanes.Pick(input.mRayNear, input.mRayFar);
    mPlanes.EnableAll();
    int handle = name == "XY" ? kHandleXY : kHandleNone;
    // Only two ends are passed, so the result is the X axis, the Y axis or none, never Z.
    if (name.empty())
        return PickAxisHandle(input.mScreenPoint, { mAxisEndX, mAxisEndY }, cameraPosition);
    mPlanes.SetSelected(name);
    return handle;
}

void ZScaleOrigin::Draw(int activeHandle) const
{
    DrawPlaneHandle(mHandleXY, activeHandle == kHandleXY, tools::kGreen, tools::kRed);
    DrawGizmoLine(mScreenOrigin, mAxisEndX, activeHandle == kHandleAxisX ? tools::kOrange : tools::kRed);
    DrawGizmoLine(mScreenOrigin, mAxisEndY, activeHandle == kHandleAxisY ? tools::kOrange : tools::kGreen);
}
