/*
 * Builds the tree rows that stand for scene nodes, and turns clicks, drags and menu choices on a
 * row into edits of the scene. A row holds its node and a boxed owner, through which it reaches
 * the scene and the selection. Node tree and row tree are separate, so moves, additions, drops and
 * deletions change the node first and then repeat the change on the rows. Imports bring in a whole
 * subtree, so they change only the nodes and ask the scene to rebuild the rows. A drag passes from
 * OnDragStart through OnDragEnter, which decides whether the target is allowed, to OnDrop.
 */
#include "editor/panels/ZTreeViewItemNode2D.h"

#include "core/ObjectJson.h"
#include "core/RegisterType.h"
#include "core/StringConversions.h"
#include "core/Value.h"
#include "core/ZArray.h"
#include "core/ZFileUtils.h"
#include "core/ZLog.h"
#include "core/ZTypeManager.h"
#include "core/ZUniqueName.h"
#include "editor/ZGameEditorScene.h"
#include "editor/ZSelection.h"
#include "platform/ZKeyboard.h"
#include "platform/ZMouseEvent.h"
#include "platform/ZPlatform.h"
#include "resources/ZTextureManager.h"
#include "scene/ZImageLayer.h"
#include "widgets/ZContextMenu.h"
#include "widgets/ZDragHandler.h"
#include "widgets/ZLabel.h"
#include "widgets/ZTable.h"
#include "widgets/ZTreeView.h"
#include "widgets/ZUIManager.h"

#include <algorithm>
#include <set>
#include <vector>

namespace
{
// The constant exists only so that its initializer registers the row type during static
// initialization.
const bool sTreeItemRegistered = [] {
    RegisterType<ZTreeViewItemNode2D>("ZTreeViewItemNode2D", &ZTreeViewItemNode2D::Reflect);
    return true;
}();

// Gives a plain pointer and keeps no reference of its own, so the texture's lifetime rests with
// the texture manager.
ZTexture* Icon(const std::string& path)
{
    return ZTextureManager::Instance().GetTexture(path, 1, 0).get();
}

// A node counts as inside itself, which both the drop check and the scene check rely on. A null
// node or a null ancestor gives false.
bool IsInside(const ZNode2D* node, const ZNode2D* ancestor)
{
    for (const ZNode2D* walk = node; walk; walk = walk->GetParent())
    {
        if (walk == ancestor)
            return true;
    }
    return false;
}

// The dragged or deleted rows: the tree's selected node rows, each without the rows inside another.
std::vector<ZTreeViewItemNode2D*> OutermostSelected(ZTreeView* tree)
{
    // Erasing touches only entries after i, so the index stays valid while the list shrinks. With
    // A, A1 and B selected in that order and A1 a row below A, visiting A removes A1 and the
    // result is A, B. Acting on A alone is enough, since its subtree goes with it.
    std::vector<ZTreeViewItemNode2D*> items;
    if (!tree)
        return items;
    std::vector<ZTreeViewItem*> selected = tree->GetSelectedList();
    for (size_t i = 0; i < selected.size(); ++i)
    {
        ZTreeViewItemNode2D* item = dynamic_cast<ZTreeViewItemNode2D*>(selected[i]);
        if (!item)
            continue;
        selected.erase(std::remove_if(selected.begin() + static_cast<std::ptrdiff_t>(i) + 1, selected.end(),
                                      [item](ZTreeViewItem* other) { return IsInside(other, item); }),
                       selected.end());
        items.push_back(item);
    }
    return items;
}

// Corrects by one turn at most: 190 becomes -170 and -200 becomes 160, while 900 becomes 540 and
// stays out of range. Exactly 180 and -180 are kept as they are.
float WrapOnce(float degrees)
{
    if (degrees < -180.0f)
        return degrees + 360.0f;
    if (degrees > 180.0f)
        return degrees - 360.0f;
    return degrees;
}
} // namespace

// Needed by the constructor registered in Reflect. Such a row has no node and no owner, one reason
// why the methods test mNode before using it.
ZTreeViewItemNode2D::ZTreeViewItemNode2D() = default;

// A null node is accepted and leaves the row without icon and text.
ZTreeViewItemNode2D::ZTreeViewItemNode2D(ZTreeView* tree, ZNode2D* node, const Any& owner)
    : ZTreeViewItem(tree), mNode(node), mOwner(owner)
{
    if (!node)
        return;
    SetIcon(Icon(IconFor(node->GetMetaData()->GetTypeName())));
    SetText(UTF8ToWide(node->GetName()));
}

