/*
 * Turns left-button mouse events into changes of the editor's selection, with a pick ray for a
 * click and a rectangle for a drag. A press only starts the drag; each move rebuilds mRect and
 * refills mPreview from the scene tree, and the release hands the preview's nodes to the tool
 * manager's selection. Draw reads the same two members to show the box and the caught nodes. The
 * switchers built by GetGUI set the two modes that the mouse handler reads.
 */
#include "editor/tools/ZToolUniversalEx.h"

#include "core/RegisterType.h"
#include "editor/tools/ZToolManager.h"
#include "editor/tools/ZToolSupport.h"
#include "platform/ZMouseEvent.h"
#include "render/ZRender.h"
#include "scene/NodeGeometry.h"
#include "scene/ZNode2D.h"
#include "widgets/ZSwitcher.h"
#include "widgets/ZTable.h"
#include "widgets/ZTableCell.h"
#include "widgets/ZTableCol.h"

#include <algorithm>
#include <cmath>

namespace
{
// In the units of the event position. A release with both sides below this is a click, while a box
// needs both sides above it to catch nodes; one of 3 by 0.005 is neither and leaves the preview
// empty.
constexpr float kClickSize = 0.01f;
}

ZToolUniversalEx::ZToolUniversalEx()
{
    mPreview.SetNotificationsEnabled(false);
}

ZMetaData* ZToolUniversalEx::GetMetaData() const
{
    return ::GetMetaData<ZToolUniversalEx>();
}

void ZToolUniversalEx::Reflect(ZMetaData& meta)
{
    meta.AddBase<ZToolEx, ZToolUniversalEx>().AddConstructor<ZToolUniversalEx>();
}

void ZToolUniversalEx::OnMouseEvent(ZToolMouseInput* input)
{
    ZMouseEvent* event = input->mEvent;
    if (!event || event->IsHandled())
        return;
    ZToolManager* manager = GetToolManager();
    ZNode2D* root = manager ? manager->GetRoot() : nullptr;
    if (!mDragging)
    {
        if (event->mType == ZMouseEventType::MouseDown && event->mButton == ZMouseButton::Left)
        {
            mStartPoint = mCurrentPoint = event->mPosition;
            // With both sides 0, a release without any move in between counts as a click.
            mRect = ZRectF(event->mPosition, vec2(0.0f, 0.0f));
            mDragging = true;
            event->SetHandled(true);
        }
        return;
    }
    if (event->mType == ZMouseEventType::MouseMove)
    {
        mCurrentPoint = event->mPosition;
        const vec2 size(std::fabs(mCurrentPoint.x - mStartPoint.x), std::fabs(mCurrentPoint.y - mStartPoint.y));
        // The origin is the smaller corner whichever way the pointer went: a drag from (2, 5) to
        // (6, 1) has size (4, 4) and starts at (2, 5 - 4) = (2, 1).
        mRect = ZRectF(vec2(std::min(mStartPoint.x, mCurrentPoint.x), std::max(mStartPoint.y, mCurrentPoint.y) - size.y),
                       size);
        // Gathered anew on each move, so a node drops out once the box no longer catches it.
        mPreview.Clear(true);
        if (root && size.x > kClickSize && size.y > kClickSize)
        {
            std::vector<ZNode2D*> caught;
            if (mBoxMode != kBoxInside)
                CollectNodesIntersectingRect(root, caught, mRect);
            else
                CollectNodesInsideRect(root, caught, mRect);
            for (ZNode2D* node : caught)
                mPreview.Add(node);
        }
        event->SetHandled(true);
        return;
    }
    // Other buttons neither end the drag nor are marked as handled.
    if (event->mType != ZMouseEventType::MouseUp || event->mButton != ZMouseButton::Left)
        return;
    mDragging = false;
    event->SetHandled(true);
    if (mRect.GetWidth() < kClickSize && mRect.GetHeight() < kClickSize)
    {
        mPreview.Clear(true);
        std::vector<ZNode2D::RayHit> hits;
        if (ZNode2D* hit = root ? root->PickNodesByRay(input->mRayNear, input->mRayFar, hits, true, 0) : nullptr)
            mPreview.Add(hit);
    }
    if (ZSelection* selection = manager ? manager->GetSelection() : nullptr)
    {
        const std::vector<ZNode2D*> nodes = mPreview.GetSelection();
        if (mSelectMode == kSubtract)
            selection->RemoveNodes(nodes);
        else if (mSelectMode == kAdd)
            selection->AddNodes(nodes);
        else
            selection->SetNodes(nodes);
    }
    mPreview.Clear(false);
}

void ZToolUniversalEx::Draw()
{
    gRender.ResetMatrix(ZMatrixType::Model);
    if (mDragging)
        gRender.DrawRectangle(mRect, tools::kRed);
    for (ZNode2D* node : mPreview.GetSelection())
    {
        if (node)
            gRender.DrawRectangle(node->GetWorldBoundingBox(), tools::kOrange);
    }
}

void ZToolUniversalEx::Reset()
{
    mDragging = false;
    mBoxMode = kBoxTouching;
    mSelectMode = kReplace;
}

ZWidget* ZToolUniversalEx::GetGUI()
{
    // The switcher callbacks capture this tool by bare pointer, so it must still exist whenever
    // one of them runs.
    ZTable* table = tools::MakeOptionTable(3);
    ZSwitcher* box = tools::MakeSwitcher({
        { "boxintersection", "images/tools/select/BoxIntersection.png", [this] { mBoxMode = kBoxTouching; } },
        { "boxinbox", "images/tools/select/BoxInBox.png", [this] { mBoxMode = kBoxInside; } },
    });
    box->SetIsSizePercent(true);
    box->SetSize(vec2(1.0f, 1.0f));
    table->GetCell(0, 0)->SetChild(box);
    table->GetCol(0)->SetWidth(false, 50.0f);

    ZSwitcher* mode = tools::MakeSwitcher({
        { "selModeNormal", "images/tools/select/NormalSelect.png", [this] { mSelectMode = kReplace; } },
        { "selModeAdd", "images/tools/select/AddSelect.png", [this] { mSelectMode = kAdd; } },
        { "selModeSub", "images/tools/select/SubSelect.png", [this] { mSelectMode = kSubtract; } },
    });
    // 75 wide, as high as its cell, at the right edge of the cell.
    mode->mSizePercent.y = true;
    mode->SetSize(vec2(75.0f, 1.0f));
    // Anchor and position both sit at the full width, which lines up the right edges; in the 90
    // wide column that leaves 15 free on the left.
    mode->SetIsAnchorPercent(true);
    mode->SetAnchor(vec2(1.0f, 0.0f));
    mode->SetIsPositionPercent(true);
    mode->SetPosition(vec3(1.0f, 0.0f, 0.0f));
    table->GetCol(1)->SetWidth(false, 90.0f);
    table->GetCell(0, 1)->SetChild(mode);
    return table;
}
