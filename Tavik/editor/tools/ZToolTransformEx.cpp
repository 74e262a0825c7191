/*
 * Moves, turns and scales the selected nodes by dragging a gizmo. Moving the pointer without a
 * drag picks mActiveHandle; a left press then starts a drag if the pointer's ray meets the gizmo's
 * selected plane, and takes a snapshot of the nodes. Later moves are measured against values kept
 * from the press or the previous event. The release drops the snapshot and posts
 * "UpdateKeyValues", while CancelDrag puts the snapshot back. Scaling needs exactly one selected
 * node; the other two tools take several.
 */
#include "editor/tools/ZToolTransformEx.h"

#include "core/RegisterType.h"
#include "editor/ZSelection.h"
#include "editor/tools/ZToolManager.h"
#include "editor/tools/ZToolSupport.h"
#include "math/MathUtils.h"
#include "math/PolygonGeometry.h"
#include "platform/ZKeyboardEvent.h"
#include "platform/ZMouseEvent.h"
#include "render/ZRender.h"
#include "scene/ZCameraNode.h"
#include "scene/ZText.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
constexpr float kPi = 3.1415925f;
// As floats this is exactly twice kPi, so one full turn converts to 360 degrees and not to a value
// just below it, which would be cut to 359.
constexpr float kTwoPi = 6.283185f;

vec3 BoxCentre(ZSelection* selection)
{
    const ZRectF box = selection->GetBoundingBox();
    return vec3(box.GetLeft() + box.GetWidth() * 0.5f, box.GetY() + box.GetHeight() * 0.5f, 0.0f);
}

vec3 CameraPosition(ZCameraNode* camera, const ZToolMouseInput& input)
{
    // Without a camera, the near end of the pointer's ray stands in for the eye.
    return camera ? camera->LocalToWorld(vec3(0.0f, 0.0f, 0.0f)) : input.mRayNear;
}

// The world pass follows the camera; the overlay draws the gizmo while something is selected.
void UpdateGizmo(const ZToolEx* tool, ZOrigin& gizmo)
{
    gizmo.UpdateFromCamera(tools::CameraOf(tool));
}

void DrawGizmo(const ZToolEx* tool, const ZOrigin& gizmo, int activeHandle)
{
    ZSelection* selection = tools::SelectionOf(tool);
    if (selection && selection->GetCount() > 0)
        gizmo.Draw(activeHandle);
}

bool IsPress(const ZMouseEvent* e, ZMouseButton button)
{
    return e->mType == ZMouseEventType::MouseDown && e->mButton == button;
}

bool IsRelease(const ZMouseEvent* e, ZMouseButton button)
{
    return e->mType == ZMouseEventType::MouseUp && e->mButton == button;
}
} // namespace

// ---- translate ----

ZMetaData* ZToolTranslateEx::GetMetaData() const
{
    return ::GetMetaData<ZToolTranslateEx>();
}

void ZToolTranslateEx::Reflect(ZMetaData& meta)
{
    using C = ZToolTranslateEx;
    meta.AddBase<ZToolEx, C>().AddConstructor<C>().AddField("mOffsetAcceleration", &C::mOffsetAcceleration);
}

vec3 ZToolTranslateEx::GetGizmoPosition() const
{
    const std::vector<ZNode2D*> nodes = tools::SelectedNodes(this);
    // With nothing selected, the gizmo keeps its last position.
    if (nodes.empty())
        return mGizmo.mPosition;
    // The mean z brings every node's transform up to date before the boxes are read.
    const float z = tools::MeanWorldZ(nodes);
    vec3 centre = BoxCentre(tools::SelectionOf(this));
    centre.z = z;
    return centre;
}

void ZToolTranslateEx::OnActivate()
{
    ZSelection* selection = tools::SelectionOf(this);
    ZCameraNode* camera = tools::CameraOf(this);
    if (!selection || selection->GetCount() == 0 || !camera)
        return;
    mGizmo.mSize = tools::IsOrtho(camera) ? 40.0f : 80.0f;
}

