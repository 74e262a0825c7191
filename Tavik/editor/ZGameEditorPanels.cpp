// The editor's panels: the right panel of collapsible property grids (the active tool, the selected
// node and each of its components, or the scene), the extra buttons of their rows (node pick, anchor
// and position corners, colour, container editor), the scene tree with its rebuild, the component
// menus and the add-component menu, and the animation page that hosts a time line.
#include "editor/ZGameEditorScene.h"

#include "core/NotificationManager.h"
#include "core/StringConversions.h"
#include "core/Value.h"
#include "core/ZClassMember.h"
#include "core/ZDynamicObject.h"
#include "core/ZTypeManager.h"
#include "editor/ZSelection.h"
#include "editor/panels/ZArrayEditorView.h"
#include "editor/panels/ZPropertyGrid.h"
#include "editor/panels/ZTreeViewItemNode2D.h"
#include "editor/tools/ZToolManager.h"
#include "physics/ZCollider2D.h"
#include "physics/components/ZComponentRigidBody.h"
#include "platform/ZPlatform.h"
#include "render/ZRender.h"
#include "resources/ZTextureManager.h"
#include "scene/ZBezierMesh.h"
#include "scene/ZComponent.h"
#include "script/ZComponentScript.h"
#include "widgets/ZButton.h"
#include "widgets/ZContextMenu.h"
#include "widgets/ZContextView.h"
#include "widgets/ZDropDownTab.h"
#include "widgets/ZImageBox.h"
#include "widgets/ZImageButton.h"
#include "widgets/ZLabel.h"
#include "widgets/ZMenu.h"
#include "widgets/ZScrollBar.h"
#include "widgets/ZScrollBox.h"
#include "widgets/ZTable.h"
#include "widgets/ZTextBox.h"
#include "widgets/ZTreeView.h"
#include "widgets/ZUIManager.h"
#include "widgets/ZVerticalWidgetList.h"

#include <algorithm>
#include <functional>
#include <set>

