// The editor view's context menu and its node creation submenu: what is offered for a selection and a
// clipboard, and what the entries do to the scene, its names and the selection.
#include "EditorSceneFixture.h"
#include "MenuLabels.h"

#include "core/NotificationManager.h"
#include "core/StringConversions.h"
#include "editor/ZEditorMenus.h"
#include "editor/ZEditorView.h"
#include "editor/ZSelection.h"
#include "game/ZComponentTavik.h"
#include "game/ZComponentTavikRender.h"
#include "editor/tools/ZToolEx.h"
#include "editor/tools/ZToolManager.h"
#include "physics/ZColliderShape.h"
#include "resources/ZResourceManager.h"
#include "scene/ZAnimatedSprite2D.h"
#include "scene/ZIndexedPolygon.h"
#include "scene/ZBezierMesh.h"
#include "scene/ZCameraNode.h"
#include "scene/ZEmitter.h"
#include "scene/ZSprite2D.h"
#include "scene/ZUICanvas.h"
#include "support/CaptureOutput.h"
#include "widgets/ZContextMenuItem.h"

#include <gtest/gtest.h>

using ztest::EditorSceneFixture;
using ztest::MenuLabels;

namespace
{
// Opens the view's context menu without a real mouse click: a fresh menu is handed to the view to
// fill, and entries are run by calling their callbacks. Tests name entries by their visible
// labels, so a changed label makes the lookup fail. Requests to change the tool are collected in
// mTools from the "SetActiveTool" notification.
class EditorViewMenu : public EditorSceneFixture
{
protected:
    void SetUp() override
    {
        EditorSceneFixture::SetUp();
        // A skip in the base set-up does not end this function by itself, so it must return before
        // using the scene.
        if (IsSkipped())
            return;
        gRender.SetViewport(0, 0, 400, 300);
        Start();
        mView = mScene->GetEditorView();
        // The camera as the view sizes it when it draws.
        ZCameraNode* camera = mScene->GetEditorCamera();
        // These tests draw no frame, so the size is set by hand to match the 400 x 300 viewport.
        // The projection is updated last because it depends on both values, and converting window
        // points to world points depends on it.
        camera->SetWidth(400.0f);
        camera->SetHeight(300.0f);
        camera->UpdateProjection();
        // The editor starts with its camera selected.
        mScene->GetSelection()->Clear();
        // Subscribed after the start, so mTools begins without the notifications of the start-up.
        // Tests that compare the list clear it just before the action they check.
        NotificationManager::Instance().Subscribe("SetActiveTool", this,
                                                  [this](const Any& tool) { mTools.push_back(AnyCast<std::string>(tool)); });
    }

    // The menu as a right click at that window point opens it.
    ptr<ZContextMenu> Open(const vec2& at = vec2(100.0f, 100.0f))
    {
        ptr<ZContextMenu> menu(new ZContextMenu());
        // The position has to be set before the view fills the menu, because the view takes the
        // point for pasting and creating from it.
        menu->SetPosition(vec3(at.x, at.y, 0.0f));
        mView->OnContextMenu(menu.get());
        return menu;
    }
    ZContextMenuItem* Item(ZContextMenu* menu, const std::wstring& label)
    {
        // The labels and the menu's items run in parallel, so an index found in one is used in the
        // other. With equal labels the first wins.
        const std::vector<std::wstring> labels = MenuLabels(menu);
        for (size_t i = 0; i < labels.size(); ++i)
        {
            if (labels[i] == label)
                return menu->GetItems()[i];
        }
        // The failure is recorded without ending the test, so callers have to cope with a null
        // result.
        ADD_FAILURE() << "no entry " << WideToUTF8(label);
        return nullptr;
    }
    void Click(ZContextMenu* menu, const std::wstring& label)
    {
        // An entry without a click callback is passed over silently; only a missing label counts
        // as a failure.
        if (ZContextMenuItem* item = Item(menu, label); item && item->mOnClick)
            item->mOnClick(item);
    }
    ptr<ZContextMenu> Submenu(ZContextMenu* menu, const std::wstring& label)
    {
        // The submenu is a separate object filled by its entry's callback, so it can be used after
        // the menu it came from is gone.
        ptr<ZContextMenu> submenu(new ZContextMenu());
        if (ZContextMenuItem* item = Item(menu, label); item && item->mFillSubmenu)
            item->mFillSubmenu(submenu.get());
        return submenu;
    }
    // "Create" then the entry, with the menu opened at that window point.
    ZNode2D* Create(const std::wstring& label, const vec2& at = vec2(100.0f, 100.0f))
    {
        ptr<ZContextMenu> menu = Open(at);
        ptr<ZContextMenu> create = Submenu(menu.get(), L"Create");
        // Counted before the click: an unchanged number afterwards means that the entry created no
        // node under the root, which is reported as null.
        const int before = mScene->GetRoot()->GetChildsCount();
        Click(create.get(), label);
        if (mScene->GetRoot()->GetChildsCount() == before)
            return nullptr;
        // Creation appends to the root even while another node is selected, so the newest node is
        // the last child.
        return mScene->GetRoot()->GetChilds().back();
    }
    ZSprite2D* AddSprite(const std::string& name, const vec3& at, ZNode2D* parent = nullptr)
    {
        ZSprite2D* sprite = new ZSprite2D();
        sprite->SetName(name);
        sprite->SetPosition(at);
        (parent ? parent : mScene->GetRoot())->AttachChild(sprite);
        // The generator does not learn a name from SetName, so it is registered here. Without this
        // a copy of "a" could not be expected to become "a_1".
        mScene->GetNameGenerator().AddName(name, false);
        return sprite;
    }

