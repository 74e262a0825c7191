/*
 * Traces the beam into two parallel lists and draws it from them. UpdateLaserPoints rebuilds Infos
 * and Points from scratch, on each update once started and whenever the enabled state is set, and
 * then hands over to the script. OnDraw does no casting of its own: after the start it joins the
 * stored points, beginning at the node's current position, and before the start it draws only a
 * preview from the rotation.
 */
#include "game/ZComponentLaser.h"

#include "core/RegisterType.h"
#include "core/ZLog.h"
#include "render/ZRender.h"
#include "scene/ZNode2D.h"
#include "script/ZComponentScript.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace
{
const bool sRegistered = [] {
    RegisterType<ZComponentLaser>("ZComponentLaser", &ZComponentLaser::Reflect);
    return true;
}();

constexpr float kPi = 3.1415925f;

vec4 ToVec4(const ZColor& c)
{
    return vec4(c.r, c.g, c.b, c.a);
}

// The rotation and scale part of m applied to v.
vec2 TurnBy(const mat4x4& m, const vec2& v)
{
    return vec2(m[0] * v.x + m[4] * v.y, m[1] * v.x + m[5] * v.y);
}
} // namespace

ZComponentLaser::ZComponentLaser()
{
    SetName("Laser");
}

ZMetaData* ZComponentLaser::GetMetaData() const
{
    return ::GetMetaData<ZComponentLaser>();
}

void ZComponentLaser::Reflect(ZMetaData& meta)
{
    using L = ZComponentLaser;
    // Rotation and reflection count are reflected as properties so that writes go through their
    // setters, which refresh the cached radians and check the bound.
    meta.AddBase<ZComponent, L>()
        .AddConstructor<L>()
        .AddProperty("mMaxReflections", &L::GetMaxReflections, &L::SetMaxReflections)
        .AddProperty("mRotation", &L::GetRotation, &L::SetRotation)
        .AddProperty("mColor", &L::GetColor, &L::SetColor, { "Color" })
        .AddField("mPreviewLength", &L::mPreviewLength)
        .AddField("mLaserWidth", &L::mLaserWidth)
        .AddField("mMaxReflectionLength", &L::mMaxReflectionLength)
        .AddField("mIsActive", &L::mIsActive);
}

void ZComponentLaser::SetRotation(float degrees)
{
    mRotation = degrees;
    mRotationRadians = degrees * kPi / 180.0f;
}

void ZComponentLaser::SetMaxReflections(int count)
{
    if (count > kReflectionBound)
        LogError("ZComponentLaser: " + std::to_string(count) + " reflections asked for; the beam stops after " +
                 std::to_string(kReflectionBound));
    mMaxReflections = count;
}

void ZComponentLaser::SetEnabled(bool enabled)
{
    // The base call comes first because the trace reads IsEnabled; after disabling, the trace just
    // empties both lists.
    ZComponent::SetEnabled(enabled);
    UpdateLaserPoints();
}

void ZComponentLaser::OnUpdate(float)
{
    if (IsStarted())
        UpdateLaserPoints();
}

