/*
 * Makes and edits collider nodes from mouse input. Each tool keeps the node it is building in
 * mShape, and that node is already a child of the root while it is being drawn. Finishing a shape
 * only lets go of the pointer, while a rejected shape is taken out of the selection and the scene
 * first. The polygon tool works click by click and keeps its state in mMode and mPointIndex; the
 * box tools work from press to release and hand the dragged size and top-left corner to a virtual
 * Setup. World y grows upwards, anchors grow downwards.
 */
#include "editor/tools/ZToolShapes.h"

#include "core/RegisterType.h"
#include "editor/ZSelection.h"
#include "editor/ZUniqueNameGenerator.h"
#include "editor/tools/ZToolManager.h"
#include "editor/tools/ZToolSupport.h"
#include "physics/ZColliderEllipse.h"
#include "physics/ZColliderQuad.h"
#include "physics/ZColliderShape.h"
#include "platform/ZKeyboard.h"
#include "platform/ZMouseEvent.h"
#include "render/ZRender.h"
#include "scene/ZIndexedPolygon.h"
#include "widgets/ZSwitcher.h"
#include "widgets/ZTable.h"
#include "widgets/ZTableCell.h"
#include "widgets/ZTableCol.h"

#include <algorithm>
#include <cmath>

namespace
{
// The name a new shape gets: unique through the editor's generator when there is one.
std::string NewName(const ZToolEx* tool, const std::string& base)
{
    ZToolManager* manager = tool->GetToolManager();
    ZUniqueNameGenerator* names = manager ? manager->GetNameGenerator() : nullptr;
    return names ? names->GetUniqueName(base) : base;
}

// Takes a node the tool made out of the selection and the scene.
void RemoveFromScene(const ZToolEx* tool, ZNode2D* node)
{
    // The selection lets go first, so that it does not list a node that has left the scene.
    // Callers pass a node their own ptr still holds, which keeps it alive through the detach. A
    // null node or a tool without a manager changes nothing.
    ZToolManager* manager = tool->GetToolManager();
    if (!manager || !node)
        return;
    if (ZSelection* selection = manager->GetSelection())
        selection->Remove(node);
    if (ZNode2D* parent = node->GetParent())
        parent->DetachChild(node);
}

vec3 Flat(const vec2& p)
{
    return vec3(p.x, p.y, 0.0f);
}

bool Is(const ZMouseEvent* e, ZMouseEventType type, ZMouseButton button)
{
    return e->mType == type && e->mButton == button;
}

// Keeps a fresh shape's outline in place with its anchor at the top-left corner.
void AnchorAtCorner(ZNode2D* node)
{
    // Works in points, so that anchor and position share a unit. A position of (100, 50) with an
    // anchor of (10, 5) has its corner at (90, 55), which becomes the position once the anchor is
    // zero. The sum ignores rotation and scale, so it holds only for a node that has neither. A
    // zero anchor is zero in both forms, so putting the flag back does not move it.
    const bool percent = node->IsAnchorPercent();
    node->SetIsAnchorPercent(false);
    const vec2 anchor = node->GetAnchor();
    const vec3 p = node->GetPosition();
    node->SetPosition(vec3(p.x - anchor.x, p.y + anchor.y, 0.0f));
    node->SetAnchor(vec2(0.0f, 0.0f));
    node->SetIsAnchorPercent(percent);
}
} // namespace

// ---- polygon ----

ZToolPolygonEx::ZToolPolygonEx() = default;
ZToolPolygonEx::~ZToolPolygonEx() = default;

ZMetaData* ZToolPolygonEx::GetMetaData() const
{
    return ::GetMetaData<ZToolPolygonEx>();
}

void ZToolPolygonEx::Reflect(ZMetaData& meta)
{
    meta.AddBase<ZToolEx, ZToolPolygonEx>().AddConstructor<ZToolPolygonEx>();
}

void ZToolPolygonEx::OnMouseEvent(ZToolMouseInput* input)
{
    // A selection can only come from a manager, so past this test Create uses GetToolManager()
    // without checking it.
    if (!tools::SelectionOf(this))
        return;
    if (mMode == kCreate)
        Create(input);
    else
        Edit(input);
}