    ZEditorView* mView = nullptr;
    std::vector<std::string> mTools;
};
} // namespace

TEST_F(EditorViewMenu, WithNothingSelectedTheMenuIsMinimalAndFollowsSelectionAndClipboard)
{
    // The temporary menu lives until the end of the full expression, long enough for its labels to
    // be read.
    EXPECT_EQ(MenuLabels(Open().get()), (std::vector<std::wstring>{ L"Selection", L"Create", L"Use Camera" }));
    // Hidden interface: nothing, so the manager drops the menu.
    mScene->HideEditor();
    EXPECT_TRUE(Open()->IsEmpty());
    mScene->ShowEditor();

    ZSprite2D* sprite = AddSprite("a", vec3(0.0f, 0.0f, 0.0f));
    mScene->GetSelection()->Set(sprite);
    // The comparison covers order as well as presence. "Paste" is missing because nothing has been
    // copied yet.
    EXPECT_EQ(MenuLabels(Open().get()),
              (std::vector<std::wstring>{ L"Selection", L"Translate", L"Rotate", L"Scale", L"Anchor", L"Reload scripts",
                                          L"Migrate blending", L"Recreate rigid bodies", L"Duplicate", L"Copy", L"Create",
                                          L"Use Camera", L"Animation", L"To Bezier Mesh", L"Delete" }));
    // A class derived from the plain sprite is not converted.
    ZAnimatedSprite2D* animated = new ZAnimatedSprite2D();
    mScene->GetRoot()->AttachChild(animated);
    mScene->GetSelection()->Add(animated);
    // The selection now holds the plain sprite and the animated one together, and that mixture
    // offers no conversion.
    const std::vector<std::wstring> two = MenuLabels(Open().get());
    EXPECT_EQ(std::count(two.begin(), two.end(), L"To Bezier Mesh"), 0);

    // Copying only the root leaves the clipboard empty: no "Paste".
    mScene->GetSelection()->Set(mScene->GetRoot());
    Click(Open().get(), L"Copy");
    mScene->GetSelection()->Clear();
    // These are the same three entries as at the beginning; a filled clipboard would have added
    // "Paste".
    EXPECT_EQ(MenuLabels(Open().get()).size(), 3u);
}

