/*
 * Turns a node's position, rotation and lens settings into the eye, up vector, view and projection
 * of its camera base. SetPosition and Update carry the node position into world space as the eye,
 * and Update also derives the up vector from the summed rotations. UpdateProjection has to run
 * after them, because outside flight mode it is the step that turns the view to the new target and
 * up vector. For a selected node, Visit draws the viewing volume, which ComputeFrustum builds from
 * the node's world matrix and not from the camera's view matrix.
 */
#include "scene/ZCameraNode.h"

#include "core/RegisterType.h"
#include "render/ZRender.h"

#include <cmath>

namespace
{
// Runs during static initialisation; the bool exists only to give the registration something to
// initialise.
const bool sCameraNodeRegistered = [] {
    RegisterType<ZCameraNode>("ZCameraNode", &ZCameraNode::Reflect);
    return true;
}();

constexpr float kPi = 3.1415925f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;
const vec4 kFrustumColor{ 1.0f, 0.0f, 0.0f, 1.0f };
const vec4 kPlaneColor{ 0.0f, 0.0f, 1.0f, 1.0f };

// Corner signs in drawing order: (-x, -y), (-x, +y), (+x, +y), (+x, -y).
constexpr float kCornerX[4] = { -1.0f, -1.0f, 1.0f, 1.0f };
constexpr float kCornerY[4] = { -1.0f, 1.0f, 1.0f, -1.0f };

float RoundToThousandth(float v)
{
    return std::round(v * 1000.0f) / 1000.0f;
}

// Where the segment a-b crosses the plane z = 0; false when it lies beside the plane or in it.
bool SegmentMeetsScenePlane(const vec3& a, const vec3& b, vec3& point)
{
    const float dz = b.z - a.z;
    if (dz == 0.0f)
        return false;
    // With a.z = 5 and b.z = -15, t is 5 / 20 = 0.25. An end point on the plane counts as a
    // crossing, since t may be 0 or 1.
    const float t = -a.z / dz;
    if (t < 0.0f || t > 1.0f)
        return false;
    point = a + (b - a) * t;
    return true;
}
} // namespace

ZCameraNode::ZCameraNode()
{
    SetName("ZCameraNode");
    // Centred on the eye: the anchor is half the size, whatever size the node takes.
    mIsAnchorPercent = true;
    mAnchor = vec2(0.5f, 0.5f);
}

ZMetaData* ZCameraNode::GetMetaData() const
{
    return ::GetMetaData<ZCameraNode>();
}

void ZCameraNode::Reflect(ZMetaData& meta)
{
    using C = ZCameraNode;
    meta.AddBase<ZNode2D, C>()
        .AddConstructor<C>()
        .AddProperty("Eye", &C::GetEyePosition, &C::SetEyePosition)
        .AddProperty("SaveDirection", &C::GetSaveDirection, &C::SetSaveDirection)
        .AddProperty("FlightMode", &C::GetFlightMode, &C::SetFlightMode)
        .AddProperty("Up", &C::GetUpVector, &C::SetUpVector)
        .AddProperty("Target", &C::GetTarget, &C::SetTarget)
        .AddProperty("NearPlane", &C::GetNearPlane, &C::SetNearPlane)
        .AddProperty("FarPlane", &C::GetFarPlane, &C::SetFarPlane)
        .AddProperty("Projection", &C::GetProjectionName, &C::SetProjectionName)
        .AddProperty("FOV", &C::GetFOV, &C::SetFOV)
        .AddProperty("Width", &C::GetWidth, &C::SetWidth)
        .AddProperty("Height", &C::GetHeight, &C::SetHeight);
}

std::string ZCameraNode::GetProjectionName() const
{
    return mProjection == kPerspective ? "Perspective" : "Ortho";
}

void ZCameraNode::SetProjectionName(const std::string& name)
{
    if (name == "Ortho")
        mProjection = kOrtho;
    else if (name == "Perspective")
        mProjection = kPerspective;
}

void ZCameraNode::SetPosition(const vec3& position)
{
    const vec3 eye = mParent ? mParent->LocalToWorld(position) : position;
    // Keeps the target at the eye's x and y on the scene plane, so moving the camera does not tilt
    // its view.
    if (mSaveDirection)
        mTarget = vec3(eye.x, eye.y, 0.0f);
    SetEye(eye);
    ZNode2D::SetPosition(position);
}

