// The tools that edit points of the one selected node, and the node picker. Anchor ("Anchor")
// moves the pivot without moving the content; EditBezierMesh drags a Bezier mesh's corners and
// control points; EditDynamicBezierMesh and EditCloth show the points of a mesh's "DynamicBezier"
// or "Cloth" component and pin or free one on a click with key 130 held; BezierCurve moves curve
// points, shapes their handles with key 129 held and appends points with key 130 held;
// NodePicker hands the node under the next left press to whoever asked for a pick.
#pragma once

#include "core/ZWeak.h"
#include "editor/tools/ZToolEx.h"
#include "physics/components/ZComponentCloth.h"
#include "physics/components/ZComponentDynamicBezier.h"
#include "physics/components/ZDynamicBezierParticleParams.h"
#include "scene/ZBezierMesh.h"
#include "scene/ZSprite2DMesh.h"

#include <vector>

class ZBezierCurvePoint;

class ZToolAnchorEx : public ZToolEx
{
public:
    ZMetaData* GetMetaData() const override;
    void OnMouseEvent(ZToolMouseInput* input) override;
    static void Reflect(ZMetaData& meta);

    bool mDragging = false;
    vec3 mLastPoint{ 0.0f, 0.0f, 0.0f };

private:
    // Moves the pivot by the pointer's step and the position with it.
    void Step(ZNode2D* node, const vec3& to);
};

class ZToolEditBezierMeshEx : public ZToolEx
{
public:
    ZMetaData* GetMetaData() const override;
    void DrawOverlay() override;
    void OnMouseEvent(ZToolMouseInput* input) override;
    static void Reflect(ZMetaData& meta);

    bool mDragging = false;
    vec3 mPressPoint{ 0.0f, 0.0f, 0.0f };
    vec3 mCurrentPoint{ 0.0f, 0.0f, 0.0f };
    // The point of the mesh being dragged, null when none; it is moved only while that mesh lives
    // and is still the one selected.
    vec2* mPickedPoint = nullptr;
    ZWeak<ZBezierMesh> mPickedMesh;

private:
    void MovePicked(ZBezierMesh* mesh, const vec3& world);
};

// Pins and frees the particles of a soft mesh's component: the dynamic Bezier and cloth tools.
class ZToolPinParticlesEx : public ZToolEx
{
public:
    void DrawOverlay() override;
    void OnMouseEvent(ZToolMouseInput* input) override;

    bool mPressed = false;
    vec3 mPressPoint{ 0.0f, 0.0f, 0.0f };

protected:
    // Finds the mesh and its component in the single selected node; false when either is missing.
    // Called by each draw and each mouse event: the node may have gone since the last one.
    virtual bool Refresh(ZNode2D* node) = 0;
    virtual bool HasTarget() const = 0;
    virtual ZNode2D* Mesh() const = 0;
    virtual std::vector<ZDynamicBezierParticleParams>* Records() const = 0;
    // The record's point in the mesh's local space; false when it names no point.
    virtual bool PointOf(const ZDynamicBezierParticleParams& record, vec2* point) const = 0;
};

// The pin tool of one kind of mesh and component.
template <typename TMesh, typename TComponent>
class ZToolPinParticlesOf : public ZToolPinParticlesEx
{
public:
    // What the last draw or mouse event found; each reads as null once it goes.
    ZWeak<TMesh> mMesh;
    ZWeak<TComponent> mComponent;

protected:
    virtual const char* ComponentName() const = 0;
    bool Refresh(ZNode2D* node) override
    {
        TMesh* mesh = dynamic_cast<TMesh*>(node);
        mMesh = mesh;
        mComponent = mesh ? dynamic_cast<TComponent*>(mesh->GetComponent(ComponentName())) : nullptr;
        return HasTarget();
    }
    bool HasTarget() const override { return mMesh.Get() && mComponent.Get(); }
    ZNode2D* Mesh() const override { return mMesh.Get(); }
    std::vector<ZDynamicBezierParticleParams>* Records() const override
    {
        return &mComponent.Get()->GetParticlesParams();
    }
};

class ZToolEditDynamicBezierEx : public ZToolPinParticlesOf<ZBezierMesh, ZComponentDynamicBezier>
{
public:
    ZMetaData* GetMetaData() const override;
    static void Reflect(ZMetaData& meta);

protected:
    const char* ComponentName() const override { return "DynamicBezier"; }
    bool PointOf(const ZDynamicBezierParticleParams& record, vec2* point) const override;
};

class ZToolEditClothEx : public ZToolPinParticlesOf<ZSprite2DMesh, ZComponentCloth>
{
public:
    ZMetaData* GetMetaData() const override;
    static void Reflect(ZMetaData& meta);

protected:
    const char* ComponentName() const override { return "Cloth"; }
    bool PointOf(const ZDynamicBezierParticleParams& record, vec2* point) const override;
};

class ZToolBezierCurveEx : public ZToolEx
{
public:
    ZMetaData* GetMetaData() const override;
    void DrawOverlay() override;
    void OnMouseEvent(ZToolMouseInput* input) override;
    // With key 129 held and a point selected: key-up 66 flips "Symmetric", 67 clears the handles.
    void OnKeyboardEvent(ZKeyboardEvent* event) override;
    static void Reflect(ZMetaData& meta);

    vec3 mPressPoint{ 0.0f, 0.0f, 0.0f };
    bool mControlA = false;
    bool mDraggingPoint = false;
    bool mDraggingControl = false;
    ZBezierCurvePoint* mSelectedPoint = nullptr;
};

class ZToolPickerEx : public ZToolEx
{
public:
    ZMetaData* GetMetaData() const override;
    void OnMouseEvent(ZToolMouseInput* input) override;
    ZNode2D* GetPickedNode() const { return mPickedNode.Get(); }
    static void Reflect(ZMetaData& meta);

    ZWeak<ZNode2D> mPickedNode;
};