ZTreeViewItemNode2D::~ZTreeViewItemNode2D()
{
    mOwner.Reset();
}

ZMetaData* ZTreeViewItemNode2D::GetMetaData() const
{
    // The leading :: picks the free function template; without it the name would find this member
    // function.
    return ::GetMetaData<ZTreeViewItemNode2D>();
}

void ZTreeViewItemNode2D::Reflect(ZMetaData& meta)
{
    meta.AddBase<ZTreeViewItem, ZTreeViewItemNode2D>().AddConstructor<ZTreeViewItemNode2D>();
}

// Matches the exact type name, so a type derived from a listed one still gets the general node
// icon unless it has an entry of its own.
std::string ZTreeViewItemNode2D::IconFor(const std::string& typeName)
{
    static const std::pair<const char*, const char*> kIcons[] = {
        { "ZSprite2D", "images/editor_icons/sprite.png" },
        { "ZText", "images/widgets/text.png" },
        { "ZColliderEllipse", "images/editor_icons/ellipse.png" },
        { "ZColliderQuad", "images/editor_icons/quad.png" },
        { "ZColliderShape", "images/editor_icons/shape.png" },
        { "ZTavik", "images/editor_icons/tavik.png" },
        { "ZCameraNode", "images/editor_icons/camera.png" },
    };
    for (const auto& [name, icon] : kIcons)
    {
        if (typeName == name)
            return icon;
    }
    return "images/editor_icons/node.png";
}

// The selection is looked up in the owner by member name, so renaming that member there breaks
// this at run time, not at compile time. Callers must expect null, which is the result for a row
// without an owner.
ZSelection* ZTreeViewItemNode2D::GetSelection() const
{
    if (!mOwner.HasBox())
        return nullptr;
    return AnyCast<ZSelection*>(mOwner.GetMember("mSelectionEx"));
}

ZGameEditorScene* ZTreeViewItemNode2D::GetScene() const
{
    if (!mOwner.HasBox())
        return nullptr;
    return AnyCast<ZGameEditorScene*>(mOwner);
}

// Walks up from the node to the scene's root. The root itself counts as in the scene; a detached
// node, or a row without a scene, does not.
bool ZTreeViewItemNode2D::IsInScene() const
{
    ZGameEditorScene* scene = GetScene();
    return mNode && scene && IsInside(mNode.get(), scene->GetRoot());
}

void ZTreeViewItemNode2D::OnMouseEvent(ZMouseEvent* event)
{
    ZTreeViewItem::OnMouseEvent(event);
    if (event->mButton != ZMouseButton::Left || event->mType != ZMouseEventType::MouseUp)
        return;
    // The release is marked handled even when the row has no node or no selection to change.
    event->SetHandled(true);
    if (!mNode)
        return;
    // A node that left the scene since the last rebuild is not selected: the rows are rebuilt instead.
    if (GetScene() && !IsInScene())
    {
        GetScene()->RefreshTreeView();
        return;
    }
    ZSelection* selection = GetSelection();
    if (!selection)
        return;
    // With the toggle key down the node is added to or taken out of the selection; otherwise it
    // replaces the selection.
    if (gKeyboard.IsKeyDown(kToggleKey))
        selection->Toggle(mNode.get());
    else
        selection->Set(mNode.get());
}

