// The editor view's context menu: tool shortcuts, the selection's maintenance commands, duplicate,
// copy and paste, the node creation submenu, the boolean operations on a collider through the node
// picker, the camera to look through, the animation commands, the conversion of plain sprites to
// Bezier meshes and delete. The menu is built afresh on every right click, so what it offers follows
// the selection and the clipboard of that moment.
#include "editor/ZEditorView.h"

#include "core/NotificationManager.h"
#include "core/ObjectJson.h"
#include "core/StringConversions.h"
#include "core/Value.h"
#include "core/ZFileSystem.h"
#include "core/ZFileUtils.h"
#include "editor/ZEditorMenus.h"
#include "editor/ZGameEditorScene.h"
#include "editor/ZSelection.h"
#include "editor/panels/ZTimeLine.h"
#include "editor/tools/ZToolEx.h"
#include "editor/tools/ZToolManager.h"
#include "editor/tools/ZToolSupport.h"
#include "animation/ZAnimation.h"
#include "animation/ZAnimationDescriptor.h"
#include "animation/ZComponentAnimator.h"
#include "game/ZComponentTavik.h"
#include "platform/ZPlatform.h"
#include "game/ZComponentTavikRender.h"
#include "math/PolygonBoolean.h"
#include "physics/ZCollider2D.h"
#include "physics/ZColliderShape.h"
#include "physics/components/ZComponentPolygonRender.h"
#include "physics/components/ZComponentRigidBody.h"
#include "resources/ZTextureManager.h"
#include "scene/ZAnimatedSprite2D.h"
#include "scene/ZBezierCurve.h"
#include "scene/ZBezierMesh.h"
#include "scene/ZCameraNode.h"
#include "scene/ZDelaunayNode.h"
#include "scene/ZEmitter.h"
#include "scene/ZIndexedPolygon.h"
#include "scene/ZLayoutNode.h"
#include "scene/ZSprite2D.h"
#include "scene/ZSprite2DMesh.h"
#include "scene/ZSpriteFillable.h"
#include "scene/ZTTFText.h"
#include "scene/ZText.h"
#include "scene/ZUICanvas.h"
#include "scene/ZWaterSurface.h"
#include "script/ZComponentScript.h"
#include "widgets/ZContextMenu.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <system_error>

