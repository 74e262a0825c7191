// ZCamera: the 3D camera value class: eye, orientation quaternion, the derived view matrix and axes,
// a perspective or orthographic projection with its viewport size, and a small fly-camera state.
// The camera node uses it as its second base; the editor turns and flies it.
#pragma once

#include "math/ZQuaternion.h"
#include "math/mat4x4.h"
#include "math/vec2.h"
#include "math/vec3.h"

class ZCamera
{
public:
    ZCamera() = default;

    vec3& GetEye() { return mEye; }
    void SetEye(const vec3& eye);
    vec3& GetForward() { return mForward; }
    const vec3& GetRight() const { return mRight; }
    const vec3& GetUp() const { return mUp; }
    const vec3& GetBack() const { return mBack; }
    mat4x4& GetViewMatrix() { return mViewMatrix; }
    mat4x4& GetProjectionMatrix() { return mProjectionMatrix; }
    const ZQuaternion& GetOrientation() const { return mOrientation; }
    const vec2& GetViewportSize() const { return mViewportSize; }
    float GetPitch() const { return mPitch; }

    void LookAt(const vec3& eye, const vec3& target, const vec3& up);
    void UpdateView();
    void Move(float right, float up, float forward);
    // Does not rebuild the view matrix; the next UpdateView does.
    void Rotate(float yaw, float pitch);
    void SetPerspective(float fov, float width, float height, float zNear, float zFar);
    void SetOrtho(float left, float right, float top, float bottom, float zNear, float zFar);
    void UpdateFlight(const vec3& input, float dt);
    void UpdateVelocity(const vec3& input, float dt);

    vec3 Project(const vec3& world, bool& ok) const;
    vec3 Unproject(const vec3& window, bool& ok) const;

    int mFreeMove = 1;
    float mFov = 90.0f;
    float mNear = 0.1f;
    float mFar = 100.0f;
    float mAspect = 0.0f;
    float mPitch = 0.0f;
    vec3 mEye{ 0.0f, 0.0f, 0.0f };
    vec3 mRight{ 1.0f, 0.0f, 0.0f };
    vec3 mUp{ 0.0f, 1.0f, 0.0f };
    vec3 mBack{ 0.0f, 0.0f, 1.0f };
    vec3 mForward{ 0.0f, 0.0f, -1.0f };
    vec3 mAcceleration{ 0.0f, 0.0f, 0.0f };
    vec3 mVelocity{ 0.0f, 0.0f, 0.0f };
    vec3 mMaxSpeed{ 0.0f, 0.0f, 0.0f };
    ZQuaternion mOrientation;
    mat4x4 mViewMatrix;
    mat4x4 mProjectionMatrix;
    // Before the first projection is set, Project and Unproject work on a 1 x 1 viewport.
    vec2 mViewportSize{ 1.0f, 1.0f };
};