namespace
{
// Used for borders and the tree's scroll bar, which should take part in layout but not be seen.
const ZColor kTransparent(0.0f, 0.0f, 0.0f, 0.0f);
const ZColor kGrey(0.5f, 0.5f, 0.5f, 1.0f);

ZTexture* Icon(const std::string& path)
{
    return ZTextureManager::Instance().GetTexture(path, 1, 0).get();
}

// Decides whether a type deserves a property tab. Methods do not count, so a tool with only
// methods, or only members marked Hidden, gets no tab in UpdateRightPanel. A null type counts as
// having nothing to show.
bool HasShownMember(ZMetaData* type)
{
    if (!type)
        return false;
    for (size_t i = 0; i < type->GetMemberCount(); ++i)
    {
        ZClassMember* member = type->GetMemberByIndex(i);
        const ZMemberKind kind = member->GetKind();
        if ((kind == ZMemberKind_Field || kind == ZMemberKind_Property) && !member->HasAttribute("Hidden"))
            return true;
    }
    return false;
}

// ---- the anchor and position popups ----

struct CornerButton
{
    const char* name;
    // File name only; OpenCornerPopup adds the folder in front and ".png" behind.
    const char* icon;
    // Fractions of the width and height, from the top-left corner.
    float fx;
    float fy;
};

// Outer index is the row from top to bottom, inner index the column from left to right.
// OpenCornerPopup uses the same [r][c] for the table cell, so reordering entries moves the buttons
// without changing what each one writes.
const CornerButton kCorners[3][3] = {
    { { "LeftTop", "corner_left_top", 0.0f, 0.0f }, { "Top", "top", 0.5f, 0.0f }, { "RightTop", "corner_right_top", 1.0f, 0.0f } },
    { { "Left", "left", 0.0f, 0.5f }, { "Center", "center", 0.5f, 0.5f }, { "Right", "right", 1.0f, 0.5f } },
    { { "LeftBottom", "corner_left_bottom", 0.0f, 1.0f }, { "Bottom", "bottom", 0.5f, 1.0f },
      { "RightBottom", "corner_right_bottom", 1.0f, 1.0f } },
};

// The row's text box is held: a popup outlives a right-panel rebuild, and writes only into a box
// that still exists.
void WriteEditorText(const ptr<ZWidget>& editor, const std::string& text)
{
    // A null editor, or a row whose editor is another kind of widget, fails the cast and is left
    // alone; the member itself is written separately by the caller.
    if (ZTextBox* box = dynamic_cast<ZTextBox*>(editor.get()))
        box->SetTextUtf8(text);
}

// Builds a 3 by 3 grid of buttons, one per entry of kCorners, and shows it beside the opener. One
// popup serves both members: with position false a click sets the node's anchor inside its own
// size, with position true it sets the node's place inside its parent's size.
void OpenCornerPopup(ZButton* opener, const Any& object, const std::string& member, const ptr<ZWidget>& editor,
                     bool position)
{
    ZContextView* popup = new ZContextView();
    popup->SetSize(vec2(60.0f, 60.0f));
    ZTable* table = new ZTable();
    table->SetRowsCount(3);
    table->SetColsCount(3);
    table->SetDockType(ZDockType::Fill);
    for (int r = 0; r < 3; ++r)
    {
        for (int c = 0; c < 3; ++c)
        {
            // Copied, and captured by value with the rest, because the click arrives long after
            // this loop and this function have ended.
            const CornerButton corner = kCorners[r][c];
            ZImageButton* button = new ZImageButton(
                corner.name, std::string("images/editor_icons/bind/") + corner.icon + ".png",
                [object, member, editor, position, corner](ZButton*) {
                    // The node and the member are looked up at click time, so the result follows
                    // the size, parent and percent flags the node has then, not those it had when
                    // the popup opened.
                    ZNode2D* node = AnyCast<ZNode2D*>(object);
                    if (!node)
                        return;
                    Any value = object.GetMember(member);
                    if (!value.HasBox())
                        return;
                    if (!position)
                    {
                        // The anchor is a fraction or a length depending on the node's own flag.
                        // For a 200 by 100 node, Right gives (1, 0.5) in percent mode and (200,
                        // 50) otherwise.
                        const bool percent = node->IsAnchorPercent();
                        const vec2 size = node->GetSize();
                        const vec2 anchor = percent ? vec2(corner.fx, corner.fy) : vec2(size.x * corner.fx, size.y * corner.fy);
                        WriteEditorText(editor, ToString<vec3>(vec3(anchor.x, anchor.y, 0.0f)));
                        value = Any(anchor);
                        return;
                    }
                    // A node without a parent has no area to be placed in, so only LeftTop, which
                    // is zero in either mode, is accepted; the other eight buttons do nothing.
                    const bool leftTop = corner.fx == 0.0f && corner.fy == 0.0f;
                    ZNode2D* parent = node->GetParent();
                    if (!parent && !leftTop)
                        return;
                    const vec3 current = AnyCast<vec3>(value);
                    const bool percent = node->IsPositionPercent();
                    const vec2 size = parent ? parent->GetSize() : vec2(0.0f, 0.0f);
                    // Positions grow upwards, so the rows go down from 0; the top row is 0, never -0.
                    const float down = percent ? corner.fy : size.y * corner.fy;
                    // Inside a 200 by 100 parent, Bottom gives (100, -100), or (0.5, -1) in
                    // percent mode. The old z is kept, since a corner says nothing about depth.
                    const vec3 placed(percent ? corner.fx : size.x * corner.fx, down == 0.0f ? 0.0f : -down, current.z);
                    WriteEditorText(editor, ToString<vec3>(placed));
                    value = Any(placed);
                });
            button->GetImageBox()->SetFitMode(2);
            button->SetDockType(ZDockType::Fill);
            table->GetCell(r, c)->SetChild(button);
        }
    }
    popup->AttachChild(table);
    // The popup is placed at the opener's corner opposite its local origin, converted to world
    // space because the popup is added to the UI manager and not to the opener's parent.
    const vec2 size = opener->GetSize();
    popup->SetPosition(opener->LocalToWorld(vec3(size.x, size.y, 0.0f)));
    ZUIManager::Instance()->AddWidget(popup);
}
} // namespace

// ---------------------------------------------------------------- right panel