namespace
{
// A name that starts with "images/" is used as it stands; another is looked up among the editor
// icons, so "camera.png" becomes "images/editor_icons/camera.png". The returned pointer owns
// nothing.
ZTexture* Icon(const std::string& name)
{
    const std::string path = name.rfind("images/", 0) == 0 ? name : "images/editor_icons/" + name;
    return ZTextureManager::Instance().GetTexture(path, 1, 0).get();
}

// The request travels as a notification, so the entries that switch tools need not capture the
// scene.
void PostTool(const std::string& name)
{
    NotificationManager::Instance().Notify("SetActiveTool", Any(name));
}

// The selection without empty entries.
std::vector<ZNode2D*> Selected(ZGameEditorScene* scene)
{
    std::vector<ZNode2D*> nodes;
    for (ZNode2D* node : scene->GetSelection()->GetSelection())
    {
        if (node)
            nodes.push_back(node);
    }
    return nodes;
}

// Held before the value that carries it goes.
ptr<ZNode2D> ReadNode(const std::string& json)
{
    // Unreadable text, a null value and a value that is not a node all end as a null pointer, so
    // callers need a single test.
    try
    {
        const Any value = DeserializeFromJson(json);
        return ptr<ZNode2D>(value.IsNull() ? nullptr : AnyCast<ZNode2D*>(value));
    }
    catch (const std::exception&)
    {
        return nullptr;
    }
}

// The selected collider when exactly one node is selected and it is one.
ZCollider2D* SingleCollider(ZGameEditorScene* scene)
{
    // Reads the raw selection, so an empty entry counts towards the size: a collider beside an
    // empty entry is not a single collider. The cast turns a lone empty entry into null.
    const std::vector<ZNode2D*> nodes = scene->GetSelection()->GetSelection();
    return nodes.size() == 1 ? dynamic_cast<ZCollider2D*>(nodes[0]) : nullptr;
}

// Compares the exact class, where a dynamic_cast would also let subclasses through; ToBezierMesh
// copies the plain sprite's properties and would lose what a subclass adds. An empty list gives
// false. The nodes must not be null, which Selected ensures.
bool AllPlainSprites(const std::vector<ZNode2D*>& nodes)
{
    for (ZNode2D* node : nodes)
    {
        if (node->GetMetaData() != GetMetaData<ZSprite2D>())
            return false;
    }
    return !nodes.empty();
}

using BooleanOperation = bool (*)(const std::vector<vec2>&, const std::vector<vec2>&, const int&, ZPolygonSet*);

// Swaps a collider for a new one with the given outline, which is in world coordinates. Fewer than
// three points make no polygon, and a collider without a parent has no place to put the new one,
// so either case leaves the scene unchanged.
void ReplaceCollider(ZGameEditorScene* scene, ZCollider2D* old, const std::vector<vec2>& polygon)
{
    ZNode2D* parent = old->GetParent();
    if (polygon.size() < 3 || !parent)
        return;
    // Keeps the old collider alive past DetachChild, because the selection still refers to it
    // until Set replaces it below.
    ptr<ZCollider2D> keep(old);
    ZColliderShape* shape = new ZColliderShape(old->GetName());
    parent->AttachChild(shape);
    ZIndexedPolygon* outline = shape->GetIndexedPolygon();
    // Drops whatever outline the shape was created with, so that it holds the given points alone.
    outline->Clear();
    for (const vec2& point : polygon)
    {
        // The shape is already attached, so the conversion includes its parent's transform. Under
        // a parent moved to (10, 0), the world point (12, 1) is stored as (2, 1).
        const vec3 local = shape->WorldToLocal(vec3(point.x, point.y, 0.0f));
        outline->AddVertex(vec2(local.x, local.y));
    }
    shape->RebuildPolygon();
    shape->SetColor(old->GetColor());
    // The old collider's children keep their place in the world under the new one.
    const std::vector<ptr<ZNode2D>> children(old->GetChilds().begin(), old->GetChilds().end());
    // Walks a copy of the list, because moving a child changes the old collider's own list. The
    // copied pointers also hold each child while it is between parents.
    for (const ptr<ZNode2D>& child : children)
        tools::MoveKeepingPlacement(child.get(), shape);
    // Comes after the children have moved; otherwise they would leave the scene together with the
    // old collider.
    parent->DetachChild(old);
    shape->AddComponent(new ZComponentPolygonRender());
    scene->GetSelection()->Set(shape);
    NotificationManager::Instance().Notify("RefreshTreeView");
}

// Starts an operation that finishes later: the picker tool becomes active here, and the callback
// does the geometry once the user has picked the second collider.
void RunShapeOperation(ZGameEditorScene* scene, BooleanOperation operation)
{
    ZToolManager* tools = scene->GetToolManager();
    // Puts the current tool aside. The early exit below and the end of the callback each pop once
    // to bring it back, so a new way out of either must pop as well.
    tools->PushTool();
    if (!tools->SetActiveTool("NodePicker") || !tools->GetActiveTool())
    {
        tools->PopTool();
        return;
    }
    // Runs after this function has returned, so it captures by value and nothing local is referred
    // to.
    tools->GetActiveTool()->SetPickCallback([scene, operation](Any /*picker*/, Any picked) {
        ZCollider2D* clip = nullptr;
        try
        {
            // An empty pick becomes null and is dropped without a message.
            ZNode2D* node = picked.HasBox() ? AnyCast<ZNode2D*>(picked) : nullptr;
            clip = dynamic_cast<ZCollider2D*>(node);
            // A picked node of another class is no collider.
            if (node && !clip)
                std::printf("Bad cast!\n");
        }
        catch (const std::exception&)
        {
            std::printf("Bad cast!\n");
        }
        // The selected collider itself may be the pick: the operation then runs with it on both sides.
        ZCollider2D* subject = SingleCollider(scene);
        // The subject is looked up now, not when the menu was opened, since the selection may have
        // changed meanwhile. If either side is missing, the scene stays as it is and the tool is
        // still popped.
        if (clip && subject)
        {
            ZPolygonSet result;
            // The order of the operands matters for the difference: the selected collider is first
            // and the picked one is taken away from it. Both outlines are in world coordinates, so
            // the colliders may have different parents.
            operation(subject->GetWorldPolygon(), clip->GetWorldPolygon(), 1, &result);
            // An empty result, such as the intersection of two shapes that don't touch, leaves the
            // selected collider as it was. Otherwise the first polygon of the set becomes the new
            // outline.
            if (!result.empty())
                ReplaceCollider(scene, subject, result.front());
        }
        scene->GetToolManager()->PopTool();
    });
}

void Duplicate(ZGameEditorScene* scene)
{
    std::vector<ZNode2D*> copies;
    for (ZNode2D* node : Selected(scene))
    {
        // The root has no parent to hold a second copy, so it is passed over.
        if (!node->GetParent())
            continue;
        // Copies by writing the node to JSON and reading it back, so the copy has what
        // serialisation covers and shares no objects with the original.
        ptr<ZNode2D> copy = ReadNode(SerializeToJson(Any(node)));
        if (!copy)
            continue;
        // Named before it is attached, so that it doesn't join its siblings under the original's
        // name.
        copy->SetName(scene->GetNameGenerator().GetUniqueName(node->GetName()));
        node->GetParent()->AttachChild(copy.get());
        copies.push_back(copy.get());
    }
    // The selection moves to the copies once the loop is over, so the next command, a translation
    // for example, acts on them and not on the originals.
    scene->GetSelection()->SetNodes(copies);
    scene->RefreshTreeView();
}

void Copy(ZGameEditorScene* scene)
{
    // The two lists run in parallel: entry i of the offsets belongs to entry i of the texts. They
    // are cleared together and filled together.
    scene->mClipboard.clear();
    scene->mClipboardOffsets.clear();
    const ZRectF box = scene->GetSelection()->GetBoundingBox();
    // The reference point has the box's smallest x and largest y: a box at (2, 1) of size (4, 3)
    // gives (2, 4).
    const vec2 corner(box.mPosition.x, box.mPosition.y + box.mSize.y);
    for (ZNode2D* node : Selected(scene))
    {
        if (!node->GetParent())
            continue;
        scene->mClipboard.push_back(SerializeToJson(Any(node)));
        const vec3 world = node->GetParent()->LocalToWorld(node->GetPosition());
        // A node's position is relative to its parent, so it is taken to world space before the
        // offset is formed. With the corner at (2, 4), a node at the world point (3, 2) stores (1,
        // -2).
        scene->mClipboardOffsets.push_back(vec2(world.x, world.y) - corner);
    }
}

void Paste(ZGameEditorScene* scene)
{
    const std::vector<ZNode2D*> selected = scene->GetSelection()->GetSelection();
    // A single selected node becomes the parent of what is pasted; with none or several selected,
    // the root does.
    ZNode2D* target = selected.size() == 1 ? selected[0] : nullptr;
    std::vector<ZNode2D*> pasted;
    for (size_t i = 0; i < scene->mClipboard.size() && i < scene->mClipboardOffsets.size(); ++i)
    {
        // Each paste reads the text anew, so the same clipboard can be pasted repeatedly and gives
        // separate nodes each time.
        ptr<ZNode2D> node = ReadNode(scene->mClipboard[i]);
        if (!node)
            continue;
        node->SetName(scene->GetNameGenerator().GetUniqueName(node->GetName()));
        // The stored offsets keep the copied nodes' arrangement: pasted at (10, 10), the offset
        // (1, -2) puts a node at (11, 8).
        const vec2 at = scene->mPastePosition + scene->mClipboardOffsets[i];
        const vec3 world(at.x, at.y, 0.0f);
        ZNode2D* parent = target ? target : scene->GetRoot();
        // Under a selected node the world point is converted to that node's space; for the root it
        // is used unchanged.
        node->SetPosition(target ? target->WorldToLocal(world) : world);
        parent->AttachChild(node.get());
        pasted.push_back(node.get());
    }
    scene->GetSelection()->SetNodes(pasted);
    scene->RefreshTreeView();
}

// Replaces the selected sprites one by one with Bezier meshes that take over their properties,
// children and place among their siblings.
void ToBezierMesh(ZGameEditorScene* scene)
{
    for (ZNode2D* node : Selected(scene))
    {
        ZNode2D* parent = node->GetParent();
        auto* sprite = dynamic_cast<ZSprite2D*>(node);
        if (!parent || !sprite)
            continue;
        // Keeps the sprite alive past DetachChild while the selection still lists it; the
        // selection is cleared after the loop.
        ptr<ZSprite2D> keep(sprite);
        ZBezierMesh* mesh = new ZBezierMesh();
        mesh->SetIsAnchorPercent(sprite->IsAnchorPercent());
        mesh->SetIsPositionPercent(sprite->IsPositionPercent());
        mesh->SetIsSizePercent(sprite->IsSizePercent());
        mesh->SetPosition(sprite->GetPosition());
        mesh->SetRotation(sprite->GetRotation());
        mesh->SetAnchor(sprite->GetAnchor());
        mesh->SetSize(sprite->GetSize());
        mesh->SetBlendModeName(sprite->GetBlendModeName());
        mesh->SetScale(sprite->GetScale());
        mesh->SetColor(sprite->GetColor());
        mesh->SetOpacity(sprite->GetOpacity());
        mesh->SetTexture(sprite->GetTexturePath());
        mesh->SetName(sprite->GetName());
        mesh->SetVisible(sprite->IsVisible());
        mesh->SetUniqueName(sprite->GetUniqueName());
        mesh->SetRows(2);
        mesh->SetCols(2);
        mesh->SetSelected(sprite->IsSelected());
        // A copy of the list, because handing the children to the mesh changes the sprite's own.
        // Their local positions stay as they are, which suits a mesh with the same position,
        // rotation and scale as the sprite.
        const std::vector<ptr<ZNode2D>> children(sprite->GetChilds().begin(), sprite->GetChilds().end());
        for (const ptr<ZNode2D>& child : children)
            mesh->AttachChild(child.get());
        // Inserting at the sprite's index keeps the order of the siblings. With children a, s, b
        // the mesh goes to index 1, giving a, mesh, s, b, and detaching s leaves a, mesh, b.
        // Detaching first would lose the index.
        parent->InsertChild(mesh, parent->GetIndexOf(sprite));
        parent->DetachChild(sprite);
    }
    // The selection still holds the replaced sprites, so it is emptied before the tree and the
    // right panel are refreshed.
    scene->GetSelection()->Clear(true);
    scene->RefreshTreeView();
    scene->UpdateRightPanel();
    scene->GetToolManager()->SetActiveTool("Selection");
}

void Delete(ZGameEditorScene* scene)
{
    for (ZNode2D* node : Selected(scene))
    {
        // The root has no parent and so can't be deleted this way.
        if (ZNode2D* parent = node->GetParent())
            parent->DetachChild(node);
    }
    scene->GetSelection()->Clear(true);
    scene->RefreshTreeView();
    scene->UpdateRightPanel();
    // Ends with the selection tool, so that a transform tool doesn't stay active on nodes that are
    // gone.
    PostTool("Selection");
}

void FillCameras(ZGameEditorScene* scene, ZContextMenu* menu)
{
    ZCameraNode* editorCamera = scene->GetEditorCamera();
    // The editor camera comes first and is asked for again on the click, while the entries below
    // hold on to the camera they were made for.
    menu->AddItem(UTF8ToWide(editorCamera ? editorCamera->GetName() : std::string()), Icon("camera.png"),
                  [scene](ZContextMenuItem*) { scene->SetActiveCamera(scene->GetEditorCamera()); });
    for (ZCameraNode* camera : scene->GetCameraNodes())
    {
        // The entry shares ownership, so the camera still exists if it is removed from the scene
        // while the menu is open.
        ptr<ZCameraNode> held(camera);
        menu->AddItem(UTF8ToWide(camera->GetName()), Icon("camera.png"),
                      [scene, held](ZContextMenuItem*) { scene->SetActiveCamera(held.get()); });
    }
}

void FillModify(ZGameEditorScene* scene, ZContextMenu* menu)
{
    // The four functions have the same signature, so the loop can build the entries from a table;
    // a further operation needs one more row.
    const std::pair<const wchar_t*, BooleanOperation> operations[] = {
        { L"Union", &PolygonUnion },
        { L"Subtraction", &PolygonDifference },
        { L"Intersection", &PolygonIntersection },
        { L"XOR", &PolygonXor },
    };
    // A structured binding can't be captured directly before C++20, so the operation is copied
    // into op.
    for (const auto& [label, operation] : operations)
        menu->AddItem(label, Icon("camera.png"), [scene, op = operation](ZContextMenuItem*) { RunShapeOperation(scene, op); });
    menu->AddSeparator();
}

// Writes a new animation file and then gives the node an animator that reads it. The file has to
// exist before SetFilePath, and each failure before that point returns with the node untouched.
void CreateAnimation(ZGameEditorScene* scene, const ptr<ZNode2D>& node, const std::string& path)
{
    if (path.empty() || !node)
        return;
    ptr<ZAnimationDescriptor> descriptor(new ZAnimationDescriptor());
    descriptor->SetName("default");
    descriptor->SetDuration(2.0f);
    // The folders on the way are made inside the writable folder; nothing is written outside it.
    const std::string target = ZFileSystem::Instance()->ResolveWritePath(path);
    // An empty result means the path has no place in the writable folder, so neither folders nor a
    // file are made.
    if (target.empty())
        return;
    // The error needs no check of its own: if a folder is missing afterwards, writing the file
    // fails and the function returns there.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(target).parent_path(), ignored);
    if (!WriteFile(path, SerializeToJson(Any(descriptor.get()))))
        return;
    ZComponentAnimator* animator = new ZComponentAnimator();
    node->AddComponent(animator);
    animator->SetFilePath(path);
    // The panel is opened only if the animator really has an animation after reading the file.
    if (animator->GetAnimation())
        scene->OpenAnimationPanel(new ZTimeLine(animator->GetAnimation(), path));
    scene->UpdateRightPanel();
}

void FillAnimationMenu(ZGameEditorScene* scene, ZContextMenu* menu, const std::vector<ZNode2D*>& selection)
{
    // Creating and editing concern one node, while adding to the open animation, further down,
    // accepts several.
    if (selection.size() == 1)
    {
        // Shared by the entries below, so the node outlives the menu for as long as a callback may
        // still need it.
        ptr<ZNode2D> node(selection[0]);
        menu->AddItem(L"Create new", Icon("animation.png"), [scene, node](ZContextMenuItem*) {
            if (gPlatform)
                gPlatform->ShowOpenDialog(1, { "Animation", "zan" },
                                          [scene, node](const std::string& path) { CreateAnimation(scene, node, path); });
        });
        // Gathered just to decide whether the submenu is offered; the submenu goes through the
        // components again when it is filled.
        std::vector<ZComponentAnimator*> animators;
        for (ZComponent* component : node->GetAllComponents())
        {
            if (auto* animator = dynamic_cast<ZComponentAnimator*>(component))
                animators.push_back(animator);
        }
        if (!animators.empty())
        {
            menu->AddItem(L"Edit existing", Icon("animation.png"), nullptr, [scene, node](ZContextMenu* submenu) {
                for (ZComponent* component : node->GetAllComponents())
                {
                    auto* animator = dynamic_cast<ZComponentAnimator*>(component);
                    // An animator without an animation has nothing to open, so the submenu may
                    // list fewer entries than the node has animators.
                    if (!animator || !animator->GetAnimation())
                        continue;
                    // The entry holds the animation itself, so it can still be opened if the
                    // component is removed or given another file before the click.
                    ptr<ZAnimation> animation(animator->GetAnimation());
                    const std::string path = animator->GetFilePath();
                    const ptr<ZAnimationDescriptor>& descriptor = animation->GetDescriptor();
                    submenu->AddItem(UTF8ToWide(descriptor ? descriptor->GetName() : std::string()), Icon("animation.png"),
                                     [scene, animation, path](ZContextMenuItem*) {
                                         scene->OpenAnimationPanel(new ZTimeLine(animation.get(), path));
                                     });
                }
            });
        }
    }
    // Null when no panel is open or when the open one is not a time line, and the entry is then
    // left out.
    auto* timeLine = dynamic_cast<ZTimeLine*>(scene->GetTimeLine());
    // One node the time line refuses hides the entry for the whole selection. An empty selection
    // would pass this test, but OnContextMenu offers the animation menu for a non-empty one only.
    if (timeLine && std::all_of(selection.begin(), selection.end(), [timeLine](ZNode2D* n) { return timeLine->CanAddNode(n); }))
    {
        std::vector<ptr<ZNode2D>> held(selection.begin(), selection.end());
        // The panel may be closed before the click, so the entry keeps both the time line and the
        // nodes alive.
        ptr<ZTimeLine> heldTimeLine(timeLine);
        menu->AddSeparator();
        menu->AddItem(L"Add to animation", Icon("animation.png"), [heldTimeLine, held](ZContextMenuItem*) {
            for (const ptr<ZNode2D>& node : held)
                heldTimeLine->AddNodeToAnimation(node.get());
        });
    }
}

// Positions, attaches and selects a node the creation menu made; it is named already.
void Place(ZGameEditorScene* scene, ZNode2D* node, const vec3* at, bool clearAndAdd)
{
    // A freshly made node has no owner yet; this holds it until the root has taken it.
    ptr<ZNode2D> keep(node);
    // A null pointer means that the node keeps the position it was made with.
    if (at)
        node->SetPosition(*at);
    scene->GetRoot()->AttachChild(node);
    if (clearAndAdd)
    {
        scene->GetSelection()->Clear(true);
        scene->GetSelection()->Add(node);
    }
    else
        scene->GetSelection()->Set(node);
    scene->RefreshTreeView();
}

// Whether a new node is moved to the clicked point or left where its class puts it; of the entries
// here, the canvas is the one left in place.
enum class Placing
{
    AtPoint,
    OwnPosition,
};
// Which calls select the new node: Set, or Clear(true) followed by Add.
enum class Selecting
{
    Set,
    ClearAndAdd,
};

// An entry that makes the node (given its generated name), names it from the base and places it.
void AddCreate(ZContextMenu* menu, ZGameEditorScene* scene, const vec3& p, const wchar_t* label, const char* icon,
               const char* base, std::function<ZNode2D*(const std::string&)> make, Placing placing = Placing::AtPoint,
               Selecting selecting = Selecting::Set)
{
    // The name is generated on the click, not when the menu is built, so it takes account of nodes
    // added in between. The base is copied into a string and the point into the lambda, whose own
    // copy &p refers to during the call.
    menu->AddItem(label, Icon(icon), [scene, p, base = std::string(base), make, placing, selecting](ZContextMenuItem*) {
        const std::string name = scene->GetNameGenerator().GetUniqueName(base);
        ZNode2D* node = make(name);
        node->SetName(name);
        Place(scene, node, placing == Placing::AtPoint ? &p : nullptr, selecting == Selecting::ClearAndAdd);
    });
}

// An entry whose node is attached to the root first, then placed at the point, given what decorate
// adds and named last, so that a sibling already holding the generated name keeps the node's own.
void AddCreateAttached(ZContextMenu* menu, ZGameEditorScene* scene, const vec3& p, const wchar_t* label,
                       const char* icon, const char* base, std::function<ZNode2D*()> make,
                       std::function<void(ZNode2D*)> decorate, Selecting selecting)
{
    menu->AddItem(label, Icon(icon), [scene, p, base = std::string(base), make, decorate, selecting](ZContextMenuItem*) {
        // Holds the node from the moment it is made, before it is attached.
        ptr<ZNode2D> node(make());
        scene->GetRoot()->AttachChild(node.get());
        node->SetPosition(p);
        // May be empty, as it is for the camera; calling an empty std::function would throw.
        if (decorate)
            decorate(node.get());
        node->SetName(scene->GetNameGenerator().GetUniqueName(base));
        if (selecting == Selecting::ClearAndAdd)
        {
            scene->GetSelection()->Clear(true);
            scene->GetSelection()->Add(node.get());
        }
        else
            scene->GetSelection()->Set(node.get());
        scene->RefreshTreeView();
    });
}

// Ignores the name, but takes it so that it matches the signature AddCreate expects and can be
// passed as a plain function pointer.
template <typename T>
ZNode2D* Make(const std::string&)
{
    return new T();
}
// For classes whose constructor takes the name. AddCreate sets the same name again afterwards,
// which does no harm.
template <typename T>
ZNode2D* MakeNamed(const std::string& name)
{
    return new T(name);
}
} // namespace