// Starts a drag only from a row that is itself selected, and not from the root, because a node
// without a parent cannot be moved. The payload then carries the outermost selected rows, not just
// the one under the pointer.
bool ZTreeViewItemNode2D::OnDragStart(const vec2& /*position*/)
{
    if (!mNode || !mNode->GetParent())
        return false;
    const std::vector<ZTreeViewItem*> selected = mTreeView ? mTreeView->GetSelectedList() : std::vector<ZTreeViewItem*>();
    if (std::find(selected.begin(), selected.end(), this) == selected.end())
        return false;
    ptr<ZArray> payload(new ZArray());
    for (ZTreeViewItemNode2D* item : OutermostSelected(mTreeView))
        payload->PushBack(Any(item));

    ZDragHandler* handler = new ZDragHandler();
    handler->mPayload = Any(payload.get());
    handler->mPayloadType = kPayloadType;
    ZWidget* visual = new ZWidget();
    ZLabel* label = new ZLabel(L"Items: ");
    // Position and anchor are both fractions here, so 0.5 centres the label in the visual. The 6
    // by 4 added to the label's size leaves a margin of 3 at each side and 2 above and below.
    label->mPositionPercent.x = label->mPositionPercent.y = true;
    label->mAnchorPercent.x = label->mAnchorPercent.y = true;
    label->SetPosition(vec3(0.5f, 0.5f, 0.0f));
    label->SetAnchor(vec2(0.5f, 0.5f));
    visual->AttachChild(label);
    visual->SetSize(label->GetSize() + vec2(6.0f, 4.0f));
    visual->mAnchorPercent.x = visual->mAnchorPercent.y = true;
    visual->SetAnchor(vec2(0.0f, 1.0f));
    handler->SetDragVisual(visual);
    return ZUIManager::Instance()->BeginDrag(handler);
}

// One unsuitable row refuses the whole drag, so a group is not split. The border shows the answer,
// green for accepted and red for refused, until OnDragLeave makes it transparent.
bool ZTreeViewItemNode2D::OnDragEnter(ZDragHandler* handler)
{
    if (!mNode)
        return false;
    bool accepted = handler && handler->mPayloadType == kPayloadType;
    if (accepted)
    {
        ZArray* payload = AnyCast<ZArray*>(handler->mPayload);
        for (int i = 0; payload && i < payload->Size(); ++i)
        {
            const Any entry = payload->ElementAt(i);
            ZTreeViewItemNode2D* item = AnyCast<ZTreeViewItemNode2D*>(entry);
            // Refused: the row itself, the root, and any row inside the dragged subtree.
            if (!item || item == this || !item->mNode || !item->mNode->GetParent() ||
                IsInside(mNode.get(), item->mNode.get()))
            {
                accepted = false;
                break;
            }
        }
    }
    if (mBody)
        mBody->SetBorderColor(accepted ? ZColor(0.0f, 1.0f, 0.0f, 1.0f) : ZColor(1.0f, 0.0f, 0.0f, 1.0f));
    return accepted;
}

void ZTreeViewItemNode2D::OnDragLeave(ZDragHandler* /*handler*/)
{
    if (mBody)
        mBody->SetBorderColor(ZColor(0.0f, 0.0f, 0.0f, 0.0f));
}

// Moves each dragged node under this row's node while keeping its place, rotation and scale in the
// world, then moves its row to match. The test that the target is not inside a dragged subtree is
// made in OnDragEnter, not here; attaching a node below itself would make the parent chain a loop.
void ZTreeViewItemNode2D::OnDrop(ZDragHandler* handler)
{
    if (!handler || !mNode)
        return;
    ZArray* payload = AnyCast<ZArray*>(handler->mPayload);
    if (!payload || payload->Size() == 0)
        return;
    // Cleared first and refilled with each node as it lands, so the selection ends up as the moved
    // nodes.
    ZSelection* selection = GetSelection();
    if (selection)
        selection->Clear(true);
    // The elements are held for the whole drop: detaching rows releases the tree's references.
    const ptr<ZArray> held(payload);
    for (const Any& entry : *held)
    {
        ptr<ZTreeViewItemNode2D> item(AnyCast<ZTreeViewItemNode2D*>(entry));
        if (!item || !item->GetParent() || !item->mNode || !item->mNode->GetParent())
            continue;
        item->GetParent()->DetachChild(item.get());

        // Held locally because detaching can drop the parent's reference before the new parent has
        // taken one.
        ptr<ZNode2D> node = item->mNode;
        ZNode2D* oldParent = node->GetParent();
        // Has to be read before the detach, while the old parent chain still defines where the
        // node is.
        const vec3 world = oldParent->LocalToWorld(node->GetPosition());
        float rotation = 0.0f;
        vec2 scale(1.0f, 1.0f);
        // Sums the rotations and multiplies the scales from the node upwards. The root is left
        // out, here and in the second walk alike, so its own values do not enter the result.
        for (ZNode2D* walk = node.get(); walk && walk->GetParent(); walk = walk->GetParent())
        {
            rotation += walk->GetRotation();
            scale = vec2(scale.x * walk->GetScale().x, scale.y * walk->GetScale().y);
        }

        oldParent->DetachChild(node.get());
        mNode->AttachChild(node.get());

        // Neutral values make the node itself contribute nothing to the second walk, which starts
        // at it and must take off only what the new ancestors add. A rotation of 30 under a parent
        // at 20 sums to 50; under a new parent at 90 the node gets 50 - 90 = -40.
        node->SetRotation(0.0f);
        node->SetScale(vec2(1.0f, 1.0f));
        for (ZNode2D* walk = node.get(); walk && walk->GetParent(); walk = walk->GetParent())
        {
            rotation -= walk->GetRotation();
            const vec2 s = walk->GetScale();
            // Division undoes the new ancestors' scale: a total of 6 under a parent scaled by 2
            // gives 3. An axis with scale 0 is skipped, as no factor could make up for it.
            scale = vec2(s.x != 0.0f ? scale.x / s.x : scale.x, s.y != 0.0f ? scale.y / s.y : scale.y);
        }
        node->SetPosition(mNode->WorldToLocal(world));
        node->SetScale(scale);
        node->SetRotation(WrapOnce(rotation));

        AttachChild(item.get());
        if (selection)
            selection->Add(node.get());
    }
}