void ZComponentLaser::UpdateLaserPoints()
{
    // Emptied before the early return, so a beam that is switched off leaves no old points to
    // draw.
    Infos.clear();
    Points.clear();
    if (!mOwner || !mIsActive || !IsEnabled())
        return;
    mOwner->UpdateMatrixIfNeeded();
    vec2 direction = TurnBy(mOwner->GetWorldMatrix(), vec2(std::cos(mRotationRadians), std::sin(mRotationRadians)));
    const vec3 o = mOwner->GetWorldPosition();
    vec2 origin(o.x, o.y);
    ZNode2D* root = mOwner->GetRoot();
    const int tag = mOwner->GetTag();
    auto sameTag = [tag](ZCollider2D* collider) { return collider->GetTag() == tag; };
    // The loop makes one cast more than there are reflections: 0 gives a single cast, 300 is cut
    // to 256 and gives at most 257, and -1 gives none.
    const int reflections = std::min(mMaxReflections, kReflectionBound);
    for (int cast = 0; cast <= reflections; ++cast)
    {
        const ZRay2D ray(origin, direction);
        ZNodeRayCastInfo info;
        if (root)
            info = ZCollider2D::RayCast(root, ray, mMaxReflectionLength, sameTag);
        Infos.push_back(info);
        if (info.IsNull)
        {
            // A miss ends the beam at full reach. Each cast adds one entry to both lists, so
            // Infos[i] always describes the segment ending at Points[i].
            Points.push_back(ray.PointAt(mMaxReflectionLength));
            break;
        }
        Points.push_back(info.Point);
        origin = info.Point;
        const vec2 d = ray.GetDirection();
        const vec2 n = info.Normal;
        const float nn = n.Dot(n);
        // Mirrors d about the surface; dividing by n·n means the normal need not have unit length.
        // For d = (1, -1) and n = (0, 2), d·n is -2 and nn is 4, which gives (1, 1). A zero normal
        // lets the beam go straight on.
        direction = nn > 0.0f ? d - n * (2.0f * d.Dot(n) / nn) : d;
    }
    // Called last, so the script finds both lists complete.
    CallScript();
}

void ZComponentLaser::CallScript()
{
    // Relies on the caller having checked mOwner.
    auto* script = dynamic_cast<ZComponentScript*>(mOwner->GetComponent("Script"));
    if (!script || !script->GetSelfObject().IsValid() || !script->GetScriptEnvironment())
        return;
    const ZLuaReference function = script->GetScriptEnvironment()->Get("OnRayCast");
    // A script without an OnRayCast function is passed over silently; an error raised inside it is
    // printed and goes no further.
    if (function.GetType() != LUA_TFUNCTION)
        return;
    const ZLuaCallResult result = ZLuaProtectedFunction(function).Call();
    if (!result.mOk)
    {
        std::printf("LUA ERROR: %s\n", result.mError.c_str());
        std::fflush(stdout);
    }
}

void ZComponentLaser::OnDraw(int pass)
{
    if (pass != 1 || !mIsActive || !mOwner)
        return;
    const vec4 color = ToVec4(mColor);
    gRender.PushState(ZRenderState::Model);
    // Points are already in world coordinates, so the node's own matrix must not be applied again.
    gRender.SetMatrix(ZMatrixType::Model, mat4x4::Identity);
    const vec3 s3 = mOwner->GetWorldPosition();
    const vec2 start(s3.x, s3.y);
    if (!IsStarted())
    {
        const vec2 reach = TurnBy(mOwner->GetWorldMatrix(), vec2(std::cos(mRotationRadians) * mPreviewLength,
                                                                 std::sin(mRotationRadians) * mPreviewLength));
        gRender.DrawLine(start, start + reach, color);
    }
    else
    {
        vec2 p = start;
        const float half = mLaserWidth * 0.5f;
        for (const vec2& point : Points)
        {
            const vec2 delta = point - p;
            const float length = delta.Length();
            const vec2 u = length > 0.0f ? delta * (1.0f / length) : vec2(0.0f, 0.0f);
            // Half the width, at right angles to the segment. From (0, 0) to (10, 0) with width 2,
            // w is (0, 1) and the two triangles fill the band from y = -1 to y = 1. A segment of
            // no length gives a zero w, and only its disc shows.
            const vec2 w = vec2(-u.y, u.x) * half;
            gRender.FillTriangle(p + w, point + w, point - w, color);
            gRender.FillTriangle(p + w, p - w, point - w, color);
            // The disc is as wide as the band and fills the gap where two segments meet at an
            // angle.
            gRender.FillEllipse(point, vec2(mLaserWidth, mLaserWidth), color, true, 8);
            p = point;
        }
    }
    gRender.PopState(ZRenderState::Model);
}
