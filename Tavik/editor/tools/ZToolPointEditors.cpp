/*
 * Turns mouse and key events into edits of points on the single selected node; only the picker
 * works from the scene root instead. Picking compares positions after both are projected to the
 * screen, while mesh and curve points are written back in the node's local space. A drag is a flag
 * set by the left press and cleared by the left release. Pointers kept between events are checked
 * against the current selection before they are read through, since the selection can change
 * during a drag.
 */
#include "editor/tools/ZToolPointEditors.h"

#include "core/RegisterType.h"
#include "editor/ZSelection.h"
#include "editor/tools/ZToolManager.h"
#include "editor/tools/ZToolSupport.h"
#include "physics/components/ZComponentCloth.h"
#include "physics/components/ZComponentDynamicBezier.h"
#include "physics/components/ZDynamicBezierParticleParams.h"
#include "platform/ZKeyboard.h"
#include "platform/ZKeyboardEvent.h"
#include "platform/ZMouseEvent.h"
#include "render/ZRender.h"
#include "scene/ZBezierCurve.h"
#include "scene/ZBezierMesh.h"
#include "scene/ZSprite2DMesh.h"

#include <cmath>

namespace
{
// Measured on the screen, so zooming does not change how close a click must be. The test is
// strict: an offset of (2, 2) is about 2.83 and hits, an offset of (3, 0) is exactly 3 and misses.
constexpr float kPickPixels = 3.0f;

vec3 Flat(const vec2& p)
{
    return vec3(p.x, p.y, 0.0f);
}

vec3 EventPoint(const ZToolMouseInput* input)
{
    // The event's own position is a world point, unlike mScreenPoint of the same input. The input
    // must carry an event.
    return vec3(input->mEvent->mPosition.x, input->mEvent->mPosition.y, 0.0f);
}

vec2 LocalXY(ZNode2D* node, const vec3& world)
{
    const vec3 local = node->WorldToLocal(world);
    return vec2(local.x, local.y);
}

// The screen point of a point in the node's local space.
vec2 ScreenOf(ZCameraNode* camera, ZNode2D* node, const vec2& local)
{
    return tools::ProjectToScreen(camera, node->LocalToWorld(Flat(local)));
}

// Whether the local point appears within the pick distance of the event's world point.
bool IsNear(ZCameraNode* camera, ZNode2D* node, const vec2& local, const vec3& world, float* distance = nullptr)
{
    // Both points go through the same projection before they are compared. The distance is handed
    // out on a miss too, so a caller can rely on it after either result.
    const float d = (ScreenOf(camera, node, local) - tools::ProjectToScreen(camera, world)).Length();
    if (distance)
        *distance = d;
    return d < kPickPixels;
}

// Whether the point is one of the curve's: compared by address only, never read.
bool Holds(ZBezierCurve* curve, const ZBezierCurvePoint* point)
{
    // A linear walk that also works for a pointer whose point is gone, because the pointer is not
    // followed.
    for (const ZBezierCurvePoint& p : curve->GetPoints())
    {
        if (&p == point)
            return true;
    }
    return false;
}

bool IsLeft(const ZMouseEvent* e, ZMouseEventType type)
{
    return e->mType == type && e->mButton == ZMouseButton::Left;
}
} // namespace

// ---- anchor ----

ZMetaData* ZToolAnchorEx::GetMetaData() const
{
    return ::GetMetaData<ZToolAnchorEx>();
}

void ZToolAnchorEx::Reflect(ZMetaData& meta)
{
    meta.AddBase<ZToolEx, ZToolAnchorEx>().AddConstructor<ZToolAnchorEx>();
}

// Both differences are taken before the anchor or the position is set, since either change moves
// the node's spaces. The anchor's y runs against the local y: a local step of (4, 3) takes an
// anchor of (50, 50) to (54, 47). The same step, measured in the parent's space, is added to the
// position, so the content stays where it was.
void ZToolAnchorEx::Step(ZNode2D* node, const vec3& to)
{
    const bool percent = node->IsAnchorPercent();
    // The local step is added to the anchor as it is, which fits only the non-percent mode; the
    // node's own mode is put back at the end.
    node->SetIsAnchorPercent(false);
    const vec3 dl = node->WorldToLocal(to) - node->WorldToLocal(mLastPoint);
    const vec3 dp = tools::ToParentSpace(node, to) - tools::ToParentSpace(node, mLastPoint);
    const vec2 a = node->GetAnchor();
    node->SetAnchor(vec2(a.x + dl.x, a.y - dl.y));
    node->SetPosition(node->GetPosition() + vec3(dp.x, dp.y, 0.0f));
    node->SetIsAnchorPercent(percent);
}