void ZToolTranslateEx::Update(float /*dt*/)
{
    const std::vector<ZNode2D*> nodes = tools::SelectedNodes(this);
    if (nodes.empty())
        return;
    // The step is per call and not scaled by time. Positions change before the speed does, so with
    // an acceleration of 1 and the right arrow held the steps are 0, 1, 2 and so on.
    for (ZNode2D* node : nodes)
        node->SetPosition(node->GetPosition() + vec3(mOffsetSpeed.x, mOffsetSpeed.y, 0.0f));
    // The key flags are 0 or 1, so their difference gives the direction. Two opposite arrows
    // cancel the acceleration, not the speed already gained.
    mOffsetSpeed.x += mOffsetAcceleration * (mKeyRight - mKeyLeft);
    mOffsetSpeed.y += mOffsetAcceleration * (mKeyUp - mKeyDown);
    mGizmo.mPosition = GetGizmoPosition();
}

void ZToolTranslateEx::OnKeyboardEvent(ZKeyboardEvent* event)
{
    const bool down = event->mType == ZKeyboardEventType::KeyDown;
    const bool up = event->mType == ZKeyboardEventType::KeyUp;
    const int key = event->mKey;
    // Both pointers are set together or not at all, so testing flag covers speed too. Releasing
    // one arrow stops its axis at once, even with the opposite arrow held; that one then starts
    // again from zero.
    float* flag = nullptr;
    float* speed = nullptr;
    if (key == tools::kKeyLeft || key == tools::kKeyRight)
    {
        flag = key == tools::kKeyLeft ? &mKeyLeft : &mKeyRight;
        speed = &mOffsetSpeed.x;
    }
    else if (key == tools::kKeyUp || key == tools::kKeyDown)
    {
        flag = key == tools::kKeyUp ? &mKeyUp : &mKeyDown;
        speed = &mOffsetSpeed.y;
    }
    if (flag && down)
        *flag = 1.0f;
    if (flag && up)
    {
        *flag = 0.0f;
        *speed = 0.0f;
    }
    // Posted for the release of any key, not just the arrows.
    if (up)
        tools::PostUpdateKeyValues();
}

void ZToolTranslateEx::CancelDrag()
{
    if (!mDragging)
        return;
    // Arrow steps taken outside a drag are not undone, as the snapshot dates from the press.
    mDragging = false;
    mSnapshot.Restore();
}

void ZToolTranslateEx::Reset()
{
    CancelDrag();
    // The key-up of an arrow held across the switch goes to another tool.
    mKeyLeft = mKeyRight = mKeyUp = mKeyDown = 0.0f;
    mOffsetSpeed = vec2(0.0f, 0.0f);
}

void ZToolTranslateEx::Draw()
{
    UpdateGizmo(this, mGizmo);
}

void ZToolTranslateEx::DrawOverlay()
{
    DrawGizmo(this, mGizmo, mActiveHandle);
}