void ZTreeViewItemNode2D::OnContextMenu(ZContextMenu* menu)
{
    if (!menu)
        return;
    // The node is tested when the entry is chosen, not when the menu is built, so the actions can
    // count on having one.
    auto entry = [this, menu](const wchar_t* text, const char* icon, std::function<void(ZTreeViewItemNode2D*)> action) {
        menu->AddItem(text, Icon(icon), [this, action](ZContextMenuItem*) {
            if (mNode)
                action(this);
        });
    };
    entry(L"Add Node", "images/editor_icons/node.png",
          [](ZTreeViewItemNode2D* item) { item->AddChildNode(ZTypeManager::Instance().FindByName("ZNode2D")); });
    entry(L"Add Sprite", "images/editor_icons/sprite.png",
          [](ZTreeViewItemNode2D* item) { item->AddChildNode(ZTypeManager::Instance().FindByName("ZSprite2D")); });
    entry(L"Add Text", "images/editor_icons/text.png",
          [](ZTreeViewItemNode2D* item) { item->AddChildNode(ZTypeManager::Instance().FindByName("ZText")); });
    // Reordering needs siblings to move among, so the root gets none of these four entries.
    const bool hasParent = mNode && mNode->GetParent();
    if (hasParent)
    {
        menu->AddSeparator();
        entry(L"Move Up", "images/editor_icons/arrow_up.png", [](ZTreeViewItemNode2D* item) { item->MoveUp(); });
        entry(L"Move Down", "images/editor_icons/arrow_down.png", [](ZTreeViewItemNode2D* item) { item->MoveDown(); });
        menu->AddSeparator();
        entry(L"Bring to Top", "images/editor_icons/arrow_top.png", [](ZTreeViewItemNode2D* item) { item->BringToTop(); });
        entry(L"Bring to Bottom", "images/editor_icons/arrow_bottom.png",
              [](ZTreeViewItemNode2D* item) { item->BringToBottom(); });
    }
    menu->AddSeparator();
    entry(L"Save Node As", "images/editor_icons/create.png", [](ZTreeViewItemNode2D* item) {
        if (ZGameEditorScene* scene = item->GetScene())
            scene->SaveScene(true, item->GetNode());
    });
    entry(L"Import scene", "images/editor_icons/create.png", [](ZTreeViewItemNode2D* item) {
        if (!gPlatform)
            return;
        // The dialog's callback may run after this row has left the tree, so it holds the row
        // until it is done.
        ptr<ZTreeViewItemNode2D> held(item);
        gPlatform->ShowOpenDialog(0, { "Scene", "zsc" }, [held](const std::string& path) { held->ImportScene(path); });
    });
    menu->AddSeparator();
    // The layered-image import, its layers as sprites under the node: "Add PSD" through one PNG file
    // per layer under "sprites", "Add PSD to Mem" textured straight from the layers' pixels. The layer
    // reader finds no layers on this platform, so neither adds anything.
    for (const bool toMemory : { false, true })
    {
        entry(toMemory ? L"Add PSD to Mem" : L"Add PSD", "images/editor_icons/load_PSD.png",
              [toMemory](ZTreeViewItemNode2D* item) {
                  if (!gPlatform)
                      return;
                  ptr<ZTreeViewItemNode2D> held(item);
                  gPlatform->ShowOpenDialog(0, { "PSD", "psd" }, [held, toMemory](const std::string& path) {
                      held->AddLayeredImage(path, toMemory);
                  });
              });
    }
    menu->AddSeparator();
    entry(L"Move by Z (0.25)", "images/editor_icons/move_by_z.png", [](ZTreeViewItemNode2D* item) { item->MoveChildrenByZ(0.25f); });
    entry(L"Move by Z (0.5)", "images/editor_icons/move_by_z.png", [](ZTreeViewItemNode2D* item) { item->MoveChildrenByZ(0.5f); });
    entry(L"Move by Z (1.0)", "images/editor_icons/move_by_z.png", [](ZTreeViewItemNode2D* item) { item->MoveChildrenByZ(1.0f); });

    // Delete acts on the whole selection, not just on the row under the pointer, so a selected
    // root anywhere in it withholds the entry.
    bool rootSelected = false;
    if (mTreeView)
    {
        for (ZTreeViewItem* row : mTreeView->GetSelectedList())
        {
            ZTreeViewItemNode2D* item = dynamic_cast<ZTreeViewItemNode2D*>(row);
            if (item && item->mNode && !item->mNode->GetParent())
                rootSelected = true;
        }
    }
    if (!rootSelected)
    {
        menu->AddSeparator();
        entry(L"Delete", "images/editor_icons/delete.png", [](ZTreeViewItemNode2D* item) { item->DeleteSelected(); });
    }
}