void ZGameEditorScene::UpdateRightPanel()
{
    if (!mRightPanelList)
        return;
    // The grid map and the widgets are emptied together, so a lookup by key cannot return a grid
    // that belonged to the previous tool or selection.
    mPropertyGrids.clear();
    mRightPanelList->DetachAllChilds();

    // The tool's tab comes first and does not depend on the selection; it is skipped when there is
    // no active tool or the tool has nothing visible to edit.
    if (ZToolEx* tool = mToolManager->GetActiveTool(); tool && HasShownMember(tool->GetMetaData()))
    {
        auto [tab, grid] = CreateDDGrid(Any(tool), L"Tool PropertyGrid", false);
        mPropertyGrids["ToolPGrid"] = grid;
        mRightPanelList->AttachChild(tab);
    }

    const std::vector<ZNode2D*> selected = mSelectionEx->GetSelection();
    // Node and component grids appear for exactly one selected node. With none selected, or with
    // two or more, the panel falls back to the scene's own properties.
    if (selected.size() == 1)
    {
        ZNode2D* node = selected.front();
        auto [tab, grid] = CreateDDGrid(Any(node), UTF8ToWide(node->GetName()) + L" Properties", false);
        mPropertyGrids["ObjectPGrid"] = grid;
        // Every edit in the node's grid announces UpdateKeyValues. Only a change of the property
        // called "Name" also rebuilds the tree, because the rows there belong to nodes whose label
        // may now differ.
        grid->mSignal.Subscribe(this, [this](Any, const ZSignal::Arguments& arguments) {
            NotificationManager::Instance().Notify("UpdateKeyValues");
            auto name = arguments.find("Name");
            if (name == arguments.end())
                return;
            // The cast throws when the argument does not hold a string. The edit has already
            // happened by then, so the exception is dropped and the tree merely stays as it was.
            try
            {
                if (AnyCast<std::string>(name->second) == "Name")
                    RefreshTreeView();
            }
            catch (const std::exception&)
            {
            }
        });
        mRightPanelList->AttachChild(tab);

        const std::vector<ZComponent*> components = node->GetAllComponents();
        for (ZComponent* component : components)
        {
            auto [componentTab, componentGrid] = CreateDDGrid(Any(component), UTF8ToWide(component->GetName()), false);
            // Keyed by the component's name: if two components share one, both tabs are shown but
            // the map keeps the later grid.
            mPropertyGrids[component->GetName()] = componentGrid;
            componentGrid->mSignal.Subscribe(this, [](Any, const ZSignal::Arguments&) {
                NotificationManager::Instance().Notify("UpdateKeyValues");
            });
            // The handler runs on a later click, so it holds references of its own to the node and
            // the component instead of raw pointers from this loop.
            ptr<ZNode2D> heldNode(node);
            ptr<ZComponent> heldComponent(component);
            componentTab->GetMenuButton()->mOnClick = [this, heldNode, heldComponent](ZButton* button) {
                OpenComponentMenu(button, heldNode.get(), heldComponent.get());
            };
            mRightPanelList->AttachChild(componentTab);
        }
    }
    else
    {
        auto [tab, grid] = CreateDDGrid(Any(this), L"Scene Property Grid", false);
        mPropertyGrids["ScenePGrid"] = grid;
        mRightPanelList->AttachChild(tab);
    }
    // Layout comes before the scroll bar update, so the bars are worked out from the list's new
    // contents.
    mRightPanelList->Relayout();
    if (mRightPanelScroll)
        mRightPanelScroll->UpdateScrollBars();
}

// Makes a titled tab with a property grid for the object inside it, row buttons included. The tab
// is returned unattached: the caller must add it to the panel, and gets the grid as well to
// register it and subscribe to its signal.
std::pair<ZDropDownTab*, ZPropertyGrid*> ZGameEditorScene::CreateDDGrid(const Any& object, const std::wstring& title,
                                                                         bool collapsed)
{
    ZDropDownTab* tab = new ZDropDownTab();
    tab->GetTitleLabel()->SetText(title);
    ZPropertyGrid* grid = new ZPropertyGrid();
    grid->mSizePercent.x = true;
    grid->SetMovable(false);
    grid->SetResizable(false);
    grid->SetObject(object);
    // Update has to come before the size is read below, since that height is carried over into
    // SetSize.
    grid->Update();
    grid->SetIsAnchorPercent(false);
    grid->SetAnchor(vec2(0.0f, 0.0f));
    // With mSizePercent.x set, a width of 1.0 means the full width of the tab's content, while the
    // height stays the one the grid reported.
    grid->SetSize(vec2(1.0f, grid->GetSize().y));
    tab->GetContent()->AttachChild(grid);
    if (collapsed)
        tab->Collapse();
    AddRowButtons(object, grid);
    return { tab, grid };
}

