// ZTreeViewItemNode2D: a row of the editor's scene tree, showing one node (its name and an icon by its
// exact type). A click selects the node in the editor's selection (toggles it with key 130); selected
// rows are dragged onto another row to re-parent their nodes, keeping their place on screen and their
// accumulated rotation and scale; a right click opens the node menu (child nodes, order among the
// siblings, save and import, depth spreading, delete). Main thread only.
#pragma once

#include "core/Any.h"
#include "core/ptr.h"
#include "widgets/ZTreeViewItem.h"

#include <string>

class ZGameEditorScene;
class ZNode2D;
class ZSelection;

class ZTreeViewItemNode2D : public ZTreeViewItem
{
public:
    static constexpr const char* kPayloadType = "cppobj/TreeViewItem[]";
    // Key code held to toggle a node in the selection instead of selecting it alone.
    static constexpr int kToggleKey = 130;

    ZTreeViewItemNode2D();
    ZTreeViewItemNode2D(ZTreeView* tree, ZNode2D* node, const Any& owner);
    ~ZTreeViewItemNode2D() override;
    ZMetaData* GetMetaData() const override;
    static void Reflect(ZMetaData& meta);

    void OnContextMenu(ZContextMenu* menu) override;
    bool OnDragEnter(ZDragHandler* handler) override;
    void OnDragLeave(ZDragHandler* handler) override;
    void OnDrop(ZDragHandler* handler) override;
    bool OnDragStart(const vec2& position) override;
    void OnMouseEvent(ZMouseEvent* event) override;

    ZNode2D* GetNode() const { return mNode.get(); }
    const Any& GetOwner() const { return mOwner; }

    // A new child of the given registered type, named "new" + the type name, with its row.
    void AddChildNode(ZMetaData* type);
    // Detaches the nodes of the tree's selected rows (a row inside another selected row goes with it).
    void DeleteSelected();
    // The node menu's operations, also used directly.
    void MoveUp();
    void MoveDown();
    void BringToTop();
    void BringToBottom();
    // The children's depths become 0, step, 2 step, ...
    void MoveChildrenByZ(float step);
    // Reads a scene file and attaches its node tree as the last child, named apart from the children.
    void ImportScene(const std::string& path);
    // The layers of a layered image as sprites under the node, scaled by 0.01: from the layers' pixels
    // (toMemory) or from one PNG file per layer written under "sprites". Nothing when it cannot be read.
    void AddLayeredImage(const std::string& path, bool toMemory);

    // The icon shown for a node of the registered type name.
    static std::string IconFor(const std::string& typeName);

private:
    ZSelection* GetSelection() const;
    ZGameEditorScene* GetScene() const;
    // Whether the node still hangs under the edited scene's root.
    bool IsInScene() const;
    // The item moved to `index` among its parent widget's rows.
    void MoveItemTo(int index);

    // Held: nodes leave the tree (play stopping, scripts) without the rows being rebuilt at once.
    ptr<ZNode2D> mNode;
    // The editor scene.
    Any mOwner;
};