void ZToolPolygonEx::Create(ZToolMouseInput* input)
{
    ZMouseEvent* e = input->mEvent;
    ZToolManager* manager = GetToolManager();
    const vec3 point(e->mPosition.x, e->mPosition.y, 0.0f);
    if (Is(e, ZMouseEventType::MouseDown, ZMouseButton::Left) && !mShape)
    {
        ZNode2D* root = manager->GetRoot();
        if (!root)
            return;
        mShape = new ZColliderShape(NewName(this, "newShape"));
        root->AttachChild(mShape.get());
        tools::PostRefreshTreeView();
        // The first click becomes the node's position, which is why the first vertex is the local
        // origin.
        mShape->SetPosition(point);
        mShape->GetIndexedPolygon()->AddVertex(vec2(0.0f, 0.0f));
        mShape->RebuildPolygon();
        e->SetHandled(true);
    }
    else if (Is(e, ZMouseEventType::MouseDown, ZMouseButton::Left))
    {
        // Vertices are stored in the shape's own space, and AnchorAtCorner moves the node after
        // each added point, so the click is converted with the node's present placement.
        const vec3 local = mShape->WorldToLocal(point);
        mShape->GetIndexedPolygon()->AddVertex(vec2(local.x, local.y));
        mShape->RebuildPolygon();
        AnchorAtCorner(mShape.get());
    }
    else if (Is(e, ZMouseEventType::MouseDown, ZMouseButton::Right) && mShape)
    {
        // Only the release finishes the shape, but its press is consumed too while a shape is
        // open. Without an open shape, right clicks pass through untouched.
        e->SetHandled(true);
    }
    else if (Is(e, ZMouseEventType::MouseUp, ZMouseButton::Right) && mShape)
    {
        ZIndexedPolygon* polygon = mShape->GetIndexedPolygon();
        // Two points enclose no area, and an outline that crosses itself is not accepted either.
        // Such a shape is thrown away whole, not left open for correction.
        if (polygon->GetVerticesCount() < 3 || polygon->HasCrossingEdges())
        {
            Discard();
            tools::PostRefreshTreeView();
        }
        else
        {
            ZSelection* selection = manager->GetSelection();
            selection->Clear(true);
            selection->Add(mShape.get());
            // The node lives on under the root. The empty pointer makes the next left click start
            // a new shape.
            mShape = nullptr;
        }
        e->SetHandled(true);
    }
}

void ZToolPolygonEx::Edit(ZToolMouseInput* input)
{
    auto* shape = dynamic_cast<ZColliderShape*>(tools::SingleSelected(this));
    // The cast alone would also accept classes derived from ZColliderShape; comparing the metadata
    // limits editing to that exact class.
    if (!shape || shape->GetMetaData() != ::GetMetaData<ZColliderShape>())
        return;
    ZMouseEvent* e = input->mEvent;
    ZIndexedPolygon* polygon = shape->GetIndexedPolygon();
    // Processed, the outline entries and the points share their indices.
    if (polygon->IsDirty())
        polygon->Process();
    const vec3 local = shape->WorldToLocal(vec3(e->mPosition.x, e->mPosition.y, 0.0f));
    const vec2 p(local.x, local.y);
    const bool press = Is(e, ZMouseEventType::MouseDown, ZMouseButton::Left);
    if (mMode == kAddPoint && press)
    {
        vec2 closest;
        int a = -1;
        int b = -1;
        // The inserted vertex is the closest point the polygon reports, not the pointer position,
        // so adding a point does not pull the outline towards the pointer.
        if (polygon->GetClosestPoint(p, closest, a, b, false) && b >= 0)
        {
            polygon->InsertVertex(b, closest);
            polygon->Process();
        }
    }
    else if (mMode == kMovePoint)
    {
        // The press picks a vertex, or -1 when none qualifies, and moves then write the pointer
        // position into it until the release. With -1 the moves do nothing.
        if (press)
            mPointIndex = polygon->GetClosestVertexIndex(p, true, 1.0f);
        else if (e->mType == ZMouseEventType::MouseMove && mPointIndex != -1)
        {
            polygon->SetVertex(mPointIndex, p);
            shape->RebuildPolygon();
        }
        else if (Is(e, ZMouseEventType::MouseUp, ZMouseButton::Left))
            mPointIndex = -1;
    }
    else if (mMode == kErasePoint && press && polygon->GetVerticesCount() >= 4)
    {
        // The branch needs four points on entry, so at least three remain: a quad can become a
        // triangle, but a triangle gives up no more points.
        const int index = polygon->GetClosestVertexIndex(p, true, 1.0f);
        if (index != -1)
        {
            polygon->RemoveIndex(index);
            polygon->Process();
            shape->RebuildPolygon();
        }
    }
}

