// The gizmos of the transform tools: the screen geometry of their handles, rebuilt from the editor
// camera once a frame, and three named world planes ("XY", "XZ", "YZ") that turn a pointer ray into
// a drag point. Gizmos neither draw themselves nor receive input: their tool places them, asks which
// handle lies under the pointer, intersects the ray with the chosen plane and draws them.
#pragma once

#include "math/vec2.h"
#include "math/vec3.h"
#include "math/vec4.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class ZCameraNode;
class ZSelection;
struct ZToolMouseInput;

struct ZOriginPlane
{
    vec3 mPoint{ 0.0f, 0.0f, 0.0f };
    vec3 mNormal{ 0.0f, 0.0f, 1.0f };
    bool mEnabled = true;

    void SetPoint(const vec3& point) { mPoint = point; }
    void SetNormal(const vec3& normal) { mNormal = normal; }
    const vec3& GetNormal() const { return mNormal; }
    void SetEnabled(bool enabled) { mEnabled = enabled; }
};

class ZOriginPlaneSet
{
public:
    // Stores a copy; the list always grows, a name keeps its first plane.
    void Add(const std::string& name, const ZOriginPlane& plane);
    void Clear();
    ZOriginPlane* Find(const std::string& name) const;
    void SetSelected(const std::string& name) { mSelectedName = name; }
    const std::string& GetSelected() const { return mSelectedName; }
    // The name under which the list's plane at index is known, "" when none.
    std::string GetNameAt(size_t index) const;
    void EnableAll();
    void DisableAll();
    void SetPointAll(const vec3& point);
    // The enabled plane the segment p0-p1 crosses nearest to p0 (a hit at p0 itself does not count);
    // ties keep the plane added first. "" when none.
    std::string Pick(const vec3& p0, const vec3& p1, vec3* hit = nullptr) const;
    // The line through p0 and p1 against the selected plane; false when no plane has that name.
    bool IntersectSelected(const vec3& p0, const vec3& p1, vec3* point) const;
    // Of the planes not excluded, the one whose normal is closest in angle to direction.
    std::string FindClosestByNormal(const std::vector<std::string>& excluded, const vec3& direction) const;

private:
    std::map<std::string, std::shared_ptr<ZOriginPlane>> mByName;
    std::vector<std::shared_ptr<ZOriginPlane>> mList;
    std::string mSelectedName;
};

// Handle identifiers of the tools' mActiveHandle.
enum ZOriginHandle : int
{
    kHandleNone = 0,
    kHandleXY = 1,
    kHandleXZ = 2,
    kHandleYZ = 3,
    kHandleAxisX = 4,
    kHandleAxisY = 5,
    kHandleAxisZ = 6,
};

class ZOrigin
{
public:
    ZOrigin(const vec3& position, float size);
    virtual ~ZOrigin() = default;
    // Rebuilds the screen geometry; nothing without a camera.
    virtual void UpdateFromCamera(ZCameraNode* camera) = 0;
    // Draws the handles, the taken one highlighted.
    virtual void Draw(int activeHandle) const = 0;

    vec3 mPosition;
    float mSize;
    float mHandleFraction = 0.4f;
    vec2 mAxisEndX{ 0.0f, 0.0f };
    vec2 mAxisEndY{ 0.0f, 0.0f };
    vec2 mAxisEndZ{ 0.0f, 0.0f };
    std::vector<vec2> mHandleXY;
    std::vector<vec2> mHandleXZ;
    std::vector<vec2> mHandleYZ;
    vec2 mScreenOrigin{ 0.0f, 0.0f };
    ZOriginPlaneSet mPlanes;
    // The scale gizmo follows this selection's single node.
    ZSelection* mSelection = nullptr;

protected:
    // The first axis line (in the order given) within 6 pixels of the screen point; -1 when none.
    int PickAxis(const vec2& screen, const std::vector<vec2>& ends) const;
    // The handle of the axis under the pointer (X, Y, Z in the order of ends), selecting the plane
    // it drags in; kHandleNone when no axis is near.
    int PickAxisHandle(const vec2& screen, const std::vector<vec2>& ends, const vec3& cameraPosition);
    // Draws a plane handle: filled when taken, its two outer edges in the two colours.
    void DrawPlaneHandle(const std::vector<vec2>& handle, bool filled, const vec4& first, const vec4& second) const;
};

class ZTranslateOrigin : public ZOrigin
{
public:
    ZTranslateOrigin(const vec3& position, float size);
    void UpdateFromCamera(ZCameraNode* camera) override;
    // The handle under the pointer, selecting its drag plane; the camera's world position decides
    // which plane an axis drags in.
    int PickHandle(const ZToolMouseInput& input, const vec3& cameraPosition);
    void Draw(int activeHandle) const override;
};

class ZRotateOrigin : public ZOrigin
{
public:
    ZRotateOrigin(const vec3& position, float size);
    void UpdateFromCamera(ZCameraNode* camera) override;
    // 1 when the pointer is within 6 pixels of the ring (and the XY plane is hit), else 0.
    int PickHandle(const ZToolMouseInput& input);
    void Draw(int activeHandle) const override;

    vec2 mLabelPosition{ 0.0f, 0.0f };
};

class ZScaleOrigin : public ZOrigin
{
public:
    ZScaleOrigin(const vec3& position, float size);
    void UpdateFromCamera(ZCameraNode* camera) override;
    int PickHandle(const ZToolMouseInput& input, const vec3& cameraPosition);
    void Draw(int activeHandle) const override;
};