void ZToolAnchorEx::OnMouseEvent(ZToolMouseInput* input)
{
    ZMouseEvent* e = input->mEvent;
    const vec3 point = EventPoint(input);
    ZNode2D* node = tools::SingleSelected(this);
    if (!mDragging && IsLeft(e, ZMouseEventType::MouseDown) && tools::SelectionOf(this))
    {
        if (node)
        {
            // The first step starts at the present anchor, not at the pointer, so the pivot jumps
            // to the place that was pressed. Later steps run from one pointer position to the
            // next.
            mLastPoint = tools::AnchorWorldPoint(node);
            Step(node, point);
            mLastPoint = point;
        }
        mDragging = true;
    }
    else if (mDragging && e->mType == ZMouseEventType::MouseMove && node)
    {
        Step(node, point);
        mLastPoint = point;
        e->SetHandled(true);
    }
    else if (mDragging && IsLeft(e, ZMouseEventType::MouseUp))
    {
        // The release asks for no node, so the drag ends even if the selection changed during it.
        mDragging = false;
    }
}

// ---- Bezier mesh ----

ZMetaData* ZToolEditBezierMeshEx::GetMetaData() const
{
    return ::GetMetaData<ZToolEditBezierMeshEx>();
}

void ZToolEditBezierMeshEx::Reflect(ZMetaData& meta)
{
    meta.AddBase<ZToolEx, ZToolEditBezierMeshEx>().AddConstructor<ZToolEditBezierMeshEx>();
}

void ZToolEditBezierMeshEx::DrawOverlay()
{
    // The cast gives null both for no single selected node and for a node of another kind, so one
    // test covers the two.
    auto* mesh = dynamic_cast<ZBezierMesh*>(tools::SingleSelected(this));
    ZCameraNode* camera = tools::CameraOf(this);
    if (!mesh || !camera)
        return;
    auto at = [&](const vec2& p) { return ScreenOf(camera, mesh, p); };
    // Each of the four corners has two control points, one for each edge that meets there, which
    // makes eight lines.
    const std::pair<vec2, vec2> handles[] = {
        { mesh->GetTopLeft(), mesh->GetCPTop0() },         { mesh->GetTopLeft(), mesh->GetCPLeft0() },
        { mesh->GetTopRight(), mesh->GetCPTop1() },        { mesh->GetTopRight(), mesh->GetCPRight0() },
        { mesh->GetBottomLeft(), mesh->GetCPLeft1() },     { mesh->GetBottomLeft(), mesh->GetCPBottom0() },
        { mesh->GetBottomRight(), mesh->GetCPRight1() },   { mesh->GetBottomRight(), mesh->GetCPBottom1() },
    };
    for (const auto& [corner, control] : handles)
        gRender.DrawLine(at(corner), at(control), tools::kGreen);
    for (const std::vector<vec2*>* curve :
         { &mesh->GetTopCurve(), &mesh->GetBottomCurve(), &mesh->GetLeftCurve(), &mesh->GetRightCurve() })
    {
        for (const vec2* point : *curve)
        {
            // The curve lists may hold null entries, which are skipped.
            if (point)
                tools::DrawDisc(at(*point), 10.0f, 7.0f, tools::kWhite);
        }
    }
}

void ZToolEditBezierMeshEx::MovePicked(ZBezierMesh* mesh, const vec3& world)
{
    // The picked point lies inside the picked mesh. The weak reference reads as null once that
    // mesh is gone, so the comparison fails before the pointer is followed.
    if (!mPickedPoint || !mesh || mesh != mPickedMesh.Get())
        return;
    *mPickedPoint = LocalXY(mesh, world);
    // Writing through the pointer tells the mesh nothing, so it is asked to update after each
    // move.
    mesh->UpdateMesh(true);
}

