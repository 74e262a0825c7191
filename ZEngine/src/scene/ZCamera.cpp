/*
 * Keeps a camera's eye, orientation and axes in step with its view matrix, and builds its
 * projection. UpdateView derives the matrix and axes from the orientation, while LookAt works the
 * other way and derives the orientation from the axes it computes. Move and SetEye refresh the
 * view themselves, but Rotate changes only the orientation and needs an UpdateView after it.
 * Flight turns velocity into Move steps, and Project and Unproject combine the view with the
 * current projection and viewport size.
 */
#include "scene/ZCamera.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace
{
constexpr float kPi = 3.1415925f;
constexpr float kDegToRad = kPi / 180.0f;
} // namespace

void ZCamera::SetEye(const vec3& eye)
{
    mEye = eye;
    UpdateView();
}

void ZCamera::LookAt(const vec3& eye, const vec3& target, const vec3& up)
{
    mEye = eye;
    const vec3 back = (eye - target).Normalize();
    mBack = back;
    mForward = -back;
    // Up must not be parallel to the viewing direction, or this cross product is zero and yields
    // no right axis.
    const vec3 right = up.Cross(back).Normalize().Normalize();
    const vec3 camUp = back.Cross(right).Normalize();
    mRight = right;
    mUp = camUp;
    float* m = mViewMatrix.m;
    m[0] = right.x, m[4] = right.y, m[8] = right.z;
    m[1] = camUp.x, m[5] = camUp.y, m[9] = camUp.z;
    m[2] = back.x, m[6] = back.y, m[10] = back.z;
    m[12] = -right.Dot(eye);
    m[13] = -camUp.Dot(eye);
    m[14] = -back.Dot(eye);
    mPitch = std::asin(back.y) * 180.0f / kPi;
    mOrientation = QuaternionFromMatrix(mViewMatrix);
}

void ZCamera::UpdateView()
{
    // The assignment replaces the whole matrix, so the translation has to be written again below,
    // from the new axes. With the default axes and the eye at (0, 0, 5), element 14 becomes -5.
    mViewMatrix = QuaternionToMatrix(mOrientation);
    const float* m = mViewMatrix.m;
    mRight = vec3(m[0], m[4], m[8]);
    mUp = vec3(m[1], m[5], m[9]);
    mBack = vec3(m[2], m[6], m[10]);
    mForward = -mBack;
    mViewMatrix[12] = -mRight.Dot(mEye);
    mViewMatrix[13] = -mUp.Dot(mEye);
    mViewMatrix[14] = -mBack.Dot(mEye);
}

void ZCamera::Move(float right, float up, float forward)
{
    // Outside free move, forward stays level whatever the pitch: a right axis of (1, 0, 0) gives
    // (0, 0, -1).
    const vec3 direction = mFreeMove != 0 ? mForward : vec3(mRight.z, 0.0f, -mRight.x).Normalize();
    mEye += mRight * right + vec3(0.0f, 1.0f, 0.0f) * up + direction * forward;
    UpdateView();
}

void ZCamera::Rotate(float yaw, float pitch)
{
    const float p = std::clamp(pitch, -90.0f, 90.0f);
    mPitch = p;
    if (yaw != 0.0f)
    {
        const float h = yaw * kDegToRad * 0.5f;
        mOrientation = mOrientation * ZQuaternion(std::cos(h), 0.0f, std::sin(h), 0.0f);
    }
    if (p != 0.0f)
    {
        const float h = p * kDegToRad * 0.5f;
        mOrientation = ZQuaternion(std::cos(h), std::sin(h), 0.0f, 0.0f) * mOrientation;
    }
}

void ZCamera::SetPerspective(float fov, float width, float height, float zNear, float zFar)
{
    const float aspect = width / height;
    const float t = std::tan(fov * kDegToRad * 0.5f);
    // The half-width seen at distance 1 is tan(fov / 2) / aspect, so fov is a horizontal angle
    // only if the caller has multiplied its tangent by the aspect. With a tangent of 2 and an
    // aspect of 2, c is 1 and p[5] is 2.
    const float a = std::atan(t / aspect);
    const float c = 1.0f / std::tan(a);
    mat4x4 p;
    std::fill(std::begin(p.m), std::end(p.m), 0.0f);
    p[0] = c;
    p[5] = c * aspect;
    p[10] = (zNear + zFar) / (zNear - zFar);
    p[11] = -1.0f;
    p[14] = 2.0f * zFar * zNear / (zNear - zFar);
    mProjectionMatrix = p;
    mFov = fov;
    mNear = zNear;
    mFar = zFar;
    mAspect = aspect;
    mViewportSize = vec2(width, height);
}

void ZCamera::SetOrtho(float left, float right, float top, float bottom, float zNear, float zFar)
{
    mat4x4 p;
    std::fill(std::begin(p.m), std::end(p.m), 0.0f);
    p[0] = 2.0f / (right - left);
    p[5] = 2.0f / (top - bottom);
    p[10] = -2.0f / (zFar - zNear);
    p[12] = -(left + right) / (right - left);
    p[13] = -(top + bottom) / (top - bottom);
    p[14] = -(zNear + zFar) / (zFar - zNear);
    p[15] = 1.0f;
    mProjectionMatrix = p;
    mNear = zNear;
    mFar = zFar;
    mViewportSize = vec2(std::fabs(right - left), std::fabs(top - bottom));
}

void ZCamera::UpdateFlight(const vec3& input, float dt)
{
    if (mVelocity.LengthSq() != 0.0f)
    {
        auto step = [dt](float velocity, float acceleration, float in) {
            // A resting axis without input must return 0, because the acceleration term alone
            // would make it creep while another axis moves.
            if (std::fabs(velocity) < 0.000001f && in == 0.0f)
                return 0.0f;
            return velocity * dt + acceleration * 0.5f * dt * dt;
        };
        Move(step(mVelocity.x, mAcceleration.x, input.x), step(mVelocity.y, mAcceleration.y, input.y),
             step(mVelocity.z, mAcceleration.z, input.z));
    }
    // Velocity changes after the move, so the first frame of input from rest only builds up speed.
    UpdateVelocity(input, dt);
}

void ZCamera::UpdateVelocity(const vec3& input, float dt)
{
    auto axis = [dt](float& velocity, float in, float acceleration, float maxSpeed) {
        if (in != 0.0f)
        {
            velocity += in * acceleration * dt;
            if (velocity > maxSpeed)
                velocity = maxSpeed;
            else if (velocity < -maxSpeed)
                velocity = -maxSpeed;
            return;
        }
        // Without input the speed falls to zero and stops there: 0.5 with a change of 1 gives 0,
        // not -0.5.
        const float change = acceleration * dt;
        if (velocity > 0.0f)
            velocity = std::max(velocity - change, 0.0f);
        else
            velocity = std::min(velocity + change, 0.0f);
    };
    axis(mVelocity.x, input.x, mAcceleration.x, mMaxSpeed.x);
    axis(mVelocity.y, input.y, mAcceleration.y, mMaxSpeed.y);
    axis(mVelocity.z, input.z, mAcceleration.z, mMaxSpeed.z);
}

vec3 ZCamera::Project(const vec3& world, bool& ok) const
{
    return ::Project(mat4x4::Identity, mViewMatrix, mProjectionMatrix, mViewportSize.x, mViewportSize.y, world, ok);
}

vec3 ZCamera::Unproject(const vec3& window, bool& ok) const
{
    return ::Unproject(mProjectionMatrix * mViewMatrix, mViewportSize.x, mViewportSize.y, window, ok);
}
