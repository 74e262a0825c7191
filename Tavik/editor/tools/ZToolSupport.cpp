/*
 * Supplies the tools with selection and camera lookups, coordinate and anchor arithmetic, drag
 * snapshots, notifications and small widgets. The lookups go through the tool's manager and turn a
 * missing tool, manager or selection into null or an empty list, so callers test one result. The
 * anchor and placement helpers read what they need from a node first and write afterwards, because
 * each write changes the transform the next read would use. DragSnapshot alone keeps state between
 * calls; the rest work on their arguments.
 */
#include "editor/tools/ZToolSupport.h"

#include "core/Any.h"
#include "core/NotificationManager.h"
#include "editor/ZSelection.h"
#include "editor/tools/ZToolManager.h"
#include "render/ZRender.h"
#include "scene/ZCameraNode.h"
#include "widgets/ZImageButton.h"
#include "widgets/ZSwitcher.h"
#include "widgets/ZTable.h"

#include <cmath>

namespace tools
{
ZSelection* SelectionOf(const ZToolEx* tool)
{
    ZToolManager* manager = tool ? tool->GetToolManager() : nullptr;
    return manager ? manager->GetSelection() : nullptr;
}

ZCameraNode* CameraOf(const ZToolEx* tool)
{
    ZToolManager* manager = tool ? tool->GetToolManager() : nullptr;
    return manager ? manager->GetCamera() : nullptr;
}

// The list is a copy, so a caller may change the selection while walking it.
std::vector<ZNode2D*> SelectedNodes(const ZToolEx* tool)
{
    std::vector<ZNode2D*> nodes;
    if (ZSelection* selection = SelectionOf(tool))
    {
        for (ZNode2D* node : selection->GetSelection())
        {
            if (node)
                nodes.push_back(node);
        }
    }
    return nodes;
}

ZNode2D* SingleSelected(const ZToolEx* tool)
{
    ZSelection* selection = SelectionOf(tool);
    if (!selection || selection->GetCount() != 1)
        return nullptr;
    return selection->GetSelection().front();
}

// Tells whether a selected node will be carried along by another. If parent and child are both
// selected and the parent moves by 10, the child has moved by 10 already, and moving it as well
// would make 20. The node itself is not tested.
bool IsAncestorSelected(ZSelection* selection, ZNode2D* node)
{
    if (!selection || !node)
        return false;
    for (ZNode2D* parent = node->GetParent(); parent; parent = parent->GetParent())
    {
        if (selection->IsSelected(parent))
            return true;
    }
    return false;
}

bool IsOrtho(const ZCameraNode* camera)
{
    return camera && camera->GetProjection() == ZCameraNode::kOrtho;
}

namespace
{
// The node's anchor read in points or in fractions of its size, whichever way the node keeps it.
vec2 AnchorAs(ZNode2D* node, bool fractions)
{
    // Switching the flag makes the node convert its stored anchor: (0.5, 0.5) on a node of 200 x
    // 100 reads as (100, 50) in points. Switching back restores the old form, but the node is
    // written to meanwhile, so it cannot be const.
    const bool percent = node->IsAnchorPercent();
    node->SetIsAnchorPercent(fractions);
    const vec2 anchor = node->GetAnchor();
    node->SetIsAnchorPercent(percent);
    return anchor;
}
} // namespace

vec2 AnchorInPoints(ZNode2D* node)
{
    return AnchorAs(node, false);
}

vec2 AnchorFractions(ZNode2D* node)
{
    return AnchorAs(node, true);
}

vec3 AnchorWorldPoint(ZNode2D* node)
{
    const vec2 a = AnchorInPoints(node);
    return node->LocalToWorld(vec3(a.x, -a.y, 0.0f));
}

vec3 ToParentSpace(ZNode2D* node, const vec3& world)
{
    ZNode2D* parent = node->GetParent();
    return parent ? parent->WorldToLocal(world) : world;
}

vec3 PositionInWorld(ZNode2D* node)
{
    ZNode2D* parent = node->GetParent();
    return parent ? parent->LocalToWorld(node->GetPosition()) : node->GetPosition();
}

namespace
{
// Rotation and scale accumulated from a node up to the top of its tree.
float ChainRotation(const ZNode2D* node)
{
    // The given node counts too, so passing a node's parent gives the rotation the node inherits.
    float rotation = 0.0f;
    for (; node; node = node->GetParent())
        rotation += node->GetRotation();
    return rotation;
}

vec2 ChainScale(const ZNode2D* node)
{
    vec2 scale(1.0f, 1.0f);
    for (; node; node = node->GetParent())
        scale = vec2(scale.x * node->GetScale().x, scale.y * node->GetScale().y);
    return scale;
}

float Divided(float value, float by)
{
    // A zero scale cannot be divided out, so the value is kept as it is.
    return by != 0.0f ? value / by : value;
}
} // namespace

bool MoveKeepingPlacement(ZNode2D* node, ZNode2D* parent)
{
    // Also false, with nothing changed, for a node without a parent or one already under the
    // wanted parent.
    ZNode2D* from = node ? node->GetParent() : nullptr;
    if (!from || !parent || from == parent)
        return false;
    // Keeps the node alive while it changes hands between the two parents.
    const ptr<ZNode2D> held(node);
    // All of the old placement is read before the attach, since afterwards the node's parent chain
    // is the new one.
    const vec3 world = from->LocalToWorld(node->GetPositionInPoints());
    const vec2 size = node->GetSizeInPoints();
    const float rotation = node->GetRotation() + ChainRotation(from);
    const vec2 fromScale = ChainScale(from);
    const vec2 scale(node->GetScale().x * fromScale.x, node->GetScale().y * fromScale.y);
    if (!parent->AttachChild(node))
        return false;

    // The inherited part is taken out again: a node at 10 degrees under a chain of 45 stands at
    // 55, and under a new chain of 20 it gets 35. Scales divide the same way: 2 under 1.5 makes 3,
    // and under 2 it becomes 1.5.
    const vec2 toScale = ChainScale(parent);
    node->SetRotation(rotation - ChainRotation(parent));
    node->SetScale(vec2(Divided(scale.x, toScale.x), Divided(scale.y, toScale.y)));
    // Fractions need a parent with extent on both axes; without it the node keeps points.
    const vec2 extent = parent->GetSizeInPoints();
    const bool fractions = extent.x != 0.0f && extent.y != 0.0f;
    if (node->IsSizePercent())
    {
        node->SetIsSizePercent(fractions);
        // A size of 50 x 20 points in a parent of 200 x 100 becomes (0.25, 0.2).
        node->SetSize(fractions ? vec2(size.x / extent.x, size.y / extent.y) : size);
    }
    const vec3 local = parent->WorldToLocal(world);
    if (node->IsPositionPercent())
    {
        // With no extent the flag goes off, and control falls through to the assignment in points
        // below.
        node->SetIsPositionPercent(fractions);
        if (fractions)
        {
            node->SetPosition(vec3(local.x / extent.x, local.y / extent.y, local.z));
            return true;
        }
    }
    node->SetPosition(local);
    return true;
}

void DragSnapshot::Take(const std::vector<ZNode2D*>& nodes)
{
    mEntries.clear();
    for (ZNode2D* node : nodes)
    {
        if (node)
            mEntries.push_back({ ptr<ZNode2D>(node), node->GetPosition(), node->GetRotation(), node->GetScale(),
                                 node->GetAnchor(), node->IsPositionPercent(), node->IsAnchorPercent() });
    }
}

void DragSnapshot::Restore()
{
    // The flags first: switching one converts the stored value, which is then written as it was.
    for (const Entry& e : mEntries)
    {
        e.node->SetIsPositionPercent(e.positionPercent);
        e.node->SetIsAnchorPercent(e.anchorPercent);
        e.node->SetAnchor(e.anchor);
        e.node->SetPosition(e.position);
        e.node->SetRotation(e.rotation);
        e.node->SetScale(e.scale);
    }
    // The nodes are released here, so a second Restore does nothing.
    mEntries.clear();
}

void ReAnchor(ZNode2D* node, const vec3& target)
{
    // Local distances are in points, so the anchor has to be as well. For an unturned, unscaled
    // node at (100, 50) with anchor (0, 0), a target of (110, 40) gives anchor (10, 10) and
    // position (110, 40), and the top-left corner stays at (100, 50).
    const bool percent = node->IsAnchorPercent();
    node->SetIsAnchorPercent(false);
    const vec2 a = node->GetAnchor();
    const vec3 anchorWorld = node->LocalToWorld(vec3(a.x, -a.y, 0.0f));
    const vec3 flatAnchor(anchorWorld.x, anchorWorld.y, 0.0f);
    const vec3 localTarget = node->WorldToLocal(target);
    const vec3 localAnchor = node->WorldToLocal(flatAnchor);
    // The position's shift is measured in the parent's space and the anchor's in the node's own.
    // Both are computed before SetAnchor, which would change the conversions.
    const vec3 d = ToParentSpace(node, target) - ToParentSpace(node, flatAnchor);
    node->SetAnchor(vec2(a.x + (localTarget.x - localAnchor.x), a.y - (localTarget.y - localAnchor.y)));
    const vec3 p = node->GetPosition();
    node->SetPosition(vec3(p.x + d.x, p.y + d.y, p.z));
    node->SetIsAnchorPercent(percent);
}

vec2 ProjectToScreen(ZCameraNode* camera, const vec3& world)
{
    // Without a camera, points land on the screen origin.
    if (!camera)
        return vec2(0.0f, 0.0f);
    bool ok = false;
    const vec3 p = camera->Project(world, ok);
    return vec2(p.x, p.y);
}

float MeanWorldZ(const std::vector<ZNode2D*>& nodes)
{
    if (nodes.empty())
        return 0.0f;
    // Null entries are not skipped here, so the list should come from SelectedNodes.
    float z = 0.0f;
    for (ZNode2D* node : nodes)
        z += node->LocalToWorld(vec3(0.0f, 0.0f, 0.0f)).z;
    return z / static_cast<float>(nodes.size());
}

vec3 RotateZ(const vec3& v, float degrees)
{
    const float r = degrees * 3.1415926f / 180.0f;
    // Turning (1, 0, 0) by 90 degrees gives (0, 1, 0); z passes through.
    const float c = std::cos(r);
    const float s = std::sin(r);
    return vec3(v.x * c - v.y * s, v.x * s + v.y * c, v.z);
}

void PostUpdateKeyValues()
{
    NotificationManager::Instance().Notify("UpdateKeyValues", Any());
}

void PostRefreshTreeView()
{
    NotificationManager::Instance().Notify("RefreshTreeView", Any());
}

void DrawDisc(const vec2& at, float outer, float inner, const vec4& color)
{
    // The black disc goes first so that the coloured one covers its middle: diameters 10 and 6
    // leave a rim of 2.
    gRender.FillEllipse(at, vec2(outer, outer), kBlack, true, 8);
    gRender.FillEllipse(at, vec2(inner, inner), color, true, 8);
}

ZSwitcher* MakeSwitcher(const std::vector<SwitchEntry>& entries)
{
    ZSwitcher* switcher = new ZSwitcher();
    // Adding buttons then causes no layout of its own; the one Rebuild at the end covers them all.
    switcher->SetAutoRebuild(false);
    switcher->SetBorderColor(ZColor(0.0f, 0.0f, 0.0f, 0.0f));
    for (size_t i = 0; i < entries.size(); ++i)
    {
        // Copied, because the entries are often a temporary list that is gone by the time of a
        // click.
        std::function<void()> onClick = entries[i].onClick;
        ZImageButton* button = new ZImageButton(entries[i].name, entries[i].image, [onClick](ZButton*) {
            // Calling an empty std::function throws, so an entry without an action is tested
            // first.
            if (onClick)
                onClick();
        });
        button->SetSize(vec2(20.0f, 20.0f));
        // This only paints the first button and does not run its action, so the caller's setting
        // has to match the first entry already.
        if (i == 0)
            button->SetColor(ZColor(1.0f, 0.647f, 0.0f, 1.0f));
        switcher->AddButton(button);
    }
    switcher->Rebuild();
    return switcher;
}

ZTable* MakeOptionTable(int columns)
{
    ZTable* table = new ZTable();
    table->SetRowsCount(1);
    table->SetColsCount(columns);
    table->SetDockType(ZDockType::Fill);
    table->SetBorderColor(ZColor(0.0f, 0.0f, 0.0f, 0.0f));
    return table;
}
} // namespace tools