// Walks the rows the grid has built and fills their button cells. The first choice goes by the
// member's attributes, in the order SinglePick, Anchor or Position, Color; the second, made
// independently, goes by the row's type and offers the container editor. A row matching neither
// keeps an empty cell.
void ZGameEditorScene::AddRowButtons(const Any& object, ZPropertyGrid* grid)
{
    for (const ZPropertyRow& row : grid->GetRows())
    {
        // Name and editor are copied for the click handlers, which outlive the row reference. The
        // two helper lambdas below may capture by reference because they are called only within
        // this iteration.
        const std::string name = row.mName;
        const ptr<ZWidget> editor(row.mEditor);
        auto attach = [&row](ZButton* button) {
            button->SetDockType(ZDockType::Fill);
            row.mButtonCell->SetChild(button);
        };
        auto imageButton = [&attach](const char* icon, ZButton::ClickHandler onClick) {
            ZImageButton* button = new ZImageButton("lol", icon, std::move(onClick));
            button->GetImageBox()->SetFitMode(2);
            attach(button);
        };
        // May be null for a row not backed by a class member; such a row can still get the
        // container button further down.
        ZClassMember* member = row.mMember;
        if (member && member->HasAttribute("SinglePick"))
        {
            imageButton("images/editor_icons/target.png", [this, object, name](ZButton*) {
                // Paired with the PopTool in the pick callback: the current tool is put aside
                // while the user picks a node and comes back afterwards.
                mToolManager->PushTool();
                ZToolEx* picker = mToolManager->GetTool("NodePicker");
                if (!picker)
                    return;
                picker->SetPickCallback([object, name](Any tool, Any picked) {
                    ZToolEx* used = AnyCast<ZToolEx*>(tool);
                    // An empty pick leaves the member untouched, yet the callback still goes on to
                    // PopTool, so cancelling does not leave the picker active.
                    ZNode2D* node = picked.HasBox() ? AnyCast<ZNode2D*>(picked) : nullptr;
                    if (node)
                    {
                        Any value = object.GetMember(name);
                        if (value.HasBox())
                            value = Any(node->GetUniqueName());
                    }
                    if (used && used->GetToolManager())
                        used->GetToolManager()->PopTool();
                });
                mToolManager->SetActiveTool("NodePicker");
            });
        }
        else if (member && (member->HasAttribute("Anchor") || member->HasAttribute("Position")))
        {
            // Anchor wins if a member carries both attributes.
            const bool position = !member->HasAttribute("Anchor");
            imageButton("images/editor_icons/bind/center.png", [object, name, editor, position](ZButton* button) {
                OpenCornerPopup(button, object, name, editor, position);
            });
        }
        else if (member && member->HasAttribute("Color"))
        {
            imageButton("images/editor_icons/create_template.png", [object, name, editor](ZButton*) {
                Any value = object.GetMember(name);
                if (!value.HasBox())
                    return;
                // The current colour is what the picker starts from; without a platform it is
                // written back unchanged.
                ZColor color = AnyCast<ZColor>(value);
                if (gPlatform)
                    gPlatform->PickColor(color);
                value = Any(color);
                // The member already has its colour here. If the conversion to text throws, only
                // the text box stays behind, so the exception is ignored.
                try
                {
                    WriteEditorText(editor, AnyToString(Any(color)));
                }
                catch (const std::exception&)
                {
                }
            });
        }

        ZMetaData* type = row.mType;
        // A row declared as Any says nothing about its contents, so the type of the value held
        // right now is tested instead. An empty value has no type and the declared one is kept.
        if (type == ::GetMetaData<Any>())
        {
            ZMetaData* current = object.GetMember(name).GetType();
            if (current)
                type = current;
        }
        // Containers are recognised by shape: any type with members called "At" and "Size" gets
        // the "..." button, with no list of container types to maintain.
        if (type && type->FindMember("At") && type->FindMember("Size"))
        {
            attach(new ZButton("addType", L"...", [object, name](ZButton*) {
                Any value = object.GetMember(name);
                ZArrayEditorView* view = nullptr;
                if (value.HasBox())
                {
                    view = new ZArrayEditorView(value);
                }
                else if (ptr<ZDynamicObject> container = AnyToDynamicObject(object.GetMember("DynamicObject")))
                {
                    view = new ZArrayEditorView(container->GetField(name));
                }
                // Neither source had the value, so no editor is opened.
                if (!view)
                    return;
                ZUIManager::Instance()->AddWidget(view);
                ZUIManager::Instance()->SetFocus(view);
            }));
        }
    }
}