TEST_F(EditorViewMenu, CopyAndPasteKeepTheGroupsOffsetsAtThePastePoint)
{
    ZSprite2D* a = AddSprite("a", vec3(10.0f, 20.0f, 0.0f));
    ZSprite2D* b = AddSprite("b", vec3(30.0f, 5.0f, 0.0f));
    // The order given here is the order of the clipboard, which the indexes below rely on.
    mScene->GetSelection()->SetNodes({ a, b });
    Click(Open().get(), L"Copy");
    ASSERT_EQ(mScene->mClipboard.size(), 2u);
    // From a to b it is 30 - 10 = 20 across and 5 - 20 = -15 up. Only the difference is checked,
    // so the point the offsets are measured from stays open.
    EXPECT_EQ(mScene->mClipboardOffsets[1] - mScene->mClipboardOffsets[0], vec2(20.0f, -15.0f));

    // Pasted under nothing selected: children of the root at the paste point plus their offsets.
    mScene->GetSelection()->Clear();
    ptr<ZContextMenu> menu = Open(vec2(200.0f, 150.0f));
    // Opening the menu sets the paste position, so it is read after Open and would be stale if
    // read earlier.
    const vec2 at = mScene->mPastePosition;
    Click(menu.get(), L"Paste");
    // Pasting selects the new copies, which is how the test gets hold of them. The list is copied
    // because the selection changes again below.
    const std::vector<ZNode2D*> pasted = mScene->GetSelection()->GetSelection();
    ASSERT_EQ(pasted.size(), 2u);
    EXPECT_EQ(pasted[0]->GetParent(), mScene->GetRoot());
    EXPECT_EQ(pasted[0]->GetName(), "a_1");
    for (int i = 0; i < 2; ++i)
    {
        const vec3 position = pasted[i]->GetPosition();
        EXPECT_NEAR(position.x, at.x + mScene->mClipboardOffsets[i].x, 1e-3f);
        EXPECT_NEAR(position.y, at.y + mScene->mClipboardOffsets[i].y, 1e-3f);
    }

    // Under one selected node: its children, still 20 and -15 apart in the world.
    ZNode2D* target = AddSprite("target", vec3(-40.0f, 7.0f, 0.0f));
    // With a parent scaled by 2, world distances of 20 and -15 are 10 and -7.5 in its local space.
    // Pasting has to convert the offsets, or the copies would lie twice as far apart.
    target->SetScale(vec2(2.0f, 2.0f));
    mScene->GetSelection()->Set(target);
    Click(Open(vec2(50.0f, 60.0f)).get(), L"Paste");
    const std::vector<ZNode2D*> inside = mScene->GetSelection()->GetSelection();
    ASSERT_EQ(inside.size(), 2u);
    EXPECT_EQ(inside[1]->GetParent(), target);
    // Brings the world matrices up to date before LocalToWorld is used, as the target has been
    // scaled and given children.
    mScene->GetRoot()->UpdateMatrix();
    const vec3 w0 = target->LocalToWorld(inside[0]->GetPosition()), w1 = target->LocalToWorld(inside[1]->GetPosition());
    EXPECT_NEAR(w1.x - w0.x, 20.0f, 1e-2f);
    EXPECT_NEAR(w1.y - w0.y, -15.0f, 1e-2f);
    EXPECT_EQ(mScene->mClipboard.size(), 2u) << "the clipboard keeps its contents";
}

TEST_F(EditorViewMenu, DuplicateIsNamedByTheGeneratorAndSelectedInPlace)
{
    // The original is placed under a group rather than the root, so a copy attached to the wrong
    // parent would be noticed.
    ZNode2D* group = new ZNode2D();
    group->SetName("group");
    mScene->GetRoot()->AttachChild(group);
    ZSprite2D* rock = AddSprite("rock", vec3(3.0f, 4.0f, 0.0f), group);
    mScene->GetSelection()->Set(rock);
    Click(Open().get(), L"Duplicate");
    ASSERT_EQ(mScene->GetSelection()->GetCount(), 1);
    ZNode2D* copy = mScene->GetSelection()->GetSelection()[0];
    EXPECT_NE(copy, rock);
    EXPECT_EQ(copy->GetName(), "rock_1");
    EXPECT_EQ(copy->GetParent(), group);
    EXPECT_EQ(group->GetChilds().back(), copy);
    // Original and copy share a parent, so equal local positions also mean the same place in the
    // world.
    EXPECT_EQ(copy->GetPosition(), rock->GetPosition());
    EXPECT_FALSE(rock->IsSelected());
}