// Returns a new emitter that belongs to the caller, who has to attach it or hold it in a ptr.
ZEmitter* CreateEmitterPreset()
{
    ZEmitter* emitter = new ZEmitter();
    emitter->SetTexture("images/sm.png");
    emitter->SetMaxParticles(-1);
    // GetSizes hands out the list itself, so this assignment replaces the emitter's sizes.
    emitter->GetSizes() = { 0.5f, 1.0f };
    // White throughout, with the alpha going 0, 1, 0, so that a particle fades in and out again
    // instead of popping.
    emitter->SetColors({ ZColor(1.0f, 1.0f, 1.0f, 0.0f), ZColor(1.0f, 1.0f, 1.0f, 1.0f), ZColor(1.0f, 1.0f, 1.0f, 0.0f) });
    emitter->SetLifeTime(ZInterval(1.0f, 2.0f));
    emitter->SetStartRotation(ZInterval(-180.0f, 180.0f));
    emitter->SetStartVelocity(ZInterval(0.5f, 1.0f));
    // A spread of 5 to either side of 180, which keeps the particles in a narrow stream.
    emitter->SetStartAngle(ZInterval(175.0f, 185.0f));
    emitter->SetStartRotVelocity(ZInterval(-180.0f, 180.0f));
    emitter->SetBirthRate(25.0f);
    emitter->SetGravityForce(vec2(0.0f, -1.0f));
    emitter->SetBirthAreaName("Box");
    emitter->SetEmitterHeight(10.0f);
    emitter->SetEmitterRadius(10.0f);
    emitter->SetEmitterWidth(10.0f);
    return emitter;
}