void ZToolEditBezierMeshEx::OnMouseEvent(ZToolMouseInput* input)
{
    ZMouseEvent* e = input->mEvent;
    auto* mesh = dynamic_cast<ZBezierMesh*>(tools::SingleSelected(this));
    if (!mDragging)
    {
        if (!IsLeft(e, ZMouseEventType::MouseDown) || !mesh)
            return;
        mPressPoint = EventPoint(input);
        mPickedPoint = nullptr;
        mPickedMesh = mesh;
        // Starts at the pick limit and shrinks with each hit, so the nearest point wins and a tie
        // keeps the earlier one. With distances 2.5, 1.2 and 2.0 the second is picked.
        float best = kPickPixels;
        ZCameraNode* camera = tools::CameraOf(this);
        for (vec2* point : mesh->GetEdgePoints())
        {
            float distance = 0.0f;
            // The order matters: IsNear fills in the distance that the last test reads.
            if (camera && IsNear(camera, mesh, *point, mPressPoint, &distance) && distance < best)
            {
                best = distance;
                mPickedPoint = point;
            }
        }
        // The press already moves the picked point under the pointer. With no point hit this does
        // nothing, yet the drag still starts and its moves are marked handled.
        MovePicked(mesh, mPressPoint);
        mDragging = true;
        e->SetHandled(true);
        return;
    }
    if (!tools::SingleSelected(this))
        return;
    if (IsLeft(e, ZMouseEventType::MouseUp))
    {
        mDragging = false;
        mPickedPoint = nullptr;
        mPickedMesh = nullptr;
        // Posted once at the end of the drag, not at each move.
        tools::PostUpdateKeyValues();
    }
    else if (e->mType == ZMouseEventType::MouseMove && mesh)
    {
        mCurrentPoint = EventPoint(input);
        MovePicked(mesh, mCurrentPoint);
        e->SetHandled(true);
    }
}

// ---- pins of the soft meshes ----

void ZToolPinParticlesEx::DrawOverlay()
{
    ZNode2D* node = tools::SingleSelected(this);
    ZCameraNode* camera = tools::CameraOf(this);
    // Refresh comes first because Records and Mesh read what it found; Records follows the
    // component without a null test, so it may be called only after Refresh returned true.
    if (!Refresh(node) || !camera)
        return;
    for (const ZDynamicBezierParticleParams& record : *Records())
    {
        vec2 point;
        if (PointOf(record, &point))
            tools::DrawDisc(ScreenOf(camera, Mesh(), point), 10.0f, 7.0f, record.Fixed ? tools::kGrey : tools::kWhite);
    }
}

void ZToolPinParticlesEx::OnMouseEvent(ZToolMouseInput* input)
{
    // Found at the event: the node the last draw found may have been deleted since.
    if (!Refresh(tools::SingleSelected(this)))
    {
        // With the target lost the press is forgotten, so a later release is not taken as the end
        // of it.
        mPressed = false;
        return;
    }
    ZMouseEvent* e = input->mEvent;
    if (!mPressed && IsLeft(e, ZMouseEventType::MouseDown))
    {
        mPressPoint = EventPoint(input);
        ZCameraNode* camera = tools::CameraOf(this);
        // The first record in list order within reach ends the search, so one click changes at
        // most one record even where points overlap. Without the control key the click finds the
        // record but leaves it as it is.
        for (ZDynamicBezierParticleParams& record : *Records())
        {
            vec2 point;
            if (camera && PointOf(record, &point) && IsNear(camera, Mesh(), point, mPressPoint))
            {
                if (gKeyboard.IsKeyDown(tools::kKeyControl))
                    record.Fixed = !record.Fixed;
                break;
            }
        }
        // Set on a miss as well, so the matching release is handled and posts the update either
        // way.
        mPressed = true;
        e->SetHandled(true);
    }
    else if (mPressed && IsLeft(e, ZMouseEventType::MouseUp))
    {
        mPressed = false;
        e->SetHandled(true);
        tools::PostUpdateKeyValues();
    }
}

ZMetaData* ZToolEditDynamicBezierEx::GetMetaData() const
{
    return ::GetMetaData<ZToolEditDynamicBezierEx>();
}

void ZToolEditDynamicBezierEx::Reflect(ZMetaData& meta)
{
    meta.AddBase<ZToolEx, ZToolEditDynamicBezierEx>().AddConstructor<ZToolEditDynamicBezierEx>();
}