TEST_F(EditorViewMenu, DeleteUseCameraToBezierMeshAndMigrateBlending)
{
    // The root: the tree stays, the selection clears, "Selection" becomes active.
    mScene->GetSelection()->Set(mScene->GetRoot());
    // Forgets earlier tool requests, so the list below holds just what deleting causes.
    mTools.clear();
    Click(Open().get(), L"Delete");
    EXPECT_EQ(mScene->GetSelection()->GetCount(), 0);
    EXPECT_EQ(mTools, (std::vector<std::string>{ "Selection" }));
    ASSERT_NE(mScene->GetRoot(), nullptr);

    ZCameraNode* first = new ZCameraNode();
    first->SetName("cam1");
    ZNode2D* holder = new ZNode2D();
    mScene->GetRoot()->AttachChild(holder);
    // This camera is one level deeper than the other, so the list of cameras has to come from the
    // whole tree and not just the root's children.
    holder->AttachChild(first);
    ZCameraNode* second = new ZCameraNode();
    second->SetName("cam2");
    mScene->GetRoot()->AttachChild(second);
    // The second camera is made active so that choosing "cam1" below is a real change.
    mScene->SetActiveCamera(second);
    ptr<ZContextMenu> cameras = Submenu(Open().get(), L"Use Camera");
    const std::vector<std::wstring> labels = MenuLabels(cameras.get());
    ASSERT_EQ(labels.size(), 3u);
    // The editor camera comes first, followed by the tree's cameras in tree order. Node names are
    // UTF-8 and labels are wide strings, hence the conversion.
    EXPECT_EQ(labels[0], UTF8ToWide(mScene->GetEditorCamera()->GetName()));
    EXPECT_EQ(labels[1], L"cam1");
    EXPECT_EQ(labels[2], L"cam2");
    cameras->GetItems()[1]->mOnClick(cameras->GetItems()[1]);
    EXPECT_EQ(mScene->GetActiveCamera(), first);

    // A sprite with three children becomes a mesh at its index with them in order.
    ZSprite2D* sprite = AddSprite("plank", vec3(5.0f, 6.0f, 0.0f));
    for (const char* name : { "c1", "c2", "c3" })
        AddSprite(name, vec3(0.0f, 0.0f, 0.0f), sprite);
    // A sibling behind the sprite shows whether the mesh takes over the sprite's index or is
    // appended at the end.
    AddSprite("after", vec3(0.0f, 0.0f, 0.0f));
    const int index = mScene->GetRoot()->GetIndexOf(sprite);
    mScene->GetSelection()->Set(sprite);
    Click(Open().get(), L"To Bezier Mesh");
    // The sprite has been replaced, so the mesh is looked up by the index saved before the click.
    auto* mesh = dynamic_cast<ZBezierMesh*>(mScene->GetRoot()->GetChilds()[index]);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetName(), "plank");
    EXPECT_EQ(mesh->GetPosition(), vec3(5.0f, 6.0f, 0.0f));
    ASSERT_EQ(mesh->GetChildsCount(), 3);
    EXPECT_EQ(mesh->GetChilds()[2]->GetName(), "c3");
    EXPECT_EQ(mScene->GetRoot()->GetChilds()[index + 1]->GetName(), "after");
    // The selected sprite has left the tree, and the mesh is not selected in its place.
    EXPECT_EQ(mScene->GetSelection()->GetCount(), 0);

    // Migrate blending acts on the root alone.
    mesh->SetBlendModeName("Normal");
    mScene->GetSelection()->Set(mesh);
    Click(Open().get(), L"Migrate blending");
    // With the mesh itself selected the entry does nothing. With the root selected below, it
    // reaches down to the mesh and sets "Auto".
    EXPECT_EQ(mesh->GetBlendModeName(), "Normal");
    mScene->GetSelection()->Set(mScene->GetRoot());
    Click(Open().get(), L"Migrate blending");
    EXPECT_EQ(mesh->GetBlendModeName(), "Auto");
}