void ZToolTranslateEx::OnMouseEvent(ZToolMouseInput* input)
{
    ZMouseEvent* e = input->mEvent;
    ZSelection* selection = tools::SelectionOf(this);
    const bool any = selection && selection->GetCount() > 0;
    if (!mDragging)
    {
        vec3 hit;
        // The handle must have been picked by an earlier move; a press alone picks none. The hit
        // is the reference point for the first move.
        if (IsPress(e, ZMouseButton::Left) && any && mActiveHandle != kHandleNone &&
            mGizmo.mPlanes.IntersectSelected(input->mRayNear, input->mRayFar, &hit))
        {
            mDragStart = mDragCurrent = hit;
            mDragging = true;
            mSnapshot.Take(tools::SelectedNodes(this));
            e->SetHandled(true);
        }
        else if (e->mType == ZMouseEventType::MouseMove && any)
        {
            // The planes are put through the gizmo's present centre before picking, so that the
            // press which follows meets them at the right depth.
            mGizmo.mPosition = GetGizmoPosition();
            mGizmo.mPlanes.SetPointAll(mGizmo.mPosition);
            mActiveHandle = mGizmo.PickHandle(*input, CameraPosition(tools::CameraOf(this), *input));
        }
        return;
    }
    if (IsRelease(e, ZMouseButton::Left))
    {
        mDragging = false;
        mSnapshot.Clear();
        e->SetHandled(true);
        tools::PostUpdateKeyValues();
        return;
    }
    if (e->mType != ZMouseEventType::MouseMove || !selection)
        return;
    vec3 hit;
    if (mGizmo.mPlanes.IntersectSelected(input->mRayNear, input->mRayFar, &hit))
    {
        mDragCurrent = hit;
        for (ZNode2D* node : tools::SelectedNodes(this))
        {
            // A position in percent is a fraction of the parent's size, to which a distance in
            // points cannot be added. A node under a selected ancestor is moved by that ancestor.
            if (node->IsPositionPercent() || tools::IsAncestorSelected(selection, node))
                continue;
            // Both ends of the step lose the coordinates the handle does not move. On the X axis,
            // (10, 4, 2) to (25, 9, 2) becomes (10, 0, 0) to (25, 0, 0), a step of 15 along x.
            // Repeating this for the next node changes nothing.
            for (vec3* p : { &mDragStart, &mDragCurrent })
            {
                switch (mActiveHandle)
                {
                case kHandleXY: p->z = 0.0f; break;
                case kHandleXZ: p->y = 0.0f; break;
                case kHandleYZ: p->x = 0.0f; break;
                case kHandleAxisX: p->y = p->z = 0.0f; break;
                case kHandleAxisY: p->x = p->z = 0.0f; break;
                case kHandleAxisZ: p->x = p->y = 0.0f; break;
                default: break;
                }
            }
            // Converting both ends and subtracting cancels the parent's own position and leaves
            // its rotation and scale: under a parent scaled by 2, a world step of 15 becomes 7.5.
            const vec3 delta = tools::ToParentSpace(node, mDragCurrent) - tools::ToParentSpace(node, mDragStart);
            node->SetPosition(node->GetPosition() + delta);
        }
        // Steps are relative to the last hit. An event whose ray misses the plane leaves the start
        // alone, so the next hit covers the gap.
        mDragStart = mDragCurrent;
        e->SetHandled(true);
    }
    // Brings the gizmo along with the nodes. It also takes one keyboard step if mOffsetSpeed is
    // not zero.
    Update(0.0f);
}

// ---- rotate ----

ZToolRotateEx::ZToolRotateEx() = default;
ZToolRotateEx::~ZToolRotateEx() = default;

ZMetaData* ZToolRotateEx::GetMetaData() const
{
    return ::GetMetaData<ZToolRotateEx>();
}

void ZToolRotateEx::Reflect(ZMetaData& meta)
{
    meta.AddBase<ZToolEx, ZToolRotateEx>().AddConstructor<ZToolRotateEx>();
}

vec3 ZToolRotateEx::GizmoPosition() const
{
    return vec3(mPivot.x, mPivot.y, tools::MeanWorldZ(tools::SelectedNodes(this)));
}

float ZToolRotateEx::PointerAngle(const ZToolMouseInput& input) const
{
    // In radians from -pi to pi, measured on the screen around the gizmo's centre, so it jumps
    // where the two ends meet.
    const vec2 d = input.mScreenPoint - mGizmo.mScreenOrigin;
    return std::atan2(d.y, d.x);
}

void ZToolRotateEx::OnActivate()
{
    const std::vector<ZNode2D*> nodes = tools::SelectedNodes(this);
    ZSelection* selection = tools::SelectionOf(this);
    if (!selection || selection->GetCount() == 0)
        return;
    if (ZCameraNode* camera = tools::CameraOf(this))
        mGizmo.mSize = tools::IsOrtho(camera) ? 20.0f : 0.2f;
    // Made only when something is selected at activation, which is why the other methods test
    // mAngleText before use.
    mAngleText = new ZText();
    mAngleText->SetName("AngleText");
    mAngleText->SetVisible(false);
    mAngleText->SetFontSize(24.0f);
    mSavedAnchors.resize(static_cast<size_t>(selection->GetCount()));
    // A single node turns about its own anchor, several about the middle of their common box.
    if (selection->GetCount() == 1 && !nodes.empty())
    {
        mPivot = tools::AnchorWorldPoint(nodes.front());
    }
    else
    {
        // Called for its side effect: it brings the nodes' transforms up to date before the box is
        // read. The mean itself is not needed here.
        tools::MeanWorldZ(nodes);
        mPivot = BoxCentre(selection);
    }
}