// Looks the point up by name at each call, so it follows the mesh's present shape. It needs the
// mesh found by Refresh, and it leaves the output untouched when it returns false.
bool ZToolEditDynamicBezierEx::PointOf(const ZDynamicBezierParticleParams& record, vec2* point) const
{
    // A record naming no point of the mesh is skipped.
    const vec2* p = mMesh.Get()->GetControlPoint(record.PointName);
    if (p)
        *point = *p;
    return p != nullptr;
}

ZMetaData* ZToolEditClothEx::GetMetaData() const
{
    return ::GetMetaData<ZToolEditClothEx>();
}

void ZToolEditClothEx::Reflect(ZMetaData& meta)
{
    meta.AddBase<ZToolEx, ZToolEditClothEx>().AddConstructor<ZToolEditClothEx>();
}

// The position is stored in the record itself, so there is no lookup that could fail and the mesh
// is not needed.
bool ZToolEditClothEx::PointOf(const ZDynamicBezierParticleParams& record, vec2* point) const
{
    *point = record.OriginalPos;
    return true;
}

// ---- Bezier curve ----

ZMetaData* ZToolBezierCurveEx::GetMetaData() const
{
    return ::GetMetaData<ZToolBezierCurveEx>();
}

void ZToolBezierCurveEx::Reflect(ZMetaData& meta)
{
    meta.AddBase<ZToolEx, ZToolBezierCurveEx>().AddConstructor<ZToolBezierCurveEx>();
}

void ZToolBezierCurveEx::DrawOverlay()
{
    auto* curve = dynamic_cast<ZBezierCurve*>(tools::SingleSelected(this));
    ZCameraNode* camera = tools::CameraOf(this);
    if (!curve || !camera)
        return;
    const bool handles = gKeyboard.IsKeyDown(tools::kKeyShift);
    for (ZBezierCurvePoint& point : curve->GetPoints())
    {
        const vec2 s = ScreenOf(camera, curve, point.GetPosition());
        if (handles)
        {
            // Handles are stored as offsets from their point: a point at (10, 5) with a handle of
            // (-3, 0) shows it at (7, 5).
            const vec2 a = ScreenOf(camera, curve, point.GetPosition() + point.GetControlA());
            const vec2 b = ScreenOf(camera, curve, point.GetPosition() + point.GetControlB());
            tools::DrawDisc(a, 6.0f, 3.0f, tools::kMagenta);
            tools::DrawDisc(b, 6.0f, 3.0f, tools::kMagenta);
            gRender.DrawLine(a, s, point.IsSymmetric() ? tools::kGrey : tools::kCyan);
            gRender.DrawLine(b, s, point.IsSymmetric() ? tools::kGrey : tools::kOrange);
        }
        // Only the address is compared, so a selected point left over from another curve is not
        // read here; it just colours nothing red.
        tools::DrawDisc(s, 10.0f, 7.0f, &point == mSelectedPoint ? tools::kRed : tools::kWhite);
    }
}