TEST_F(EditorViewMenu, CreationEntriesNameAndPlaceTheirNodes)
{
    // The labels are copied out, so neither temporary menu is needed after this statement.
    const std::vector<std::wstring> entries = MenuLabels(Submenu(Open().get(), L"Create").get());
    ASSERT_EQ(entries.size(), 19u);
    EXPECT_EQ(entries.front(), L"Create Node");
    EXPECT_EQ(entries[13], L"Create ParticleSystem");
    EXPECT_EQ(entries.back(), L"Create Tavik");

    ZNode2D* first = Create(L"Create Sprite", vec2(100.0f, 100.0f));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetName(), "newSprite");
    EXPECT_EQ(mScene->GetSelection()->GetSelection(), std::vector<ZNode2D*>{ first });
    ZNode2D* second = Create(L"Create Sprite", vec2(250.0f, 40.0f));
    ASSERT_NE(second, nullptr);
    // The second sprite asks for the same base name and receives the next free one, while the
    // first keeps "newSprite".
    EXPECT_EQ(second->GetName(), "newSprite_1");
    EXPECT_EQ(mScene->GetSelection()->GetSelection(), std::vector<ZNode2D*>{ second });
    EXPECT_EQ(first->GetPosition(), mView->ScreenToWorld(vec2(100.0f, 100.0f)));
    EXPECT_EQ(second->GetPosition(), mView->ScreenToWorld(vec2(250.0f, 40.0f)));
    // Guards the two checks above: they would also pass if ScreenToWorld gave the same point for
    // every input.
    EXPECT_NE(first->GetPosition(), second->GetPosition());

    // "Create TTFText" is named like a plain node.
    EXPECT_EQ(Create(L"Create Node")->GetName(), "newNode");
    EXPECT_EQ(Create(L"Create TTFText")->GetName(), "newNode_1");
    // The canvas keeps its constructor's place.
    const vec3 own = ZUICanvas().GetPosition();
    EXPECT_EQ(Create(L"Create Canvas", vec2(300.0f, 200.0f))->GetPosition(), own);
    // The shape entries only choose their tool.
    mTools.clear();
    EXPECT_EQ(Create(L"Create Ellipse"), nullptr);
    EXPECT_EQ(Create(L"Create Quad"), nullptr);
    EXPECT_EQ(Create(L"Create Shape"), nullptr);
    // The tool's name need not match the label: "Create Shape" asks for "Polygon".
    EXPECT_EQ(mTools, (std::vector<std::string>{ "Ellipse", "Quad", "Polygon" }));

    ZNode2D* creature = Create(L"Create Tavik");
    ASSERT_NE(creature, nullptr);
    EXPECT_EQ(creature->GetName(), "Tavik");
    const std::vector<ZComponent*>& components = creature->GetAllComponents();
    // The size is checked fatally before indexing. The order matters too: ZComponentTavik comes
    // before ZComponentTavikRender.
    ASSERT_EQ(components.size(), 2u);
    EXPECT_NE(dynamic_cast<ZComponentTavik*>(components[0]), nullptr);
    EXPECT_NE(dynamic_cast<ZComponentTavikRender*>(components[1]), nullptr);

    auto* camera = dynamic_cast<ZCameraNode*>(Create(L"Create Camera"));
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->GetName(), "Camera");
    // A new camera takes its size from the view, not from the viewport set in the fixture.
    EXPECT_EQ(camera->GetWidth(), mView->GetSize().x);
    EXPECT_EQ(camera->GetHeight(), mView->GetSize().y);
}

