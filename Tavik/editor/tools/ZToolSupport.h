// What the editor's tools share: the selection they act on, anchor arithmetic that keeps a node's
// content in place, projection of world points to the overlay's screen space, and the disc marks
// the point editors draw.
#pragma once

#include "core/ptr.h"
#include "math/vec2.h"
#include "math/vec3.h"
#include "math/vec4.h"
#include "scene/ZNode2D.h"

#include <functional>
#include <vector>

class ZCameraNode;
class ZSelection;
class ZSwitcher;
class ZTable;
class ZToolEx;

namespace tools
{
inline const vec4 kRed{ 1.0f, 0.0f, 0.0f, 1.0f };
inline const vec4 kGreen{ 0.0f, 1.0f, 0.0f, 1.0f };
inline const vec4 kBlue{ 0.0f, 0.0f, 1.0f, 1.0f };
inline const vec4 kOrange{ 1.0f, 0.647f, 0.0f, 1.0f };
inline const vec4 kBlack{ 0.0f, 0.0f, 0.0f, 1.0f };
inline const vec4 kWhite{ 1.0f, 1.0f, 1.0f, 1.0f };
inline const vec4 kGrey{ 0.5f, 0.5f, 0.5f, 1.0f };
inline const vec4 kMagenta{ 1.0f, 0.0f, 1.0f, 1.0f };
inline const vec4 kCyan{ 0.0f, 1.0f, 1.0f, 1.0f };

// The key codes the tools read.
constexpr int kKeyB = 66;
constexpr int kKeyC = 67;
constexpr int kKeyShift = 129;
constexpr int kKeyControl = 130;
constexpr int kKeyLeft = 139;
constexpr int kKeyUp = 140;
constexpr int kKeyRight = 141;
constexpr int kKeyDown = 142;

ZSelection* SelectionOf(const ZToolEx* tool);
ZCameraNode* CameraOf(const ZToolEx* tool);
// The selected nodes without null entries; empty without a manager or a selection.
std::vector<ZNode2D*> SelectedNodes(const ZToolEx* tool);
// The one selected node, null when the selection holds none or several.
ZNode2D* SingleSelected(const ZToolEx* tool);
bool IsAncestorSelected(ZSelection* selection, ZNode2D* node);
bool IsOrtho(const ZCameraNode* camera);

// The anchor in points, read with the percent flag switched off and restored.
vec2 AnchorInPoints(ZNode2D* node);
// The anchor as fractions of the size, read with the percent flag switched on and restored.
vec2 AnchorFractions(ZNode2D* node);
// The world point of the anchor: the local point (a.x, -a.y) (anchors grow downwards).
vec3 AnchorWorldPoint(ZNode2D* node);
// A world point in the node's parent space (the point itself for a node without a parent).
vec3 ToParentSpace(ZNode2D* node, const vec3& world);
vec3 PositionInWorld(ZNode2D* node);
// Moves the anchor onto the world point target and the position with it, so nothing moves on screen.
void ReAnchor(ZNode2D* node, const vec3& target);
// Moves a node under another parent keeping its whole placement in the world: position, rotation,
// scale and size, with positions and sizes in percent turned into fractions of the new parent (into
// points where its size has no extent). False, and the node stays where it was, when the parent
// refuses it.
bool MoveKeepingPlacement(ZNode2D* node, ZNode2D* parent);
// The x and y of the camera's projection of a world point: the overlay's screen space.
vec2 ProjectToScreen(ZCameraNode* camera, const vec3& world);
// The mean z of the selected nodes' origins in world space, 0 for none.
float MeanWorldZ(const std::vector<ZNode2D*>& nodes);
// A rotation about +z by the given degrees, counter-clockwise.
vec3 RotateZ(const vec3& v, float degrees);

// What a drag may change on the nodes it moves (position, rotation, scale, anchor and their percent
// flags), taken at the press so that a drag cut short by a tool change puts the nodes back. The nodes
// are held for the drag's length: one deleted meanwhile is restored harmlessly outside the scene.
class DragSnapshot
{
public:
    void Take(const std::vector<ZNode2D*>& nodes);
    // Puts every node back as it was at the press and forgets them.
    void Restore();
    void Clear() { mEntries.clear(); }

private:
    struct Entry
    {
        ptr<ZNode2D> node;
        vec3 position;
        float rotation;
        vec2 scale;
        vec2 anchor;
        bool positionPercent;
        bool anchorPercent;
    };
    std::vector<Entry> mEntries;
};

void PostUpdateKeyValues();
void PostRefreshTreeView();
// A black disc of diameter outer with a disc of diameter inner in the colour on it.
void DrawDisc(const vec2& at, float outer, float inner, const vec4& color);

// One button of an option switcher: its name, its image and what a click sets.
struct SwitchEntry
{
    const char* name;
    const char* image;
    std::function<void()> onClick;
};
// A row of 20 x 20 image buttons as a radio group, the first shown as chosen (orange), rebuilt.
ZSwitcher* MakeSwitcher(const std::vector<SwitchEntry>& entries);
// A table of one row and the given columns, docked to fill, without borders.
ZTable* MakeOptionTable(int columns);
} // namespace tools