void ZGameEditorScene::OpenComponentMenu(ZButton* button, ZNode2D* node, ZComponent* component)
{
    if (!button || !node || !component)
        return;
    // The menu stays open after this function returns, and its items may run after the panel has
    // been rebuilt, so they keep the node and the component alive themselves.
    ptr<ZNode2D> heldNode(node);
    ptr<ZComponent> heldComponent(component);
    ZContextMenu* menu = new ZContextMenu();
    menu->SetSize(vec2(150.0f, 0.0f));
    const vec2 size = button->GetSize();
    menu->SetPosition(button->LocalToWorld(vec3(size.x, size.y, 0.0f)));
    menu->AddItem(L"Remove", Icon("images/editor_icons/delete.png"), [this, heldNode, heldComponent](ZContextMenuItem*) {
        heldNode->RemoveComponent(heldComponent.get());
        // The rebuild is what takes the removed component's tab off the panel.
        UpdateRightPanel();
    });
    menu->AddItem(L"Reload", Icon("images/restart.png"), [this, heldComponent](ZContextMenuItem*) {
        // Only script components are truly reloaded, by being given the script they already have;
        // for any other component this item just rebuilds the panel.
        if (ZComponentScript* script = dynamic_cast<ZComponentScript*>(heldComponent.get()))
            script->SetScript(script->GetScript());
        UpdateRightPanel();
    });
    ZUIManager::Instance()->AddWidget(menu);
}

// ---------------------------------------------------------------- add-component menu

