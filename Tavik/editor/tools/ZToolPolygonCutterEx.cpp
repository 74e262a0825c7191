/*
 * Cuts the selected colliders with a straight stroke of a set width. Press and drag build a
 * four-cornered quad in screen points; the release turns it into world points and subtracts it
 * from each collider's outline. The parts become new colliders under the same parent, and only
 * then do the old ones hand over their children and leave the tree. The quad is thus in screen
 * points while mCutting is set and in world points during the cut.
 */
#include "editor/tools/ZToolPolygonCutterEx.h"

#include "core/RegisterType.h"
#include "editor/ZSelection.h"
#include "editor/tools/ZToolManager.h"
#include "editor/tools/ZToolSupport.h"
#include "math/PolygonBoolean.h"
#include "math/PolygonGeometry.h"
#include "physics/ZColliderShape.h"
#include "physics/components/ZComponentPolygonRender.h"
#include "platform/ZMouseEvent.h"
#include "render/ZRender.h"
#include "scene/NodeGeometry.h"
#include "scene/ZCameraNode.h"
#include "scene/ZIndexedPolygon.h"

namespace
{
constexpr int kFillNonZero = 1;
}

ZMetaData* ZToolPolygonCutterEx::GetMetaData() const
{
    return ::GetMetaData<ZToolPolygonCutterEx>();
}

void ZToolPolygonCutterEx::Reflect(ZMetaData& meta)
{
    using C = ZToolPolygonCutterEx;
    // The width is the only field registered by name; the state of a stroke is not.
    meta.AddBase<ZToolEx, C>().AddConstructor<C>().AddField("mCutWidth", &C::mCutWidth);
}

void ZToolPolygonCutterEx::OnMouseEvent(ZToolMouseInput* input)
{
    ZMouseEvent* e = input->mEvent;
    if (e->mType == ZMouseEventType::MouseDown && e->mButton == ZMouseButton::Left)
    {
        mCutting = true;
        // With the old quad gone, a click without a move has nothing to draw and cuts nothing.
        mCutQuad.clear();
        mStrokeStart = mStrokeEnd = input->mScreenPoint;
    }
    else if (e->mType == ZMouseEventType::MouseMove && mCutting)
    {
        mStrokeEnd = input->mScreenPoint;
        const vec2 u = (mStrokeEnd - mStrokeStart).Normalize();
        // Half the width to each side of the stroke. From (0, 0) to (10, 0) with width 4 the
        // offset is (0, 2), and the corners are (0, 2), (10, 2), (10, -2) and (0, -2). The width
        // is in screen points, so the cut's size in the world depends on the zoom.
        const vec2 o = vec2(-u.y, u.x) * (mCutWidth * 0.5f);
        mCutQuad = { mStrokeStart + o, mStrokeEnd + o, mStrokeEnd - o, mStrokeStart - o };
    }
    else if (e->mType == ZMouseEventType::MouseUp && e->mButton == ZMouseButton::Left)
    {
        // A release without a press of this tool (the button held across a tool change) would cut
        // again with the last quad, already in world points: it is ignored.
        if (!mCutting)
            return;
        ZCameraNode* camera = tools::CameraOf(this);
        if (camera)
        {
            const vec2 view(camera->GetWidth(), camera->GetHeight());
            for (vec2& corner : mCutQuad)
            {
                // The y axis is turned over for the conversion: in a view 600 high, a corner at y
                // 100 is passed as 500.
                const vec3 world = ScreenToWorldOnPlane(camera, vec2(corner.x, view.y - corner.y), view);
                corner = vec2(world.x, world.y);
            }
        }
        // Cleared before the cut, so the overlay does not draw world points as screen points.
        mCutting = false;
        Cut();
    }
}

namespace
{
// The piece whose outline holds the point, else the one whose centre lies nearest to it.
ZNode2D* PieceAt(const std::vector<ZNode2D*>& pieces, const vec2& point)
{
    ZNode2D* nearest = nullptr;
    float best = 0.0f;
    for (ZNode2D* node : pieces)
    {
        // The cast is unchecked, so the list must hold colliders only; Cut passes just the pieces
        // it made.
        auto* piece = static_cast<ZCollider2D*>(node);
        const std::vector<vec2> outline = piece->GetWorldPolygon();
        if (IsPointInPolygon(outline, point))
            return piece;
        vec2 centre(0.0f, 0.0f);
        // The mean of the corners, not the centre of the area: (0, 0), (4, 0), (4, 4), (0, 4) give
        // (2, 2). An empty outline skips the loop and so the division by zero.
        for (const vec2& p : outline)
            centre = centre + p / float(outline.size());
        const float distance = (centre - point).Length();
        // The first piece is taken whatever its distance, so the zero in best is not compared. An
        // empty list gives null.
        if (!nearest || distance < best)
        {
            nearest = piece;
            best = distance;
        }
    }
    return nearest;
}
} // namespace