void ZToolPolygonEx::Discard()
{
    // The scene must let go before the pointer is cleared, since the pointer is what names the
    // node. The tree view refresh is left to the caller.
    RemoveFromScene(this, mShape.get());
    mShape = nullptr;
}

void ZToolPolygonEx::Draw()
{
    if (mShape)
        mShape->DrawDebug();
}

void ZToolPolygonEx::DrawOverlay()
{
    ZCameraNode* camera = tools::CameraOf(this);
    auto circles = [camera](ZNode2D* node, const std::vector<vec2>& points) {
        for (const vec2& p : points)
            gRender.DrawEllipse(tools::ProjectToScreen(camera, node->LocalToWorld(Flat(p))), vec2(10.0f, 10.0f),
                                tools::kRed, true, 8);
    };
    if (mShape)
        circles(mShape.get(), mShape->GetIndexedPolygon()->GetProcessedVertices());
    // Outside creation, the points of the one selected collider are marked, under the same exact
    // class test as in Edit, so that marks appear only on a shape that can be edited.
    auto* shape = dynamic_cast<ZColliderShape*>(tools::SingleSelected(this));
    if (mMode != kCreate && shape && shape->GetMetaData() == ::GetMetaData<ZColliderShape>())
        circles(shape, shape->GetIndexedPolygon()->GetVertices());
}

void ZToolPolygonEx::Reset()
{
    ZToolManager* manager = GetToolManager();
    // Without a manager or a root there is no scene to take the shape from, and only the pointer
    // is dropped.
    if (mShape && manager && manager->GetRoot())
        RemoveFromScene(this, mShape.get());
    mShape = nullptr;
    mMode = kCreate;
    mPointIndex = -1;
}

ZWidget* ZToolPolygonEx::GetGUI()
{
    ZTable* table = tools::MakeOptionTable(2);
    table->GetCol(0)->SetWidth(false, 90.0f);
    // The click handlers capture this tool, so the buttons must not be used after the tool is
    // gone.
    ZSwitcher* modes = tools::MakeSwitcher({
        { "creation", "images/tools/select/NormalSelect.png", [this] { mMode = kCreate; } },
        { "pointAdd", "images/editor_icons/edit_shape_add.png", [this] { mMode = kAddPoint; } },
        { "pointMove", "images/editor_icons/edit_shape_move.png", [this] { mMode = kMovePoint; } },
        { "pointErase", "images/editor_icons/edit_shape_remove.png", [this] { mMode = kErasePoint; } },
    });
    // 90 wide, as high as its cell, at the right edge of the cell.
    modes->mSizePercent.y = true;
    modes->SetSize(vec2(90.0f, 1.0f));
    // Position and anchor are both fractions here: in a cell 120 wide the position is x = 120 and
    // the anchor x = 90, which puts the left edge at 30.
    modes->SetIsAnchorPercent(true);
    modes->SetAnchor(vec2(1.0f, 0.0f));
    modes->SetIsPositionPercent(true);
    modes->SetPosition(vec3(1.0f, 0.0f, 0.0f));
    table->GetCell(0, 0)->SetChild(modes);
    return table;
}

// ---- ellipse and quad ----

ZToolBoxShapeEx::~ZToolBoxShapeEx() = default;