namespace
{
using NodeTest = std::function<bool(ZNode2D*)>;

// One line of the add-component menu. Two separate tests guard it: shownWhen decides whether the
// line is listed for the whole selection, addedTo decides for each node at the click whether it
// receives the component.
struct ComponentEntry
{
    const char* label;
    // The component name every selected node must accept; null: always listed.
    const char* shownWhen;
    const char* icon;
    // The registered type created; the rigid body's two entries differ in their Dynamic flag.
    const char* type;
    // Nodes failing this are skipped without a message, while the rest of the selection is still
    // handled.
    NodeTest addedTo;
    // Sets the node's colour to grey just before the component is made.
    bool greyFirst = false;
    // -1 for anything but a rigid body, 0 for a static body, 1 for a dynamic one. CreateComponent
    // and the menu's separator both depend on it.
    int dynamicBody = -1;
};

bool DerivesFromCollider(ZNode2D* node)
{
    // Asks the registered type information, whereas IsCollider below asks the C++ type. The two
    // agree only as long as a collider class is also registered with its base.
    return node->GetMetaData()->DerivesFrom(::GetMetaData<ZCollider2D>());
}

bool IsCollider(ZNode2D* node)
{
    return dynamic_cast<ZCollider2D*>(node) != nullptr;
}

bool Every(ZNode2D*)
{
    return true;
}

bool HasCreature(ZNode2D* node)
{
    return node->GetComponent("Tavik") != nullptr;
}

const std::vector<ComponentEntry>& ComponentEntries()
{
    // Built once and never changed, which the menu relies on: its handlers keep references to
    // single entries. The order here is the order in the menu, and the static body must follow the
    // dynamic one because the separator is placed after it.
    static const std::vector<ComponentEntry> entries = {
        { "RigidBody", "RigidBody", "add_dynamic.png", "ZComponentRigidBody", DerivesFromCollider, false, 1 },
        { "StaticBody", "RigidBody", "add_dynamic.png", "ZComponentRigidBody", DerivesFromCollider, false, 0 },
        { "Script", "Script", "add_script.png", "ZComponentScript", Every },
        { "ComponentRestorer", "Restorer", "add_script.png", "ZComponentRestorer", Every },
        { "ComponentResizer", "Resizer", "add_script.png", "ZComponentResizer", Every },
        { "WindArea", "WindArea", "add_script.png", "ZComponentWindArea", IsCollider },
        { "PointBodyBallJoint", nullptr, "add_script.png", "ZComponentPointBodyBallJoint", Every },
        { "PinJoint", nullptr, "add_script.png", "ZComponentPinJoint", Every },
        { "AngleJoint", nullptr, "add_script.png", "ZComponentAngleJoint", Every },
        { "VelocityField", nullptr, "add_script.png", "ZComponentVelocityField", Every },
        { "Explosive", nullptr, "add_script.png", "ZComponentExplosive", Every },
        { "Cloth", "Cloth", "add_script.png", "ZComponentCloth", Every },
        { "Follower", "Follower", "add_script.png", "ZComponentFollower", Every },
        { "Animator", "Animator", "add_animation.png", "ZComponentAnimator", Every },
        { "PolygonRender", "PolygonRender", "add_animation.png", "ZComponentPolygonRender",
          [](ZNode2D* node) { return node->GetParent() != nullptr; }, true },
        { "LineRender", "LineRender", "add_animation.png", "ZComponentLineRender", Every, true },
        { "DamageArea", "DamageArea", "add_animation.png", "ZComponentDamageArea", Every },
        { "CollisionTrigger", "CollisionTrigger", "add_animation.png", "ZComponentCollisionTrigger", Every },
        { "Rope", "Rope", "add_animation.png", "ZComponentRope", Every },
        { "Branch", "Branch", "add_wind.png", "ZComponentBranch", Every },
        { "DynamicBezier", "DynamicBezier", "add_wind.png", "ZComponentDynamicBezier",
          [](ZNode2D* node) { return dynamic_cast<ZBezierMesh*>(node) != nullptr; } },
        { "Laser", "Laser", "add_wind.png", "ZComponentLaser", Every },
        { "WwiseListener", "WwiseListener", "add_wind.png", "ZComponentWwiseListener", Every },
        { "WwiseSoundSource", "WwiseSoundSource", "add_wind.png", "ZComponentWwiseSoundSource", Every },
        { "TavikTouchControls", "TavikTouchControls", "add_wind.png", "ZComponentTavikTouchControls", HasCreature },
        { "TavikGamepadControls", "TavikGamepadControls", "add_wind.png", "ZTavikGamepadControls", HasCreature },
    };
    return entries;
}

// A new component of the entry's type, or null when the type is not part of this build.
ptr<ZComponent> CreateComponent(const ComponentEntry& entry)
{
    // Rigid bodies are constructed directly, since creation by type name has no way to pass the
    // Dynamic flag; their type string is not consulted here.
    if (entry.dynamicBody >= 0)
        return ptr<ZComponent>(new ZComponentRigidBody(entry.dynamicBody == 1));
    ZMetaData* type = ZTypeManager::Instance().FindByName(entry.type);
    if (!type)
        return nullptr;
    Any created = type->CreateInstance();
    return ptr<ZComponent>(created.HasBox() ? AnyCast<ZComponent*>(created) : nullptr);
}
} // namespace