void ZToolRotateEx::OnDeactivate()
{
    CancelDrag();
    mSavedAnchors.clear();
}

void ZToolRotateEx::CancelDrag()
{
    if (!mDragging)
        return;
    mDragging = false;
    mSnapshot.Restore();
    // Equal angles make Update return before it would build the arc again.
    mStartAngle = mCurrentAngle;
    mArc.clear();
    if (mAngleText)
        mAngleText->SetVisible(false);
}

void ZToolRotateEx::Update(float dt)
{
    ZSelection* selection = tools::SelectionOf(this);
    if (!selection || selection->GetCount() == 0)
        return;
    mGizmo.mPosition = GizmoPosition();
    if (mStartAngle == mCurrentAngle)
        return;
    // mTurns bridges the jump of the pointer angle. From 3.0 to -3.0 across the seam it holds
    // 6.283, and the sweep is 0.283 instead of -6.
    const float sweep = mCurrentAngle + mTurns - mStartAngle;
    const float turns = std::fabs(sweep / kTwoPi);
    // Up to one turn the arc has about 20 pieces, however short it is; beyond that, about 20 for
    // each turn. The step has the sign of the sweep, so their ratio is positive in both
    // directions. The cap of 80 stops the arc after four turns: five turns give n = 100, of which
    // 80 are drawn.
    const float n = turns < 1.0f ? 20.0f : 20.0f * turns;
    const float step = sweep / n;
    const int count = step != 0.0f ? std::clamp(static_cast<int>(std::ceil(sweep / step)), 0, 80) : 0;
    mArc.clear();
    for (int i = 0; i <= count; ++i)
    {
        const float a = mStartAngle + step * static_cast<float>(i);
        std::vector<vec3> hits;
        // Each direction from the centre contributes the first point found on the handle's
        // outline. A direction without a hit adds none, so the arc can hold fewer than count + 1
        // points.
        if (IntersectSegmentWithPolygon(mGizmo.mHandleXY, mGizmo.mScreenOrigin, vec2(std::cos(a), std::sin(a)), hits) &&
            !hits.empty())
            mArc.emplace_back(hits.front().x, hits.front().y);
    }
    if (mAngleText)
    {
        // Computed in double so that whole turns read as whole multiples of 360.
        const double degrees = static_cast<double>(sweep) * 180.0 / static_cast<double>(kPi);
        // The cast cuts towards zero: a sweep of 1 radian, 57.3 degrees, shows as 57.
        mAngleText->SetText(std::to_string(static_cast<long long>(degrees)));
        mAngleText->SetPosition(vec3(mGizmo.mLabelPosition.x, mGizmo.mLabelPosition.y, 0.0f));
        mAngleText->Update(dt);
    }
}

void ZToolRotateEx::Draw()
{
    mGizmo.UpdateFromCamera(tools::CameraOf(this));
    ZSelection* selection = tools::SelectionOf(this);
    if (selection && selection->GetCount() > 0)
        gRender.DrawEllipse(vec2(mPivot.x, mPivot.y), vec2(2.0f, 2.0f), tools::kBlue, true, 8);
}

