// ZCameraNode: a scene node that carries a camera (its second base). The node's position is the
// camera's eye, a target and an up vector turn it, and a perspective or orthographic box is its lens.
// The up vector follows the rotation of the node and its ancestors; a selected camera draws its
// viewing volume and the part of the scene plane (z = 0) it sees. Scenes hold camera nodes that the
// editor and scripts make active; the sound listener follows one.
#pragma once

#include "scene/ZCamera.h"
#include "scene/ZNode2D.h"

#include <string>

class ZCameraNode : public ZNode2D, public ZCamera
{
public:
    enum Projection : int32_t
    {
        kOrtho = 0,
        kPerspective = 1,
    };

    // The viewing volume in world coordinates: the eye, the near and far corners in the order
    // (-x, -y), (-x, +y), (+x, +y), (+x, -y), and where the side edges meet the plane z = 0.
    struct Frustum
    {
        vec3 mApex;
        vec3 mNear[4];
        vec3 mFar[4];
        vec3 mOnPlane[4];
        bool mMeetsPlane = false;
    };

    ZCameraNode();
    ZMetaData* GetMetaData() const override;

    void SetPosition(const vec3& position) override;
    vec3 GetPosition() const override { return ZNode2D::GetPosition(); }
    void Update(float dt) override;
    void Visit() override;

    // Rebuilds the projection from the lens properties and, outside flight mode, the view from eye,
    // target and up. A box of zero width or height, or near equal to far, keeps the last projection.
    void UpdateProjection();
    Frustum ComputeFrustum();

    vec3 GetEyePosition() const { return mEye; }
    void SetEyePosition(const vec3& eye) { SetEye(eye); }
    bool GetSaveDirection() const { return mSaveDirection; }
    void SetSaveDirection(bool save) { mSaveDirection = save; }
    bool GetFlightMode() const { return mFlightMode; }
    void SetFlightMode(bool flight) { mFlightMode = flight; }
    vec3 GetUpVector() const { return mUpVector; }
    void SetUpVector(const vec3& up) { mUpVector = up; }
    vec3 GetTarget() const { return mTarget; }
    void SetTarget(const vec3& target) { mTarget = target; }
    float GetNearPlane() const { return mNearPlane; }
    void SetNearPlane(float value) { mNearPlane = value; }
    float GetFarPlane() const { return mFarPlane; }
    void SetFarPlane(float value) { mFarPlane = value; }
    float GetFOV() const { return mFieldOfView; }
    void SetFOV(float degrees) { mFieldOfView = degrees; }
    float GetWidth() const { return mWidth; }
    void SetWidth(float value) { mWidth = value; }
    float GetHeight() const { return mHeight; }
    void SetHeight(float value) { mHeight = value; }
    int GetProjection() const { return mProjection; }
    void SetProjection(int projection) { mProjection = projection; }
    // "Perspective" or "Ortho"; the setter takes exactly those two names and ignores anything else.
    std::string GetProjectionName() const;
    void SetProjectionName(const std::string& name);

    static void Reflect(ZMetaData& meta);

private:
    void DrawFrustum();

    float mNearPlane = 0.1f;
    float mFarPlane = 1000.0f;
    float mFieldOfView = 130.0f;
    float mWidth = 100.0f;
    float mHeight = 100.0f;
    vec3 mUpVector{ 0.0f, 1.0f, 0.0f };
    vec3 mTarget{ 0.0f, 0.0f, 0.0f };
    bool mSaveDirection = true;
    bool mFlightMode = false;
    int32_t mProjection = kPerspective;
};