void ZGameEditorScene::OpenAddComponentMenu(ZButton* button)
{
    ZContextMenu* menu = new ZContextMenu();
    menu->SetSize(vec2(200.0f, 0.0f));
    // The offset of -200 matches the menu's width set above, so change the two together.
    if (button)
        menu->SetPosition(button->LocalToWorld(vec3(-200.0f, 0.0f, 0.0f)));
    const std::vector<ZNode2D*> selected = mSelectionEx->GetSelection();
    bool bodiesListed = false;
    for (const ComponentEntry& entry : ComponentEntries())
    {
        // With an empty selection all_of is true and every entry is listed; clicking one then adds
        // nothing, as there are no nodes to loop over.
        const bool shown = !entry.shownWhen ||
                           std::all_of(selected.begin(), selected.end(),
                                       [&entry](ZNode2D* node) { return node->IsCanAddComponent(entry.shownWhen); });
        if (shown)
        {
            menu->AddItem(UTF8ToWide(entry.label), Icon(std::string("images/editor_icons/") + entry.icon),
                          [this, &entry](ZContextMenuItem*) {
                              // The selection is read again at the click, so the nodes changed are
                              // those selected then, not those the menu was built for.
                              for (ZNode2D* node : mSelectionEx->GetSelection())
                              {
                                  // Being listed is not enough. PolygonRender, for example, can be
                                  // offered for a node without a parent, but its test rejects that
                                  // node here.
                                  if (!entry.addedTo(node))
                                      continue;
                                  if (entry.greyFirst)
                                      node->SetColor(kGrey);
                                  const ptr<ZComponent> component = CreateComponent(entry);
                                  // Each node gets a component of its own, created inside the
                                  // loop; an unknown type gives null and the node is passed over.
                                  if (component)
                                      node->AddComponent(component.get());
                              }
                              UpdateRightPanel();
                          });
            bodiesListed = bodiesListed || entry.dynamicBody >= 0;
        }
        // Evaluated after the static body, the last of the two body entries, and only if at least
        // one was listed, so the menu never starts with a separator.
        if (entry.dynamicBody == 0 && bodiesListed)
            menu->AddSeparator();
    }
    ZUIManager::Instance()->AddWidget(menu);
}

// ---------------------------------------------------------------- scene tree

ZTreeView* ZGameEditorScene::BuildTreeView(const std::vector<ZNode2D*>& nodes)
{
    ZTreeView* tree = new ZTreeView();
    tree->mAnchorPercent.x = tree->mAnchorPercent.y = true;
    // Anchored by its right edge and placed at x equal to the viewport width, so the tree sits
    // against the right side: in a 1280 wide viewport its right edge is at 1280. RefreshTreeView
    // overrides this by docking the tree to fill its parent.
    tree->SetAnchor(vec2(1.0f, 0.0f));
    tree->SetPosition(vec3(static_cast<float>(gRender.GetViewportWidth()), 30.0f, 0.0f));
    for (ZNode2D* node : nodes)
    {
        // Null nodes are skipped, so a scene without a root gives an empty tree.
        if (node)
            tree->AttachChild(AddTreeItems(tree, node, nullptr));
    }
    return tree;
}

// Creates the row for a node and, by recursion, those of its whole subtree. Nested rows attach
// themselves to their parent row and return null; only a top-level call returns its item, which
// the caller must attach to the tree.
ZTreeViewItem* ZGameEditorScene::AddTreeItems(ZTreeView* tree, ZNode2D* node, ZTreeViewItem* parent)
{
    ZTreeViewItemNode2D* item = new ZTreeViewItemNode2D(tree, node, Any(this));
    if (parent)
        parent->AttachChild(item);
    for (ZNode2D* child : node->GetChilds())
        AddTreeItems(tree, child, item);
    return parent ? nullptr : item;
}