// The keys held at the time of each event choose the mode: shift shapes handles, control appends
// points, neither moves points. Shift is tested first and wins when both are held.
void ZToolBezierCurveEx::OnMouseEvent(ZToolMouseInput* input)
{
    auto* curve = dynamic_cast<ZBezierCurve*>(tools::SingleSelected(this));
    ZCameraNode* camera = tools::CameraOf(this);
    if (!curve)
        return;
    // A point of a curve that is no longer the selected one is forgotten.
    if (mSelectedPoint && !Holds(curve, mSelectedPoint))
        mSelectedPoint = nullptr;
    ZMouseEvent* e = input->mEvent;
    const vec3 point = EventPoint(input);
    const bool press = IsLeft(e, ZMouseEventType::MouseDown);
    const bool release = IsLeft(e, ZMouseEventType::MouseUp);
    const bool move = e->mType == ZMouseEventType::MouseMove;
    if (gKeyboard.IsKeyDown(tools::kKeyShift))
    {
        if (press && !mDraggingControl)
        {
            // A press that hits no handle leaves nothing selected and starts no drag.
            mSelectedPoint = nullptr;
            mPressPoint = point;
            for (ZBezierCurvePoint& p : curve->GetPoints())
            {
                const bool onA = camera && IsNear(camera, curve, p.GetPosition() + p.GetControlA(), point);
                // The second handle is tried only when the first is missed. Cleared handles both
                // lie on the point itself, so there the first one is taken.
                const bool onB = !onA && camera && IsNear(camera, curve, p.GetPosition() + p.GetControlB(), point);
                if (onA || onB)
                {
                    mControlA = onA;
                    mSelectedPoint = &p;
                    mDraggingControl = true;
                    break;
                }
            }
        }
        else if (release)
            mDraggingControl = false;
        else if (move && mDraggingControl && mSelectedPoint)
        {
            // Turns the pointer back into an offset: at local (7, 5), with the point at (10, 5),
            // the handle becomes (-3, 0).
            const vec2 d = LocalXY(curve, point) - mSelectedPoint->GetPosition();
            if (mControlA)
                mSelectedPoint->SetControlA(d);
            else
                mSelectedPoint->SetControlB(d);
        }
        return;
    }
    if (gKeyboard.IsKeyDown(tools::kKeyControl))
    {
        // Any event with control held drops the selection, even a plain move; only the release
        // below selects again.
        mSelectedPoint = nullptr;
        if (release)
        {
            curve->AddPoint(ZBezierCurvePoint(LocalXY(curve, point), vec2(), vec2(), true));
            // Taken after the point is added, since a growing list can move its points and leave
            // older pointers dangling.
            mSelectedPoint = &curve->GetPoints().back();
        }
        return;
    }
    if (press && !mDraggingPoint)
    {
        mSelectedPoint = nullptr;
        mPressPoint = point;
        for (ZBezierCurvePoint& p : curve->GetPoints())
        {
            if (camera && IsNear(camera, curve, p.GetPosition(), point))
            {
                mSelectedPoint = &p;
                break;
            }
        }
        // Set even when no point was hit; moves also ask for a selected point, so such a drag
        // changes nothing.
        mDraggingPoint = true;
    }
    else if (release)
        mDraggingPoint = false;
    else if (move && mDraggingPoint && mSelectedPoint)
        mSelectedPoint->SetPosition(LocalXY(curve, point));
}

void ZToolBezierCurveEx::OnKeyboardEvent(ZKeyboardEvent* event)
{
    // Keys are ignored during a drag, so a point is not changed by key and mouse at once.
    if (!gKeyboard.IsKeyDown(tools::kKeyShift) || !mSelectedPoint || mDraggingPoint || mDraggingControl)
        return;
    // The selected point must still belong to the selected curve: another curve may be selected now,
    // or the point's curve gone.
    auto* curve = dynamic_cast<ZBezierCurve*>(tools::SingleSelected(this));
    if (!curve || !Holds(curve, mSelectedPoint))
    {
        mSelectedPoint = nullptr;
        return;
    }
    // Acts when the key comes up, so holding it down does not flip the setting again and again.
    if (event->mType == ZKeyboardEventType::KeyUp && event->mKey == tools::kKeyB)
        mSelectedPoint->SetSymmetric(!mSelectedPoint->IsSymmetric());
    else if (event->mType == ZKeyboardEventType::KeyUp && event->mKey == tools::kKeyC)
    {
        mSelectedPoint->SetControlA(vec2(0.0f, 0.0f));
        if (mSelectedPoint->IsSymmetric())
            mSelectedPoint->SetControlB(vec2(0.0f, 0.0f));
    }
    // Every key event that gets this far is marked handled, not just those of the two keys above.
    event->SetHandled(true);
}

// ---- node picker ----

ZMetaData* ZToolPickerEx::GetMetaData() const
{
    return ::GetMetaData<ZToolPickerEx>();
}

void ZToolPickerEx::Reflect(ZMetaData& meta)
{
    meta.AddBase<ZToolEx, ZToolPickerEx>().AddConstructor<ZToolPickerEx>();
}

void ZToolPickerEx::OnMouseEvent(ZToolMouseInput* input)
{
    if (!IsLeft(input->mEvent, ZMouseEventType::MouseDown))
        return;
    ZToolManager* manager = GetToolManager();
    if (manager && manager->GetRoot())
    {
        std::vector<ZNode2D::RayHit> hits;
        // Kept as a weak reference, so GetPickedNode gives null once the node is gone.
        mPickedNode = manager->GetRoot()->PickNodesByRay(input->mRayNear, input->mRayFar, hits, true, 0);
    }
    ZNode2D* picked = mPickedNode.Get();
    // A miss is reported too, as an empty value, so whoever asked is not left waiting. The
    // callback is used up by this call; a later press without a new one only records the node.
    InvokePickCallback(picked ? Any(picked) : Any());
}