// Each AddCreate line pairs a label and an icon with a base name and a maker; a class with a
// default constructor uses Make, one that wants its name uses MakeNamed. The order of the calls is
// the order in the menu.
void FillCreateMenu(ZGameEditorScene* scene, ZEditorView* view, ZContextMenu* menu, const vec3& p)
{
    AddCreate(menu, scene, p, L"Create Node", "node.png", "newNode", &Make<ZNode2D>);
    AddCreate(menu, scene, p, L"Create LayoutNode", "node.png", "newLayoutNode", &Make<ZLayoutNode>);
    AddCreate(menu, scene, p, L"Create Canvas", "node.png", "canvas", &Make<ZUICanvas>, Placing::OwnPosition);
    AddCreate(menu, scene, p, L"Create TTFText", "node.png", "newNode", &Make<ZTTFText>);
    AddCreate(menu, scene, p, L"Create Sprite", "sprite.png", "newSprite", &Make<ZSprite2D>);
    AddCreate(menu, scene, p, L"Create FillableSprite", "sprite.png", "newFillableSprite", &MakeNamed<ZSpriteFillable>);
    AddCreate(menu, scene, p, L"Create AnimatedSprite", "sprite.png", "newAnimatedSprite", &Make<ZAnimatedSprite2D>);
    AddCreate(menu, scene, p, L"Create BezierCurve", "curve.png", "newCurve", &Make<ZBezierCurve>);
    AddCreate(menu, scene, p, L"Create DelaunayNode", "curve.png", "newDelaunay", &Make<ZDelaunayNode>);
    AddCreate(menu, scene, p, L"Create Water", "water.png", "newWater", &Make<ZWaterSurface>);
    AddCreate(menu, scene, p, L"Create Sprite Mesh", "bezier_mesh.png", "newSpriteMesh", &Make<ZSprite2DMesh>);
    AddCreate(menu, scene, p, L"Create Text", "text.png", "newText", &MakeNamed<ZText>, Placing::AtPoint,
              Selecting::ClearAndAdd);
    AddCreate(menu, scene, p, L"Create Bezier Mesh", "bezier_mesh.png", "newBezierMesh", &Make<ZBezierMesh>,
              Placing::AtPoint, Selecting::ClearAndAdd);
    // Needs a maker of its own, because the emitter is configured and not merely constructed.
    AddCreate(
        menu, scene, p, L"Create ParticleSystem", "particle_emitter.png", "newEmitter",
        [](const std::string&) -> ZNode2D* {
            ZEmitter* emitter = CreateEmitterPreset();
            // The preset comes switched off, so the entry turns it on to make the particles show
            // at once.
            emitter->SetActive(true);
            return emitter;
        },
        Placing::AtPoint, Selecting::ClearAndAdd);
    // These three capture nothing and make no node themselves; they pass on the tool's name, which
    // differs from the label for "Create Shape".
    menu->AddItem(L"Create Ellipse", Icon("ellipse.png"), [](ZContextMenuItem*) { PostTool("Ellipse"); });
    menu->AddItem(L"Create Quad", Icon("quad.png"), [](ZContextMenuItem*) { PostTool("Quad"); });
    menu->AddItem(L"Create Shape", Icon("shape.png"), [](ZContextMenuItem*) { PostTool("Polygon"); });
    menu->AddSeparator();
    // Keeps the view alive while the menu exists, since the camera entry asks it for its size on
    // the click.
    ptr<ZEditorView> heldView(view);
    AddCreateAttached(
        menu, scene, p, L"Create Camera", "camera.png", "Camera",
        [heldView]() -> ZNode2D* {
            ZCameraNode* camera = new ZCameraNode();
            if (heldView)
            {
                // A starting size only: DrawContent sets the width and height anew once this
                // camera is the active one.
                camera->SetWidth(heldView->GetSize().x);
                camera->SetHeight(heldView->GetSize().y);
            }
            return camera;
        },
        nullptr, Selecting::Set);
    menu->AddSeparator();
    // A plain node becomes the character through its two components, which are added once it is
    // attached and in position.
    AddCreateAttached(
        menu, scene, p, L"Create Tavik", "tavik.png", "Tavik", []() -> ZNode2D* { return new ZNode2D(); },
        [](ZNode2D* node) {
            node->AddComponent(new ZComponentTavik());
            node->AddComponent(new ZComponentTavikRender());
        },
        Selecting::ClearAndAdd);
}