void ZToolRotateEx::DrawOverlay()
{
    ZSelection* selection = tools::SelectionOf(this);
    if (!selection || selection->GetCount() == 0)
        return;
    mGizmo.Draw(mActiveHandle);
    if (mArc.size() >= 2)
    {
        const vec4 band(1.0f, 0.5f, 0.0f, 0.3f);
        const vec2 s = mGizmo.mScreenOrigin;
        // The point 5 units from the centre towards p, the inner edge of the band.
        auto inner = [&s](const vec2& p) {
            return s + (p - s).Normalize() * 5.0f;
        };
        // Each pair of neighbouring arc points spans a four-sided piece between the inner and
        // outer edges, filled as two triangles that share the side from q1 to mArc[i].
        for (size_t i = 0; i + 1 < mArc.size(); ++i)
        {
            const vec2 q0 = inner(mArc[i]);
            const vec2 q1 = inner(mArc[i + 1]);
            gRender.FillTriangle(q0, q1, mArc[i], band);
            gRender.FillTriangle(q1, mArc[i], mArc[i + 1], band);
        }
    }
    if (mAngleText)
        mAngleText->Visit();
}

void ZToolRotateEx::OnMouseEvent(ZToolMouseInput* input)
{
    ZMouseEvent* e = input->mEvent;
    ZSelection* selection = tools::SelectionOf(this);
    // This list keeps null entries, unlike SelectedNodes, because mSavedAnchors and mInitialAngles
    // are matched to it by index. They fit only while the selection keeps its order during the
    // drag.
    const std::vector<ZNode2D*> nodes = selection ? selection->GetSelection() : std::vector<ZNode2D*>();
    if (!mDragging && IsPress(e, ZMouseButton::Middle) && selection)
    {
        // A middle press places the pivot for two or more nodes. With fewer, it is consumed
        // without effect.
        if (selection->GetCount() < 2)
        {
            e->SetHandled(true);
            return;
        }
        // The pivot is wanted on the XY plane whichever plane is selected, so the selection is
        // switched for this one test and put back, also when the ray misses.
        const std::string kept = mGizmo.mPlanes.GetSelected();
        mGizmo.mPlanes.SetSelected("XY");
        if (mGizmo.mPlanes.IntersectSelected(input->mRayNear, input->mRayFar, &mPivot))
            e->SetHandled(true);
        mGizmo.mPlanes.SetSelected(kept);
        return;
    }
    if (!mDragging && IsPress(e, ZMouseButton::Left) && !nodes.empty())
    {
        // A drag starts on any hit of the plane, even without an active handle; it then runs to
        // its release without turning anything.
        if (!mGizmo.mPlanes.IntersectSelected(input->mRayNear, input->mRayFar, &mDragPrevious))
            return;
        mDragCurrent = mDragPrevious;
        mDragging = true;
        if (mActiveHandle != kHandleNone && mAngleText)
        {
            mStartAngle = mCurrentAngle = mPreviousAngle = PointerAngle(*input);
            mTurns = 0.0f;
            mAngleText->SetPosition(vec3(mGizmo.mLabelPosition.x, mGizmo.mLabelPosition.y, 0.0f));
            mAngleText->SetText("0");
            mAngleText->SetVisible(true);
        }
        mInitialAngles.clear();
        mSnapshot.Take(nodes);
        mSavedAnchors.resize(nodes.size());
        for (size_t i = 0; i < nodes.size(); ++i)
        {
            if (!nodes[i])
                continue;
            // The old anchor is noted in points before it is moved onto the pivot. With the anchor
            // there, a plain change of rotation swings the node around the pivot.
            mSavedAnchors[i] = tools::AnchorInPoints(nodes[i]);
            tools::ReAnchor(nodes[i], mPivot);
        }
        for (ZNode2D* node : nodes)
        {
            // Runs after all anchors have moved, since that changed the positions these angles are
            // measured from. A null node gets a 0 to keep the indices in step. A pointer direction
            // of 30 degrees and a rotation of 10 give 20; at a direction of 75 the node then gets
            // 55, a turn of 45.
            const vec3 p = node ? tools::PositionInWorld(node) : vec3(0.0f, 0.0f, 0.0f);
            const vec3 d = mDragPrevious - p;
            mInitialAngles.push_back(node ? DirectionToAngle(vec2(d.x, d.y)) - node->GetRotation() : 0.0f);
        }
        e->SetHandled(true);
        return;
    }
    if (!mDragging)
    {
        if (e->mType == ZMouseEventType::MouseMove && !nodes.empty())
        {
            mGizmo.mPosition = GizmoPosition();
            mGizmo.mPlanes.SetPointAll(mGizmo.mPosition);
            mActiveHandle = mGizmo.PickHandle(*input);
        }
        return;
    }
    if (e->mType == ZMouseEventType::MouseMove && selection)
    {
        if (!mGizmo.mPlanes.IntersectSelected(input->mRayNear, input->mRayFar, &mDragCurrent))
            return;
        if (mActiveHandle != kHandleNone)
        {
            const float a = PointerAngle(*input);
            mCurrentAngle = a;
            // A change of more than half a turn between two events is read as crossing the seam:
            // 3.1 to -3.1 is -6.2, so a full turn is added. This relies on the pointer turning
            // less than half a circle per event.
            if (std::fabs(a - mPreviousAngle) > kPi)
                mTurns += a - mPreviousAngle > 0.0f ? -kTwoPi : kTwoPi;
            mPreviousAngle = a;
        }
        for (size_t i = 0; i < nodes.size() && i < mInitialAngles.size(); ++i)
        {
            ZNode2D* node = nodes[i];
            if (!node || tools::IsAncestorSelected(selection, node))
                continue;
            const vec3 d = mDragCurrent - tools::PositionInWorld(node);
            float g = DirectionToAngle(vec2(d.x, d.y));
            if (g <= 0.0f)
                g += 360.0f;
            // One full turn is added or taken off where needed. A direction of -10 was raised to
            // 350; less an initial 20 that is 330, which comes back to -30.
            float r = g - mInitialAngles[i];
            if (r < -180.0f)
                r += 360.0f;
            if (r > 180.0f)
                r -= 360.0f;
            // The XY handle alone turns nodes.
            if (mActiveHandle == kHandleXY)
                node->SetRotation(r);
        }
        mDragPrevious = mDragCurrent;
        e->SetHandled(true);
        return;
    }
    if (IsRelease(e, ZMouseButton::Left))
    {
        mDragging = false;
        mSnapshot.Clear();
        e->SetHandled(true);
        mStartAngle = mCurrentAngle;
        mArc.clear();
        if (selection)
        {
            for (size_t i = 0; i < nodes.size() && i < mSavedAnchors.size(); ++i)
            {
                if (!nodes[i])
                    continue;
                // The saved anchor is a local point, so it still marks the same spot of the node
                // after the turn. Its world point is taken now, and ReAnchor moves the anchor
                // there without shifting the node.
                const vec2 s = mSavedAnchors[i];
                tools::ReAnchor(nodes[i], nodes[i]->LocalToWorld(vec3(s.x, -s.y, 0.0f)));
            }
        }
        if (mAngleText)
            mAngleText->SetVisible(false);
        tools::PostUpdateKeyValues();
    }
}