void ZToolBoxShapeEx::OnMouseEvent(ZToolMouseInput* input)
{
    ZMouseEvent* e = input->mEvent;
    ZToolManager* manager = GetToolManager();
    ZSelection* selection = manager ? manager->GetSelection() : nullptr;
    const vec3 point(e->mPosition.x, e->mPosition.y, 0.0f);
    if (!mCreating)
    {
        // The order of the tests matters: a null manager gives a null selection, so GetRoot() is
        // not reached through a null pointer.
        if (!Is(e, ZMouseEventType::MouseDown, ZMouseButton::Left) || !selection || !manager->GetRoot())
            return;
        mStart = mCurrent = point;
        mShape = MakeShape(NewName(this, BaseName()));
        manager->GetRoot()->AttachChild(mShape.get());
        tools::PostRefreshTreeView();
        mCreating = true;
        // The new node is selected at the press already, so a successful release has nothing left
        // to select.
        selection->Clear(true);
        selection->Add(mShape.get());
        e->SetHandled(true);
        return;
    }
    if (e->mType == ZMouseEventType::MouseMove)
    {
        mCurrent = point;
        const float dx = mCurrent.x - mStart.x;
        // The width decides the side, and the pointer's height only decides up or down. Pressed at
        // (100, 100) with the pointer at (70, 140), dx is -30 and y becomes 130, a square of 30 up
        // and to the left.
        if (gKeyboard.IsKeyDown(tools::kKeyControl))
        {
            // A square on the side of the press the pointer is on.
            if (dx > 0.0f && mCurrent.y < mStart.y)
                mCurrent.y = mStart.y - dx;
            else if (dx < 0.0f)
                mCurrent.y = mCurrent.y > mStart.y ? mStart.y - dx : mStart.y + dx;
            else
                mCurrent.y = mStart.y + dx;
        }
        // The drag may go in any direction: the size is taken without sign and the corner is the
        // smallest x with the largest y, the top left. The example above gives size (30, 30) and
        // corner (70, 130).
        mSize = vec2(std::fabs(dx), std::fabs(mCurrent.y - mStart.y));
        mCorner = vec3(std::min(mStart.x, mCurrent.x), std::max(mStart.y, mCurrent.y), 0.0f);
        Setup();
        e->SetHandled(true);
        return;
    }
    if (!Is(e, ZMouseEventType::MouseUp, ZMouseButton::Left))
        return;
    mCreating = false;
    // One thin side is enough to reject the box: a drag 40 wide and 0.3 high leaves no node
    // behind.
    if (mSize.x < 0.5f || mSize.y < 0.5f)
    {
        if (!selection)
            return;
        selection->Clear(true);
        mSize = vec2(0.0f, 0.0f);
        RemoveFromScene(this, mShape.get());
        mShape = nullptr;
        tools::PostRefreshTreeView();
        e->SetHandled(true);
        return;
    }
    Setup();
    // Only the tool lets go; the node stays under the root and in the selection it joined at the
    // press.
    mShape = nullptr;
    mSize = vec2(0.0f, 0.0f);
}

void ZToolBoxShapeEx::Draw()
{
    if (mCreating && mShape)
        mShape->DrawDebug();
}

void ZToolBoxShapeEx::Reset()
{
    ZToolManager* manager = GetToolManager();
    if (mCreating && mShape && manager && manager->GetRoot())
        RemoveFromScene(this, mShape.get());
    mShape = nullptr;
    mCreating = false;
}

ZMetaData* ZToolEllipseEx::GetMetaData() const
{
    return ::GetMetaData<ZToolEllipseEx>();
}

void ZToolEllipseEx::Reflect(ZMetaData& meta)
{
    using C = ZToolEllipseEx;
    // Registered directly on ZToolEx, without the abstract box class in between. The property
    // writes through SetPointNumber, so its range check applies here too.
    meta.AddBase<ZToolEx, C>().AddConstructor<C>().AddProperty("PointNumber", &C::GetPointNumber, &C::SetPointNumber);
}

void ZToolEllipseEx::SetPointNumber(int count)
{
    if (count >= 3 && count <= 120)
        mPointNumber = count;
}

void ZToolEllipseEx::Reset()
{
    ZToolBoxShapeEx::Reset();
    mPointNumber = 25;
}

ZNode2D* ZToolEllipseEx::MakeShape(const std::string& name)
{
    return new ZColliderEllipse(name);
}

void ZToolEllipseEx::Setup()
{
    // Runs on each move of a drag and again at the release. The point count is read anew each
    // time, so a change to it shows at the next call, not on ellipses already finished.
    if (auto* ellipse = dynamic_cast<ZColliderEllipse*>(mShape.get()))
        ellipse->Setup(mSize, mPointNumber, mCorner);
}

ZMetaData* ZToolQuadEx::GetMetaData() const
{
    return ::GetMetaData<ZToolQuadEx>();
}

void ZToolQuadEx::Reflect(ZMetaData& meta)
{
    meta.AddBase<ZToolEx, ZToolQuadEx>().AddConstructor<ZToolQuadEx>();
}

ZNode2D* ZToolQuadEx::MakeShape(const std::string& name)
{
    return new ZColliderQuad(name);
}

void ZToolQuadEx::Setup()
{
    if (auto* quad = dynamic_cast<ZColliderQuad*>(mShape.get()))
        quad->Setup(mSize, mCorner);
}