// The children of a cut collider stay in the level: each moves under the piece that holds its
// position, keeping its place in the world.
void ZToolPolygonCutterEx::KeepChildren(ZNode2D* collider, const std::vector<ZNode2D*>& pieces)
{
    // A copy, because moving a child to another parent changes the collider's own list during the
    // loop.
    const std::vector<ZNode2D*> children = collider->GetChilds();
    for (ZNode2D* child : children)
    {
        const vec3 world = collider->LocalToWorld(child->GetPositionInPoints());
        ZNode2D* piece = PieceAt(pieces, vec2(world.x, world.y));
        // When the cut left no piece, the child goes to the collider's parent; without a parent it
        // stays where it is.
        ZNode2D* target = piece ? piece : collider->GetParent();
        if (!target)
            continue;
        tools::MoveKeepingPlacement(child, target);
    }
}

void ZToolPolygonCutterEx::Cut()
{
    ZSelection* selection = tools::SelectionOf(this);
    // Without a camera the quad was not converted and is still in screen points, so it must not be
    // used.
    if (!tools::CameraOf(this) || !selection || selection->GetCount() == 0)
        return;
    std::vector<ZNode2D*> pieces;
    // Each cut collider with the index of its first piece.
    std::vector<std::pair<ZNode2D*, size_t>> removed;
    std::vector<ZNode2D*> whole;
    for (ZNode2D* node : tools::SelectedNodes(this))
    {
        auto* collider = dynamic_cast<ZCollider2D*>(node);
        if (!collider)
            continue;
        const std::vector<vec2> outline = collider->GetWorldPolygon();
        // A stroke that misses the outline (or an empty one) leaves the collider whole; so does one
        // inside it, which would otherwise fill the hole it makes.
        if (!PolygonsIntersect(outline, mCutQuad))
        {
            whole.push_back(collider);
            continue;
        }
        ZPolygonSet result;
        if (!PolygonDifference(outline, mCutQuad, kFillNonZero, &result))
            continue;
        removed.emplace_back(collider, pieces.size());
        ZNode2D* parent = collider->GetParent();
        for (const std::vector<vec2>& part : result)
        {
            // Fewer than three points enclose no area, and without a parent there is nowhere to
            // put a piece.
            if (part.size() < 3 || !parent)
                continue;
            ZColliderShape* piece = new ZColliderShape();
            piece->SetName("newCollider2D");
            // Attached before the corners are converted, since WorldToLocal depends on where the
            // piece sits in the tree.
            parent->AttachChild(piece);
            ZIndexedPolygon* polygon = piece->GetIndexedPolygon();
            polygon->Clear();
            for (const vec2& p : part)
            {
                const vec3 local = piece->WorldToLocal(vec3(p.x, p.y, 0.0f));
                polygon->AddVertex(vec2(local.x, local.y));
            }
            piece->RebuildPolygon();
            piece->SetColor(collider->GetColor());
            if (collider->GetComponent("PolygonRender"))
                piece->AddComponent(new ZComponentPolygonRender());
            pieces.push_back(piece);
        }
    }
    for (size_t i = 0; i < removed.size(); ++i)
    {
        ZNode2D* node = removed[i].first;
        // A collider's pieces end where the next one's begin. If three colliders give 2, 0 and 1
        // pieces, the starts are 0, 2 and 2, and the ranges are [0, 2), [2, 2) and [2, 3).
        const size_t end = i + 1 < removed.size() ? removed[i + 1].second : pieces.size();
        KeepChildren(node, std::vector<ZNode2D*>(pieces.begin() + removed[i].second, pieces.begin() + end));
        // The parent is read again here: if this collider was a child of one cut earlier in the
        // loop, it now hangs under one of that one's pieces.
        if (ZNode2D* parent = node->GetParent())
            parent->DetachChild(node);
    }
    // Added only after the ranges above were used. The new selection is the pieces and then the
    // colliders the stroke missed, so detached ones are no longer in it.
    pieces.insert(pieces.end(), whole.begin(), whole.end());
    selection->SetNodes(pieces);
    tools::PostRefreshTreeView();
}

void ZToolPolygonCutterEx::DrawOverlay()
{
    if (!mCutting || mCutQuad.empty())
        return;
    // Joins each corner to the one before it, which closes the outline: for i = 0 of four corners
    // the index is (0 + 4 - 1) % 4 = 3. Adding the size first keeps the unsigned value from
    // dropping below zero.
    for (size_t i = 0; i < mCutQuad.size(); ++i)
        gRender.DrawLine(mCutQuad[(i + mCutQuad.size() - 1) % mCutQuad.size()], mCutQuad[i], tools::kRed);
}