// Replaces the tree with a freshly built one in the same parent, then restores what the user would
// miss: first which rows were expanded, then, through UpdateSceneTree, which are selected. If
// there is no tree, or it has no parent, nothing is built and only the restoring steps apply.
void ZGameEditorScene::RefreshTreeView()
{
    std::vector<ZNode2D*> expanded;
    // Keeps the expanded nodes alive until the end. The plain pointers are compared with the new
    // rows later, and a freed node's address could otherwise be reused by a different node.
    std::vector<ptr<ZNode2D>> heldExpanded;
    if (mSceneTree)
    {
        mSceneTree->ForEachItem([&](ZTreeViewItem* row) {
            ZTreeViewItemNode2D* item = dynamic_cast<ZTreeViewItemNode2D*>(row);
            if (item && item->IsExpanded() && item->GetNode())
            {
                expanded.push_back(item->GetNode());
                heldExpanded.emplace_back(item->GetNode());
            }
        });
    }
    ZWidget* parent = mSceneTree ? mSceneTree->GetParentWidget() : nullptr;
    if (parent)
    {
        // The rows being replaced may be running a handler of their own: they go when that returns.
        ptr<ZTreeView> old = mSceneTree;
        // Takes out the old scroll bar along with the tree, as both are children of this parent.
        parent->DetachAllChilds();
        // A table cell also tracks its child through SetChild, so it is cleared and later refilled
        // that way, while other parents use AttachChild.
        if (ZTableCell* cell = dynamic_cast<ZTableCell*>(parent))
            cell->SetChild(nullptr);
        ZTreeView* tree = BuildTreeView({ mRoot });
        tree->SetScrollOffset(vec2(0.0f, 5.0f));
        tree->SetSize(vec2(150.0f, 150.0f));
        tree->SetDockType(ZDockType::Fill);
        tree->SetMargins(0, 0, 0, 0);
        ZVScrollBar* bar = new ZVScrollBar();
        bar->SetDockType(ZDockType::None);
        bar->SetTarget(tree);
        bar->mAnchorPercent.x = bar->mAnchorPercent.y = true;
        bar->mPositionPercent.x = bar->mPositionPercent.y = true;
        // Position and anchor are both fractions, (1, 0), which puts the bar's right edge on the
        // parent's right edge; the size below makes it 5 wide and as tall as the parent.
        bar->SetPosition(vec3(1.0f, 0.0f, 0.0f));
        bar->SetAnchor(vec2(1.0f, 0.0f));
        bar->mSizePercent.y = true;
        bar->SetSize(vec2(5.0f, 1.0f));
        bar->SetColor(kTransparent);
        bar->SetBorderColor(kTransparent);
        if (ZTableCell* cell = dynamic_cast<ZTableCell*>(parent))
            cell->SetChild(tree);
        else
            parent->AttachChild(tree);
        parent->AttachChild(bar);
        if (ZWidget* thumb = bar->GetThumb())
            thumb->SetBorderColor(kTransparent);
        // From here on the member means the new tree, which the expansion pass and UpdateSceneTree
        // both work on.
        mSceneTree = tree;
    }
    if (mSceneTree)
    {
        mSceneTree->ForEachItem([&](ZTreeViewItem* row) {
            ZTreeViewItemNode2D* item = dynamic_cast<ZTreeViewItemNode2D*>(row);
            // Matched by node, because every row is new. A node that has left the scene finds no
            // row and is simply forgotten.
            if (item && std::find(expanded.begin(), expanded.end(), item->GetNode()) != expanded.end())
                item->SetExpanded(true);
        });
    }
    UpdateSceneTree();
}

// Brings the rows in line with the selection. Each row is first unselected, then selected again if
// its node is in the selection, so marks from an earlier selection cannot remain.
void ZGameEditorScene::UpdateSceneTree()
{
    if (!mSceneTree)
        return;
    const std::vector<ZNode2D*> selected = mSelectionEx->GetSelection();
    mSceneTree->ForEachItem([&](ZTreeViewItem* row) {
        row->SetSelected(false);
        ZTreeViewItemNode2D* item = dynamic_cast<ZTreeViewItemNode2D*>(row);
        if (item && std::find(selected.begin(), selected.end(), item->GetNode()) != selected.end())
        {
            item->SetSelected(true);
            mSceneTree->OnItemSelected(item, true);
        }
    });
}

// ---------------------------------------------------------------- animation page

void ZGameEditorScene::OpenAnimationPanel(ZWidget* timeLine)
{
    // Taken before closing: if the caller passes the time line that is already shown, detaching it
    // could otherwise destroy it before it is attached again.
    ptr<ZWidget> held(timeLine);
    CloseAnimationPanel();
    ZMenuTab* tab = mAnimationTab.Get();
    // Passing null therefore just closes the current panel.
    if (!timeLine || !tab)
        return;
    mTimeLine = timeLine;
    timeLine->SetDockType(ZDockType::Fill);
    timeLine->SetMargins(0, 0, 0, 0);
    timeLine->SetBorderColor(kTransparent);
    tab->GetContent()->AttachChild(timeLine);
}

void ZGameEditorScene::CloseAnimationPanel()
{
    // With no time line remembered there is nothing to close. This also ends a nested call made
    // while the children are being detached below, since mTimeLine is cleared by then.
    ZMenuTab* tab = mAnimationTab.Get();
    if (!mTimeLine.Get() || !tab)
        return;
    // Forgotten first: the time line's animation may go with it and announce that while it goes.
    mTimeLine = nullptr;
    // Keeps the tab itself alive in case something run by the detaching lets go of it.
    ptr<ZMenuTab> heldTab(tab);
    tab->GetContent()->DetachAllChilds();
}
