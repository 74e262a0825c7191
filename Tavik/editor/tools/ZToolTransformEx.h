// The transform tools and their gizmos. Translate ("Translation") drags the selection along a
// plane or an axis and nudges it with the arrow keys at an accelerating speed; rotate ("Rotation")
// turns the selection about a pivot by its ring, showing the swept angle; scale ("Scale") changes a
// single node's scale along its own axes. Each posts "UpdateKeyValues" when a drag ends.
#pragma once

#include "core/ptr.h"
#include "editor/tools/ZOrigin.h"
#include "editor/tools/ZToolEx.h"
#include "editor/tools/ZToolSupport.h"

#include <vector>

class ZText;

class ZToolTranslateEx : public ZToolEx
{
public:
    ZToolTranslateEx() = default;
    ZMetaData* GetMetaData() const override;

    // Applies the nudge speed to every selected node and accelerates it by the held arrow keys.
    void Update(float dt) override;
    void Draw() override;
    void DrawOverlay() override;
    void OnMouseEvent(ZToolMouseInput* input) override;
    void OnKeyboardEvent(ZKeyboardEvent* event) override;
    void OnActivate() override;
    // A drag still running ends, the nodes back where the press found them; Reset also stops a nudge.
    void OnDeactivate() override { CancelDrag(); }
    void Reset() override;

    // x and y of the selection's bounding-box centre, the mean world z of the selected origins.
    vec3 GetGizmoPosition() const;
    ZTranslateOrigin& GetGizmo() { return mGizmo; }

    static void Reflect(ZMetaData& meta);

    bool mDragging = false;
    vec3 mDragStart{ 0.0f, 0.0f, 0.0f };
    vec3 mDragCurrent{ 0.0f, 0.0f, 0.0f };
    vec2 mOffsetSpeed{ 0.0f, 0.0f };
    float mOffsetAcceleration = 0.0005f;
    float mKeyLeft = 0.0f;
    float mKeyRight = 0.0f;
    float mKeyUp = 0.0f;
    float mKeyDown = 0.0f;
    ZTranslateOrigin mGizmo{ vec3(0.0f, 0.0f, 0.0f), 50.0f };
    int mActiveHandle = kHandleNone;

private:
    void CancelDrag();

    tools::DragSnapshot mSnapshot;
};

class ZToolRotateEx : public ZToolEx
{
public:
    ZToolRotateEx();
    ~ZToolRotateEx() override;
    ZMetaData* GetMetaData() const override;

    void Update(float dt) override;
    void Draw() override;
    void DrawOverlay() override;
    void OnMouseEvent(ZToolMouseInput* input) override;
    void OnActivate() override;
    // A drag still running ends, the nodes' anchors, positions and rotations back as at the press.
    void OnDeactivate() override;
    void Reset() override { CancelDrag(); }

    ZRotateOrigin& GetGizmo() { return mGizmo; }
    ZText* GetAngleText() const { return mAngleText.get(); }

    static void Reflect(ZMetaData& meta);

    bool mDragging = false;
    vec3 mDragPrevious{ 0.0f, 0.0f, 0.0f };
    vec3 mDragCurrent{ 0.0f, 0.0f, 0.0f };
    std::vector<float> mInitialAngles;
    std::vector<vec2> mSavedAnchors;
    int mActiveHandle = kHandleNone;
    ZRotateOrigin mGizmo{ vec3(0.0f, 0.0f, 0.0f), 50.0f };
    vec3 mPivot{ 0.0f, 0.0f, 0.0f };
    float mStartAngle = 0.0f;
    float mCurrentAngle = 0.0f;
    float mTurns = 0.0f;
    float mPreviousAngle = 0.0f;
    std::vector<vec2> mArc;
    ptr<ZText> mAngleText;

private:
    vec3 GizmoPosition() const;
    float PointerAngle(const ZToolMouseInput& input) const;
    void CancelDrag();

    tools::DragSnapshot mSnapshot;
};

class ZToolScaleEx : public ZToolEx
{
public:
    ZToolScaleEx() = default;
    ZMetaData* GetMetaData() const override;

    void Update(float /*dt*/) override {}
    void Draw() override;
    void DrawOverlay() override;
    void OnMouseEvent(ZToolMouseInput* input) override;
    void OnActivate() override;
    // A drag still running ends, the node's scale back as at the press.
    void OnDeactivate() override { CancelDrag(); }
    void Reset() override { CancelDrag(); }

    ZScaleOrigin& GetGizmo() { return mGizmo; }

    static void Reflect(ZMetaData& meta);

    bool mDragging = false;
    vec3 mDragStart{ 0.0f, 0.0f, 0.0f };
    vec3 mDragCurrent{ 0.0f, 0.0f, 0.0f };
    vec3 mPressOffset{ 0.0f, 0.0f, 0.0f };
    vec2 mInitialScale{ 1.0f, 1.0f };
    vec3 mCornerOffset{ 0.0f, 0.0f, 0.0f };
    vec3 mDirection{ 1.0f, 0.0f, 0.0f };
    ZScaleOrigin mGizmo{ vec3(0.0f, 0.0f, 0.0f), 50.0f };
    int mActiveHandle = kHandleNone;

private:
    void CancelDrag();

    tools::DragSnapshot mSnapshot;
};