// Fills the menu from the state at the right click. Most commands read the selection again when
// they are chosen, so they act on what is selected then. In play mode nothing is added.
void ZEditorView::OnContextMenu(ZContextMenu* menu)
{
    if (!mScene || !menu || !mScene->IsEditorMode())
        return;
    ZGameEditorScene* scene = mScene;
    // The world point under the menu as the tools see the pointer: through the design mapping to the
    // camera's viewport. Taken with the widget's own size as the viewport instead, the point would
    // miss the pointer whenever the design resolution sizes the camera (the demo's setting).
    const vec3 menuAt = menu->GetPosition();
    // Captured by value in the entries below, so a new node lands where the menu was opened, not
    // where the pointer is when the entry is clicked.
    const vec3 p = ScreenToWorld(vec2(menuAt.x, menuAt.y));
    menu->SetSize(vec2(150.0f, 0.0f));
    const std::vector<ZNode2D*> selection = Selected(scene);
    const bool any = !selection.empty();

    menu->AddItem(L"Selection", Icon("select.png"), [](ZContextMenuItem*) { PostTool("Selection"); });
    if (any)
    {
        menu->AddSeparator();
        // The label and the tool's name differ: "Translate" activates "Translation" and "Rotate"
        // activates "Rotation". The name must match the one the tool manager knows.
        menu->AddItem(L"Translate", Icon("move.png"), [](ZContextMenuItem*) { PostTool("Translation"); });
        menu->AddItem(L"Rotate", Icon("rotate.png"), [](ZContextMenuItem*) { PostTool("Rotation"); });
        menu->AddItem(L"Scale", Icon("scale.png"), [](ZContextMenuItem*) { PostTool("Scale"); });
        menu->AddSeparator();
        menu->AddItem(L"Anchor", Icon("anchor.png"), [](ZContextMenuItem*) { PostTool("Anchor"); });
        menu->AddSeparator();
        menu->AddItem(L"Reload scripts", Icon("images/restart.png"), [scene](ZContextMenuItem*) {
            for (ZNode2D* node : Selected(scene))
            {
                const std::vector<ZComponent*> components = node->GetAllComponents();
                for (ZComponent* component : components)
                {
                    // Hands each script component its own script again. The surrounding loop walks
                    // a copy of the component list, so changes to the node's list don't disturb
                    // it.
                    if (auto* script = dynamic_cast<ZComponentScript*>(component))
                        script->SetScript(script->GetScript());
                }
            }
        });
        menu->AddItem(L"Migrate blending", Icon("images/restart.png"), [scene](ZContextMenuItem*) {
            const std::vector<ZNode2D*> nodes = Selected(scene);
            // Works from the root alone: exactly one node must be selected and it must have no
            // parent, otherwise the click does nothing.
            if (nodes.size() != 1 || nodes[0]->GetParent())
                return;
            ZNode2D* root = nodes[0];
            root->Enumerate([root](ZNode2D* node) {
                // Changes "Normal" to "Auto" below the root; the root itself and nodes with
                // another blend mode are left alone.
                if (node != root && node->GetBlendModeName() == "Normal")
                    node->SetBlendModeName("Auto");
            });
        });
        menu->AddSeparator();
        menu->AddItem(L"Recreate rigid bodies", Icon("images/restart.png"), [scene](ZContextMenuItem*) {
            for (ZNode2D* node : Selected(scene))
            {
                ZComponentRigidBody::BakeNodeScale(node);
                scene->UpdateRightPanel();
            }
        });
        menu->AddSeparator();
        menu->AddItem(L"Duplicate", Icon("duplicate.png"), [scene](ZContextMenuItem*) { Duplicate(scene); });
        menu->AddSeparator();
        menu->AddItem(L"Copy", Icon("copy.png"), [scene](ZContextMenuItem*) { Copy(scene); });
    }
    if (!scene->mClipboard.empty())
    {
        // Remembered in the scene for Paste, and set again each time the menu opens with something
        // on the clipboard.
        scene->mPastePosition = vec2(p.x, p.y);
        menu->AddItem(L"Paste", Icon("duplicate.png"), [scene](ZContextMenuItem*) { Paste(scene); });
    }
    menu->AddSeparator();
    // The entry shares ownership of the view, because the submenu it fills refers to the view in
    // turn.
    ptr<ZEditorView> self(this);
    menu->AddItem(L"Create", Icon("create.png"), nullptr,
                  [scene, self, p](ZContextMenu* submenu) { FillCreateMenu(scene, self.get(), submenu, p); });
    // The operations need one collider as their subject. RunShapeOperation checks again after the
    // pick, as the selection can change in between.
    if (SingleCollider(scene))
        menu->AddItem(L"Modify", Icon("shape.png"), nullptr, [scene](ZContextMenu* submenu) { FillModify(scene, submenu); });
    menu->AddSeparator();
    menu->AddItem(L"Use Camera", Icon("camera.png"), nullptr, [scene](ZContextMenu* submenu) { FillCameras(scene, submenu); });
    if (any)
    {
        // Passes on the selection as it was when the menu was built, already free of empty
        // entries, which FillAnimationMenu relies on.
        menu->AddItem(L"Animation", Icon("animation.png"), nullptr,
                      [scene, selection](ZContextMenu* submenu) { FillAnimationMenu(scene, submenu, selection); });
        // Offered when every selected node is a plain sprite, so a mixed selection is not
        // converted in part.
        if (AllPlainSprites(selection))
        {
            menu->AddSeparator();
            menu->AddItem(L"To Bezier Mesh", Icon("convert.png"), [scene](ZContextMenuItem*) { ToBezierMesh(scene); });
        }
        menu->AddSeparator();
        menu->AddItem(L"Delete", Icon("delete.png"), [scene](ZContextMenuItem*) { Delete(scene); });
    }
}