void ZTreeViewItemNode2D::AddChildNode(ZMetaData* type)
{
    if (!mNode || !type)
        return;
    // Keeps the new instance in scope until the parent has attached it. An empty result, or one
    // that is not a node, ends the call with nothing added.
    Any created = type->CreateInstance();
    ZNode2D* node = created.HasBox() ? AnyCast<ZNode2D*>(created) : nullptr;
    if (!node)
        return;
    // Named apart from the siblings: two children of one name make "/"-paths ambiguous.
    std::set<std::string> names;
    for (ZNode2D* child : mNode->GetChilds())
        names.insert(child->GetName());
    node->SetName(MakeUniqueName(names, "new" + type->GetTypeName()));
    mNode->AttachChild(node);
    // The new row gets the same tree and owner as this one, so that it can reach the scene and the
    // selection too.
    AttachChild(new ZTreeViewItemNode2D(mTreeView, node, mOwner));
}

// Moves only the row. The index counts the siblings that remain once the row is detached, and the
// local reference keeps the row alive between detaching and inserting.
void ZTreeViewItemNode2D::MoveItemTo(int index)
{
    ZNode2D* parent = GetParent();
    if (!parent)
        return;
    ptr<ZTreeViewItemNode2D> keep(this);
    parent->DetachChild(this);
    parent->InsertChild(this, index);
}

void ZTreeViewItemNode2D::MoveUp()
{
    ZNode2D* parent = mNode ? mNode->GetParent() : nullptr;
    if (!parent)
        return;
    // Below 1 means either already first or not found, and neither can move up.
    const int i = parent->GetIndexOf(mNode.get());
    if (i < 1)
        return;
    ptr<ZNode2D> node = mNode;
    parent->DetachChild(node.get());
    parent->InsertChild(node.get(), i - 1);
    // The row's index is taken from its own parent, as the row tree keeps its own child list.
    if (GetParent())
        MoveItemTo(GetParent()->GetIndexOf(this) - 1);
}

void ZTreeViewItemNode2D::MoveDown()
{
    ZNode2D* parent = mNode ? mNode->GetParent() : nullptr;
    if (!parent)
        return;
    const int i = parent->GetIndexOf(mNode.get());
    if (i < 0 || i + 1 >= parent->GetChildsCount())
        return;
    ptr<ZNode2D> node = mNode;
    parent->DetachChild(node.get());
    // The index applies after the detach: moving B down in A, B, C leaves A, C, and inserting at 1
    // + 1 gives A, C, B.
    parent->InsertChild(node.get(), i + 1);
    if (GetParent())
        MoveItemTo(GetParent()->GetIndexOf(this) + 1);
}