TEST_F(EditorViewMenu, TheParticleSystemEntryAppliesThePreset)
{
    auto* emitter = dynamic_cast<ZEmitter*>(Create(L"Create ParticleSystem"));
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(emitter->GetName(), "newEmitter");
    EXPECT_TRUE(emitter->IsActive());
    EXPECT_EQ(emitter->GetTexture(), "images/sm.png");
    EXPECT_EQ(emitter->GetMaxParticles(), -1);
    EXPECT_EQ(emitter->GetSizes(), (std::vector<float>{ 0.5f, 1.0f }));
    // Fatal, because the next lines read the second and third colour. The second is opaque white
    // and the third has zero alpha.
    ASSERT_EQ(emitter->GetColors().size(), 3u);
    EXPECT_EQ(emitter->GetColors()[1], ZColor(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(emitter->GetColors()[2].a, 0.0f);
    EXPECT_EQ(emitter->GetLifeTime().mMin, 1.0f);
    EXPECT_EQ(emitter->GetLifeTime().mMax, 2.0f);
    EXPECT_EQ(emitter->GetStartAngle().mMin, 175.0f);
    EXPECT_EQ(emitter->GetStartVelocity().mMax, 1.0f);
    EXPECT_EQ(emitter->GetBirthRate(), 25.0f);
    EXPECT_EQ(emitter->GetGravityForce(), vec2(0.0f, -1.0f));
    EXPECT_EQ(emitter->GetBirthAreaName(), "Box");
    EXPECT_EQ(emitter->GetEmitterRadius(), 10.0f);
    EXPECT_EQ(mScene->GetSelection()->GetSelection(), std::vector<ZNode2D*>{ emitter });
}

namespace
{
// Adds a square collider with its lower left corner at (x0, y0) in local space and returns it; the
// parent keeps it alive. The default outline is cleared first, the corners are added in
// counter-clockwise order with y up, and the polygon is rebuilt last because it is derived from
// them.
ZColliderShape* Square(const std::string& name, float x0, float y0, float side, ZNode2D* parent)
{
    ZColliderShape* shape = new ZColliderShape(name);
    parent->AttachChild(shape);
    ZIndexedPolygon* outline = shape->GetIndexedPolygon();
    outline->Clear();
    for (const vec2& corner : { vec2(x0, y0), vec2(x0 + side, y0), vec2(x0 + side, y0 + side), vec2(x0, y0 + side) })
        outline->AddVertex(corner);
    shape->RebuildPolygon();
    return shape;
}
} // namespace

TEST_F(EditorViewMenu, ModifyJoinsThePickedColliderAndAMissChangesNothing)
{
    // The squares span x from 0 to 10 and from 5 to 15, so they overlap by 5 and their union runs
    // from 0 to 15.
    ZColliderShape* a = Square("a", 0.0f, 0.0f, 10.0f, mScene->GetRoot());
    ZColliderShape* b = Square("b", 5.0f, 0.0f, 10.0f, mScene->GetRoot());
    ZNode2D* child = new ZNode2D();
    child->SetName("bolt");
    a->AttachChild(child);
    mScene->GetRoot()->UpdateMatrix();
    ZToolManager* tools = mScene->GetToolManager();
    // Gives the picker a known tool to return to, which the checks after each pick look for.
    tools->SetActiveTool("Selection");
    mScene->GetSelection()->Set(a);
    ptr<ZContextMenu> modify = Submenu(Open().get(), L"Modify");
    EXPECT_EQ(MenuLabels(modify.get()), (std::vector<std::wstring>{ L"Union", L"Subtraction", L"Intersection", L"XOR" }));

    // An empty pick: nothing changes and the tool before the menu is back.
    Click(modify.get(), L"Union");
    // Clicking the entry merely activates the picker. The operation itself waits for the pick,
    // which the test delivers through InvokePickCallback.
    ASSERT_EQ(tools->GetActiveToolName(), "NodePicker");
    tools->GetActiveTool()->InvokePickCallback(Any());
    EXPECT_EQ(tools->GetActiveToolName(), "Selection");
    EXPECT_EQ(a->GetParent(), mScene->GetRoot());
    EXPECT_EQ(mScene->GetSelection()->GetSelection(), std::vector<ZNode2D*>{ a });

    // Picking the other square: one collider named like the old one covers both, keeping the child.
    ptr<ZColliderShape> old(a);
    Click(modify.get(), L"Union");
    // The pick is passed as a ZNode2D* whatever the node's class is, so the callback has to find
    // out for itself whether it got a collider.
    tools->GetActiveTool()->InvokePickCallback(Any(static_cast<ZNode2D*>(b)));
    EXPECT_EQ(tools->GetActiveToolName(), "Selection");
    EXPECT_EQ(old->GetParent(), nullptr);
    ASSERT_EQ(mScene->GetSelection()->GetCount(), 1);
    auto* joined = dynamic_cast<ZColliderShape*>(mScene->GetSelection()->GetSelection()[0]);
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(joined->GetName(), "a");
    // The child moves to the new collider instead of leaving with the old one.
    EXPECT_EQ(child->GetParent(), joined);
    mScene->GetRoot()->UpdateMatrix();
    // The limits start far outside the shape, so the first vertex replaces both.
    float minX = 1e9f, maxX = -1e9f;
    for (const vec2& p : joined->GetWorldPolygon())
    {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
    }
    EXPECT_NEAR(minX, 0.0f, 0.05f);
    EXPECT_NEAR(maxX, 15.0f, 0.05f);

    // A picked node that is no collider is a bad cast and changes nothing.
    ZSprite2D* sprite = AddSprite("picture", vec3(0, 0, 0));
    // A new menu is opened because the earlier one was filled for the old collider, while the
    // joined one is selected now.
    ptr<ZContextMenu> modifyAgain = Submenu(Open().get(), L"Modify");
    // The menus' icons load on the loader thread, which prints as it goes: done before the capture.
    ZResourceManager::Instance().WaitUntilIdle();
    ztest::CaptureStdout capture;
    Click(modifyAgain.get(), L"Union");
    tools->GetActiveTool()->InvokePickCallback(Any(static_cast<ZNode2D*>(sprite)));
    // The whole output is compared, so anything else printed during the capture would fail the
    // test.
    EXPECT_EQ(capture.Finish(), "Bad cast!\n");
    EXPECT_EQ(tools->GetActiveToolName(), "Selection");
    EXPECT_EQ(mScene->GetSelection()->GetSelection(), std::vector<ZNode2D*>{ joined });

    // The selected collider itself is a pick like any other: intersected with itself it is replaced
    // by a collider of the same outline.
    ptr<ZColliderShape> previous(joined);
    // Both menus are gone when this statement ends, so the pick below works without them.
    Click(Submenu(Open().get(), L"Modify").get(), L"Intersection");
    tools->GetActiveTool()->InvokePickCallback(Any(static_cast<ZNode2D*>(joined)));
    EXPECT_EQ(previous->GetParent(), nullptr);
    ASSERT_EQ(mScene->GetSelection()->GetCount(), 1);
    auto* same = dynamic_cast<ZColliderShape*>(mScene->GetSelection()->GetSelection()[0]);
    ASSERT_NE(same, nullptr);
    EXPECT_NE(same, previous.get());
    EXPECT_EQ(same->GetName(), "a");
    EXPECT_EQ(child->GetParent(), same);
}

namespace
{
// The node's rectangle in the world: the corners (0, 0), (w, 0), (w, -h), (0, -h) of its local space.
std::vector<vec3> WorldCorners(ZNode2D* node)
{
    // The size in points has percentages already resolved, so the same function serves children of
    // either kind. The corners come in a fixed order, which lets two results be compared index by
    // index.
    const vec2 size = node->GetSizeInPoints();
    std::vector<vec3> corners;
    for (const vec2& c : { vec2(0, 0), vec2(size.x, 0), vec2(size.x, -size.y), vec2(0, -size.y) })
        corners.push_back(node->LocalToWorld(vec3(c.x, c.y, 0.0f)));
    return corners;
}
} // namespace

TEST_F(EditorViewMenu, ModifyKeepsTheChildrenOfATurnedAndScaledColliderWholeInTheWorld)
{
    // A square turned by 90 degrees and scaled twice, joined with one beside it that makes the new
    // collider larger: every kind of child keeps its rectangle where it was in the world.
    ZColliderShape* a = Square("a", 0.0f, 0.0f, 4.0f, mScene->GetRoot());
    a->SetPosition(vec3(3.0f, 2.0f, 0.0f));
    a->SetRotation(90.0f);
    a->SetScale(vec2(2.0f, 2.0f));
    // The turn and the scale have to reach the matrices before the world polygon is read.
    mScene->GetRoot()->UpdateMatrix();
    // The edges are measured from the world polygon rather than calculated, so the test does not
    // depend on the point the square turns about.
    float right = -1e9f, bottom = 1e9f;
    for (const vec2& p : a->GetWorldPolygon())
    {
        right = std::max(right, p.x);
        bottom = std::min(bottom, p.y);
    }
    // The old square is 4 * 2 = 8 wide in the world. The new one starts 1 inside its right edge
    // and is 10 wide, so the union is 8 + 10 - 1 = 17 wide.
    ZColliderShape* b = Square("b", right - 1.0f, bottom, 10.0f, mScene->GetRoot());

    // One child's placement: the flags say whether position and size are percentages or points,
    // and the name also labels failures.
    struct Case
    {
        const char* name;
        vec3 position;
        bool positionPercent;
        vec2 size;
        bool sizePercent;
        float rotation;
        vec2 scale;
    };
    // One child uses points throughout, one has a percentage position and one a percentage size. A
    // percentage refers to the parent, so the last two would shift or grow with the larger
    // collider unless their numbers were adjusted.
    const Case cases[] = {
        { "points", vec3(1.0f, -1.0f, 0.0f), false, vec2(1.0f, 0.5f), false, 30.0f, vec2(1.5f, 1.0f) },
        { "percent position", vec3(0.8f, -0.5f, 0.0f), true, vec2(1.0f, 0.5f), false, 0.0f, vec2(1.0f, 1.0f) },
        { "percent size", vec3(0.5f, -0.5f, 0.0f), false, vec2(0.25f, 0.5f), true, -45.0f, vec2(1.0f, 1.0f) },
    };
    std::vector<ZNode2D*> children;
    std::vector<std::vector<vec3>> before;
    for (const Case& c : cases)
    {
        ZNode2D* child = new ZNode2D();
        child->SetName(c.name);
        a->AttachChild(child);
        child->SetIsPositionPercent(c.positionPercent);
        child->SetIsSizePercent(c.sizePercent);
        child->SetPosition(c.position);
        child->SetSize(c.size);
        child->SetRotation(c.rotation);
        child->SetScale(c.scale);
        children.push_back(child);
        // Measured after the last setter and while the child is still under the old collider, so
        // this is the rectangle that has to be preserved.
        before.push_back(WorldCorners(child));
    }

    ZToolManager* tools = mScene->GetToolManager();
    tools->SetActiveTool("Selection");
    mScene->GetSelection()->Set(a);
    // Keeps the old collider alive for the check after the union that it has lost its parent.
    ptr<ZColliderShape> old(a);
    Click(Submenu(Open().get(), L"Modify").get(), L"Union");
    tools->GetActiveTool()->InvokePickCallback(Any(static_cast<ZNode2D*>(b)));
    ASSERT_EQ(old->GetParent(), nullptr);
    // at() throws on an empty selection, where plain indexing would be undefined.
    auto* joined = dynamic_cast<ZColliderShape*>(mScene->GetSelection()->GetSelection().at(0));
    ASSERT_NE(joined, nullptr);
    // The old square covers 8 units in the world, so a width above 8.5 proves growth. Without
    // growth the percentage children would test nothing special.
    ASSERT_GT(joined->GetSizeInPoints().x, 8.5f) << "the new collider is larger than the old";
    for (size_t i = 0; i < children.size(); ++i)
    {
        ASSERT_EQ(children[i]->GetParent(), joined) << cases[i].name;
        const std::vector<vec3> after = WorldCorners(children[i]);
        for (size_t k = 0; k < after.size(); ++k)
        {
            // The two lists are matched by child and corner, so a child that kept its area but was
            // turned or mirrored would fail as well.
            EXPECT_NEAR(after[k].x, before[i][k].x, 1e-3f) << cases[i].name << " corner " << k;
            EXPECT_NEAR(after[k].y, before[i][k].y, 1e-3f) << cases[i].name << " corner " << k;
        }
        // The children must stay percentages or points as they were; converting them all to points
        // would keep the rectangles but fail here.
        EXPECT_EQ(children[i]->IsPositionPercent(), cases[i].positionPercent) << cases[i].name;
        EXPECT_EQ(children[i]->IsSizePercent(), cases[i].sizePercent) << cases[i].name;
    }
}

TEST_F(EditorViewMenu, WithTheDesignResolutionTheMenusPointIsStillUnderThePointer)
{
    UseFullHDDesignResolution();
    const vec2 size = mView->GetSize();
    // With a design resolution the view's own units differ from window points, so its centre is
    // converted before it serves as a pointer position.
    const vec3 centre = mView->LocalToWorld(vec3(size.x / 2.0f, size.y / 2.0f, 0.0f));
    ZNode2D* node = Create(L"Create Node", vec2(centre.x, centre.y));
    ASSERT_NE(node, nullptr);
    // The view's centre lies straight below the camera.
    EXPECT_NEAR(node->GetPosition().x, 0.0f, 0.5f);
    // The editor camera stands at x = 0 and y = 0, so the point below it is the origin, within
    // half a unit.
    EXPECT_NEAR(node->GetPosition().y, 0.0f, 0.5f);
    // Elsewhere too the node lands where the tools see the pointer.
    const vec2 corner(centre.x + size.x / 4.0f, centre.y + size.y / 4.0f);
    // A quarter of the view's size from the centre, a wrong scale would show; at the centre itself
    // it could go unnoticed.
    ZNode2D* other = Create(L"Create Node", corner);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->GetPosition(), mView->ScreenToWorld(corner));
}

TEST_F(EditorViewMenu, TheCameraAndTheCreatureAreNamedAfterTheyAreAttached)
{
    // Siblings that already hold the generated names, unknown to the generator: the renaming is
    // refused and the new nodes keep the names their constructors gave them.
    for (const char* name : { "Camera", "Tavik" })
    {
        // The name is set directly and not given to the generator, which therefore still offers it
        // as free.
        ZNode2D* sibling = new ZNode2D();
        sibling->SetName(name);
        mScene->GetRoot()->AttachChild(sibling);
    }
    ZNode2D* camera = Create(L"Create Camera");
    ASSERT_NE(camera, nullptr);
    // The expected name is taken from a fresh camera, since what matters is that the constructor's
    // name was left alone.
    EXPECT_EQ(camera->GetName(), ZCameraNode().GetName());
    ZNode2D* creature = Create(L"Create Tavik");
    ASSERT_NE(creature, nullptr);
    EXPECT_EQ(creature->GetName(), ZNode2D().GetName());
    // The refused name does not stop the rest of the creation: both components are added and the
    // node is selected.
    EXPECT_EQ(creature->GetAllComponents().size(), 2u);
    EXPECT_EQ(mScene->GetSelection()->GetSelection(), std::vector<ZNode2D*>{ creature });
}