void ZCameraNode::Update(float dt)
{
    ZNode2D::Update(dt);

    vec3 eye = mPosition;
    if (mParent)
    {
        // A moving ancestor shifts the eye without a SetPosition call, so the target is centred
        // again here; without a parent it is left alone.
        eye = mParent->LocalToWorld(mPosition);
        if (mSaveDirection)
            mTarget = vec3(eye.x, eye.y, 0.0f);
    }
    SetEye(eye);

    float rotation = 0.0f;
    for (const ZNode2D* node = this; node; node = node->GetParent())
        rotation += node->GetRotation();
    // Rotation 0 gives the up vector (0, 1) and 90 gives (1, 0). Rounding removes the tiny
    // remainders of the float cosine, and normalising then restores unit length. An up vector set
    // from outside is overwritten here.
    const float angle = (90.0f - rotation) * kDegToRad;
    vec2 up(RoundToThousandth(std::cos(angle)), RoundToThousandth(std::sin(angle)));
    up.NormalizeSelf();
    mUpVector = vec3(up.x, up.y, 0.0f);
}

void ZCameraNode::UpdateProjection()
{
    const bool usable = mWidth > 0.0f && mHeight > 0.0f && mNearPlane != mFarPlane;
    if (usable && mProjection == kPerspective)
    {
        const float aspect = mWidth / mHeight;
        const float half = mFieldOfView * kDegToRad * 0.5f;
        // SetPerspective divides the tangent by the aspect, so it is multiplied in here and
        // mFieldOfView ends up horizontal. For 90 degrees and a 200 by 100 box, the angle passed
        // is about 126.9 and the vertical view about 53.1.
        const float angle = 2.0f * std::atan(std::tan(half) * aspect) * kRadToDeg;
        SetPerspective(angle, mWidth, mHeight, mNearPlane, mFarPlane);
    }
    else if (usable && mProjection == kOrtho)
    {
        SetOrtho(-mWidth * 0.5f, mWidth * 0.5f, mHeight * 0.5f, -mHeight * 0.5f, mNearPlane, mFarPlane);
    }
    if (!mFlightMode)
        LookAt(mEye, mTarget, mUpVector);
}

ZCameraNode::Frustum ZCameraNode::ComputeFrustum()
{
    Frustum frustum;
    frustum.mApex = LocalToWorld(vec3(0.0f, 0.0f, 0.0f));
    const mat4x4& world = GetWorldMatrix();
    auto corner = [&](float x, float y, float z) {
        return frustum.mApex + world.TransformDirection(vec3(x, y, z));
    };
    float nearX, nearY, farX, farY;
    if (mProjection == kPerspective)
    {
        const float aspect = mHeight != 0.0f ? mWidth / mHeight : 1.0f;
        const float h = mFieldOfView * kDegToRad * 0.5f;
        const float v = std::atan(std::tan(h) / aspect);
        nearX = mNearPlane * std::tan(h), nearY = mNearPlane * std::tan(v);
        farX = mFarPlane * std::tan(h), farY = mFarPlane * std::tan(v);
    }
    else
    {
        nearX = farX = mWidth * 0.5f;
        nearY = farY = mHeight * 0.5f;
    }
    // One side edge that misses the plane clears this, because the outline needs all four points.
    frustum.mMeetsPlane = true;
    for (int i = 0; i < 4; ++i)
    {
        frustum.mNear[i] = corner(kCornerX[i] * nearX, kCornerY[i] * nearY, -mNearPlane);
        frustum.mFar[i] = corner(kCornerX[i] * farX, kCornerY[i] * farY, -mFarPlane);
        if (!SegmentMeetsScenePlane(frustum.mNear[i], frustum.mFar[i], frustum.mOnPlane[i]))
            frustum.mMeetsPlane = false;
    }
    return frustum;
}

void ZCameraNode::Visit()
{
    // The frustum's points are already in world coordinates, so the model matrix must be identity
    // before its lines are drawn.
    gRender.SetMatrix(ZMatrixType::Model, mat4x4::Identity);
    if (IsSelected())
        DrawFrustum();
    ZNode2D::Visit();
}

void ZCameraNode::DrawFrustum()
{
    const Frustum f = ComputeFrustum();
    gRender.SetDepthTest(true);
    for (int i = 0; i < 4; ++i)
    {
        const int next = (i + 1) % 4;
        // In perspective the near corner lies on the line from eye to far corner, so one line
        // covers both; orthographic side edges run parallel and need their own line.
        if (mProjection == kPerspective)
            gRender.DrawLine3D(f.mApex, f.mFar[i], kFrustumColor);
        else
        {
            gRender.DrawLine3D(f.mApex, f.mNear[i], kFrustumColor);
            gRender.DrawLine3D(f.mNear[i], f.mFar[i], kFrustumColor);
        }
        gRender.DrawLine3D(f.mFar[i], f.mFar[next], kFrustumColor);
        gRender.DrawLine3D(f.mNear[i], f.mNear[next], kFrustumColor);
    }
    if (f.mMeetsPlane)
    {
        for (int i = 0; i < 4; ++i)
            gRender.DrawLine3D(f.mOnPlane[i], f.mOnPlane[(i + 1) % 4], kPlaneColor);
    }
    gRender.SetDepthTest(false);
}