// ---- scale ----

ZMetaData* ZToolScaleEx::GetMetaData() const
{
    return ::GetMetaData<ZToolScaleEx>();
}

void ZToolScaleEx::Reflect(ZMetaData& meta)
{
    meta.AddBase<ZToolEx, ZToolScaleEx>().AddConstructor<ZToolScaleEx>();
}

void ZToolScaleEx::OnActivate()
{
    ZSelection* selection = tools::SelectionOf(this);
    if (!selection || selection->GetCount() == 0)
        return;
    mGizmo.mSelection = selection;
    if (ZCameraNode* camera = tools::CameraOf(this))
        mGizmo.mSize = tools::IsOrtho(camera) ? 40.0f : 80.0f;
}

void ZToolScaleEx::CancelDrag()
{
    if (!mDragging)
        return;
    mDragging = false;
    mSnapshot.Restore();
}

void ZToolScaleEx::Draw()
{
    UpdateGizmo(this, mGizmo);
}

void ZToolScaleEx::DrawOverlay()
{
    DrawGizmo(this, mGizmo, mActiveHandle);
}

void ZToolScaleEx::OnMouseEvent(ZToolMouseInput* input)
{
    ZMouseEvent* e = input->mEvent;
    ZSelection* selection = tools::SelectionOf(this);
    // Null unless exactly one node is selected, in which case no drag starts, though handles are
    // still picked.
    ZNode2D* node = tools::SingleSelected(this);
    if (!mDragging)
    {
        if (IsPress(e, ZMouseButton::Left) && mActiveHandle != kHandleNone && node &&
            mGizmo.mPlanes.IntersectSelected(input->mRayNear, input->mRayFar, &mDragStart))
        {
            mDragging = true;
            mSnapshot.Take({ node });
            const vec3 a = tools::AnchorWorldPoint(node);
            const vec2 size = node->GetSize();
            const vec2 f = tools::AnchorFractions(node);
            // Takes a corner away from the anchor, so that there is a length to scale. For a node
            // of 100 x 50, an anchor at the top left gives (100, -50), one at the bottom right (0,
            // 0), and one in the centre (100, 0).
            const vec3 corner(f.x > 0.8f ? 0.0f : size.x, f.y > 0.2f ? 0.0f : -size.y, 0.0f);
            const vec3 cornerWorld = node->LocalToWorld(corner);
            const float turn = -node->GetWorldRotation();
            // The XY handle measures along the line from anchor to corner, the axis handles along
            // the node's own turned axes.
            if (mActiveHandle == kHandleXY)
                mDirection = (cornerWorld - a).Normalize();
            else if (mActiveHandle == kHandleAxisX)
                mDirection = tools::RotateZ(vec3(1.0f, 0.0f, 0.0f), turn).Normalize();
            else if (mActiveHandle == kHandleAxisY)
                mDirection = tools::RotateZ(vec3(0.0f, 1.0f, 0.0f), turn).Normalize();
            // Only the part of the press along the direction counts; sideways movement of the
            // pointer does not scale.
            const float t0 = (mDragStart - a).Dot(mDirection);
            mPressOffset = mDirection * t0;
            vec3 k = a;
            // The plane through the corner, square to the direction, meets the line at the
            // corner's projection k. If there is no intersection, k stays at the anchor.
            IntersectLinePlane(a, a + mDirection, cornerWorld, -mDirection, &k);
            mCornerOffset = k - (a + mPressOffset);
            // Later factors apply to this scale, not to the current one, so they do not build up
            // from event to event.
            mInitialScale = node->GetScale();
        }
        else if (e->mType == ZMouseEventType::MouseMove && selection && selection->GetCount() > 0)
        {
            mActiveHandle = mGizmo.PickHandle(*input, CameraPosition(tools::CameraOf(this), *input));
        }
        return;
    }
    if (IsRelease(e, ZMouseButton::Left))
    {
        mDragging = false;
        mSnapshot.Clear();
        e->SetHandled(true);
        tools::PostUpdateKeyValues();
        return;
    }
    if (e->mType != ZMouseEventType::MouseMove || mActiveHandle == kHandleNone || !node ||
        !mGizmo.mPlanes.IntersectSelected(input->mRayNear, input->mRayFar, &mDragCurrent))
        return;
    const vec2 scale = node->GetScale();
    const vec3 a = tools::AnchorWorldPoint(node);
    const float t = (mDragCurrent - a).Dot(mDirection);
    const float denominator = (mCornerOffset + mPressOffset).Length();
    // The two offsets add up to the distance from anchor to projected corner. With the corner at
    // 100 and the press at 40 they are 60 and 40; a pointer at 90 gives (60 + 90) / 100 = 1.5, so
    // the corner keeps its distance to the pointer. Lengths have no sign, so the factor is not
    // negative. A corner level with the anchor gives no length to divide by, and the scale stays.
    const float factor = denominator != 0.0f ? (mCornerOffset + mDirection * t).Length() / denominator : 1.0f;
    // An axis handle keeps the other axis as it is now, while the XY handle multiplies both and so
    // keeps their ratio.
    vec2 next = scale;
    if (mActiveHandle == kHandleXY)
        next = mInitialScale * factor;
    else if (mActiveHandle == kHandleAxisX)
        next = vec2(mInitialScale.x * factor, scale.y);
    else if (mActiveHandle == kHandleAxisY)
        next = vec2(scale.x, mInitialScale.y * factor);
    node->SetScale(next);
}