// Top means first in the child list, index 0, for the node and its row alike.
void ZTreeViewItemNode2D::BringToTop()
{
    ZNode2D* parent = mNode ? mNode->GetParent() : nullptr;
    if (!parent)
        return;
    ptr<ZNode2D> node = mNode;
    parent->DetachChild(node.get());
    parent->InsertChild(node.get(), 0);
    if (GetParent())
        MoveItemTo(0);
}

void ZTreeViewItemNode2D::BringToBottom()
{
    ZNode2D* parent = mNode ? mNode->GetParent() : nullptr;
    if (!parent)
        return;
    ptr<ZNode2D> node = mNode;
    parent->DetachChild(node.get());
    // The count is read after the detach, so it is the end position. For the row below it is read
    // while the row is still attached, hence the - 1: of 4 rows, 3 remain after the detach and
    // index 3 is the end.
    parent->InsertChild(node.get(), parent->GetChildsCount());
    if (ZNode2D* rows = GetParent())
        MoveItemTo(rows->GetChildsCount() - 1);
}

// Spaces the direct children along z by their order and keeps x and y. The old z is replaced, not
// shifted: four children with a step of 0.25 get 0, 0.25, 0.5 and 0.75, so repeating the call
// changes nothing.
void ZTreeViewItemNode2D::MoveChildrenByZ(float step)
{
    if (!mNode)
        return;
    int i = 0;
    for (ZNode2D* child : mNode->GetChilds())
    {
        const vec3 position = child->GetPosition();
        child->SetPosition(vec3(position.x, position.y, static_cast<float>(i) * step));
        ++i;
    }
}

void ZTreeViewItemNode2D::AddLayeredImage(const std::string& path, bool toMemory)
{
    ZImageLayer image;
    if (!mNode || !image.Load(path, true))
        return;
    // The export must come first and use the same folder name as CreateNodesWithFiles, which
    // builds its nodes on those files.
    if (!toMemory)
        image.ExportLayers("sprites", true, true);
    ptr<ZNode2D> layers = toMemory ? image.CreateNodes(true) : image.CreateNodesWithFiles(true, "sprites");
    if (!layers)
        return;
    // Shrinks the whole group through its parent node: a layer 200 units wide measures 2 in the
    // space of the node it is added to.
    layers->SetScale(vec2(0.01f, 0.01f));
    mNode->AttachChild(layers.get());
    if (ZGameEditorScene* scene = GetScene())
        scene->RefreshTreeView();
}

// Attaches the root of the chosen scene file as a child of this node. A file that cannot be read
// or parsed leaves the scene as it was.
void ZTreeViewItemNode2D::ImportScene(const std::string& path)
{
    if (!mNode)
        return;
    std::string text;
    if (!ZGameEditorScene::ReadChosenFile(path, text))
        return;
    const Any loaded = DeserializeFromJson(text);
    if (loaded.IsNull())
        return;
    if (ZNode2D* node = AnyCast<ZNode2D*>(loaded))
    {
        // The imported root keeps its name unless a sibling already has it, for the same "/"-path
        // reason as in AddChildNode. Names further down are not touched.
        std::set<std::string> names;
        for (ZNode2D* child : mNode->GetChilds())
            names.insert(child->GetName());
        node->SetName(MakeUniqueName(names, node->GetName()));
        mNode->AttachChild(node);
    }
    if (ZGameEditorScene* scene = GetScene())
        scene->RefreshTreeView();
}

// Detaches the outermost selected nodes and their rows; what lies below goes along with them. A
// node without a parent is skipped, so the root survives even when it is selected.
void ZTreeViewItemNode2D::DeleteSelected()
{
    ZSelection* selection = GetSelection();
    bool detached = false;
    for (ZTreeViewItemNode2D* item : OutermostSelected(mTreeView))
    {
        // Keeps the row, and through it the node, alive until both have been detached.
        ptr<ZTreeViewItemNode2D> keep(item);
        ZNode2D* parent = item->mNode ? item->mNode->GetParent() : nullptr;
        if (!parent)
            continue;
        parent->DetachChild(item->mNode.get());
        detached = true;
        if (ZNode2D* rows = item->GetParent())
            rows->DetachChild(item);
    }
    // The selection is cleared once, after the loop, and only if something was removed, so that it
    // does not go on naming deleted nodes.
    if (detached && selection)
        selection->Clear(true);
}
