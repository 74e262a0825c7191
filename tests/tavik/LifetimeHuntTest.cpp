// The demo level in the real editor, taken apart piece by piece while it runs: every node deleted
// during play (through the scene tree's Delete, and by a script's scheduled call in the middle of a
// frame), every component of every node removed through its section's "Remove"; frames run after each
// change, and play stops and starts again. Then, with play stopped, every node deleted with each tool
// active, and a press and a drag in the view after each deletion. Whatever still remembers a freed
// object is reported by the test build's sanitizers; each case also ends with an editor that plays.
#include "DemoEditorShell.h"
#include "MenuLabels.h"

#include "application/ZApplication.h"
#include "core/ZMetaData.h"
#include "core/ZWeak.h"
#include "editor/ZEditorView.h"
#include "editor/ZGameEditorScene.h"
#include "editor/ZSelection.h"
#include "editor/panels/ZTreeViewItemNode2D.h"
#include "editor/tools/ZToolManager.h"
#include "platform/ZMouseEvent.h"
#include "resources/ZResourceManager.h"
#include "scene/ZCameraNode.h"
#include "scene/ZSceneManager.h"
#include "script/ZLua.h"
#include "script/ZLuaBind.h"
#include "support/CaptureOutput.h"
#include "support/HeadlessShellFixture.h"
#include "widgets/ZButton.h"
#include "widgets/ZContextMenu.h"
#include "widgets/ZContextMenuItem.h"
#include "widgets/ZDropDownTab.h"
#include "widgets/ZTreeView.h"
#include "widgets/ZUIManager.h"
#include "widgets/ZVerticalWidgetList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{
enum class Way
{
    TreeDelete,
    ScriptDelete,
    ComponentRemove,
};

// Play cases are split in shards so that they run side by side and each stays short.
constexpr int kShards = 4;

class LifetimeHunt : public ztest::DemoEditorShellTest
{
protected:
    void SetUp() override
    {
        ztest::DemoEditorShellTest::SetUp();
        StartEditor();
    }

    // Every node under the scene's root, which nothing deletes, in pre-order or with children first.
    std::vector<ZNode2D*> Nodes(bool childrenFirst = false) const
    {
        std::vector<ZNode2D*> nodes;
        std::function<void(ZNode2D*)> walk = [&](ZNode2D* node) {
            for (ZNode2D* child : node->GetChilds())
            {
                if (!childrenFirst)
                    nodes.push_back(child);
                walk(child);
                if (childrenFirst)
                    nodes.push_back(child);
            }
        };
        walk(mEditor->GetRoot());
        return nodes;
    }

    static std::string Describe(ZNode2D* node) { return node->GetPath() + " (" + node->GetMetaData()->GetTypeName() + ")"; }

    static void Choose(ZContextMenu* menu, const std::wstring& label)
    {
        const std::vector<std::wstring> labels = ztest::MenuLabels(menu);
        auto found = std::find(labels.begin(), labels.end(), label);
        ASSERT_NE(found, labels.end());
        ZContextMenuItem* entry = menu->GetItems().at(static_cast<size_t>(found - labels.begin()));
        entry->mOnClick(entry);
    }

    // The scene tree's row menu on the selected node, and its "Delete".
    void DeleteThroughTree(ZNode2D* node)
    {
        mEditor->GetSelection()->Set(node);
        mEditor->RefreshTreeView();
        ZTreeViewItemNode2D* row = nullptr;
        mEditor->GetSceneTree()->ForEachItem([&](ZTreeViewItem* item) {
            auto* nodeRow = dynamic_cast<ZTreeViewItemNode2D*>(item);
            if (nodeRow && nodeRow->GetNode() == node)
                row = nodeRow;
        });
        ASSERT_NE(row, nullptr) << Describe(node);
        ptr<ZContextMenu> menu(new ZContextMenu());
        row->OnContextMenu(menu.get());
        Choose(menu.get(), L"Delete");
    }

    // A script deletes the node from a call it scheduled, which runs in the middle of the next frame.
    void DeleteThroughScript(ZNode2D* node)
    {
        lua_State* L = ZLua::Instance().GetState()->GetLuaState();
        ZLuaSetGlobal(L, "huntVictim", node);
        ZLua::Instance().RunString(
            "ZUtils_ScheduleOnce(function() ZUtils_UnsafeDetachNode(huntVictim) huntVictim = nil end, 0)", nullptr);
    }

    // The node's section in the right panel: its menu button, then "Remove" on the component.
    void RemoveThroughPanel(ZNode2D* node, size_t index)
    {
        mEditor->GetSelection()->Set(node);
        mEditor->UpdateRightPanel();
        const std::vector<ZNode2D*>& sections = mEditor->GetRightPanelList()->GetChilds();
        const size_t count = node->GetAllComponents().size();
        ASSERT_LE(count, sections.size());
        auto* tab = dynamic_cast<ZDropDownTab*>(sections[sections.size() - count + index]);
        ASSERT_NE(tab, nullptr);
        ZButton* button = tab->GetMenuButton();
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->mOnClick);
        button->mOnClick(button);
        const std::vector<ptr<ZWidget>>& widgets = ZUIManager::Instance()->GetWidgets();
        ASSERT_FALSE(widgets.empty());
        ptr<ZContextMenu> menu(dynamic_cast<ZContextMenu*>(widgets.back().get()));
        ASSERT_NE(menu, nullptr);
        Choose(menu.get(), L"Remove");
        ZUIManager::Instance()->RemoveWidget(menu.get());
    }

    // A press at the world point, a drag of a few steps and the release, as the window sends them.
    void PressAndDrag(const vec3& world)
    {
        ZEditorView* view = mEditor->GetEditorView();
        ZCameraNode* camera = mEditor->GetEditorCamera();
        const vec3 topLeft = view->LocalToWorld(vec3(0.0f, 0.0f, 0.0f));
        const vec2 size = view->GetSize();
        bool ok = false;
        const vec3 s = camera->Project(world, ok);
        vec2 at(topLeft.x + s.x, topLeft.y + size.y - s.y);
        at.x = std::clamp(at.x, topLeft.x + 4.0f, topLeft.x + size.x - 40.0f);
        at.y = std::clamp(at.y, topLeft.y + 4.0f, topLeft.y + size.y - 40.0f);
        auto send = [](ZMouseEventType type, ZMouseButton button, const vec2& p) {
            ZMouseEvent event(type, button, p);
            gApplication->DispatchMouseEvent(&event);
        };
        send(ZMouseEventType::MouseMove, ZMouseButton::None, at);
        send(ZMouseEventType::MouseDown, ZMouseButton::Left, at);
        for (int step = 1; step <= 3; ++step)
            send(ZMouseEventType::MouseMove, ZMouseButton::None, at + vec2(10.0f, 6.0f) * static_cast<float>(step));
        send(ZMouseEventType::MouseUp, ZMouseButton::Left, at + vec2(30.0f, 18.0f));
    }

    // After a change during play: frames, a stop, a start again and a frame of the new run.
    void PlayOn()
    {
        Frames(2);
        mEditor->StopScene();
        mEditor->StartScene();
        Frames(1);
        mEditor->StopScene();
        EXPECT_FALSE(mEditor->IsSceneStarted());
    }

};

class PlayHunt : public LifetimeHunt, public ::testing::WithParamInterface<std::tuple<Way, int>>
{
};

class ToolHunt : public LifetimeHunt, public ::testing::WithParamInterface<std::string>
{
};
} // namespace

TEST_P(PlayHunt, EveryNodeOrComponentTakenAwayDuringPlayLeavesAnEditorThatPlaysOn)
{
    ASSERT_NE(mEditor, nullptr) << mPrinted;
    const auto [way, shard] = GetParam();
    ztest::CaptureStdout quiet;
    // The cases as the level stands one frame into play, HUD included: a node's index, and for
    // components the component's index on it.
    mEditor->StartScene();
    Frames(1);
    std::vector<std::pair<size_t, size_t>> cases;
    const std::vector<ZNode2D*> nodes = Nodes();
    for (size_t n = 0; n < nodes.size(); ++n)
    {
        if (way != Way::ComponentRemove)
            cases.emplace_back(n, 0);
        else
            for (size_t c = 0; c < nodes[n]->GetAllComponents().size(); ++c)
                cases.emplace_back(n, c);
    }
    ASSERT_GT(cases.size(), 10u);
    size_t ran = 0;
    for (size_t i = static_cast<size_t>(shard); i < cases.size(); i += kShards)
    {
        const auto [n, c] = cases[i];
        ReloadDemo();
        mEditor->StartScene();
        Frames(1);
        const std::vector<ZNode2D*> now = Nodes();
        ASSERT_LT(n, now.size()) << "the level plays the same way each time";
        ZNode2D* node = now[n];
        SCOPED_TRACE(Describe(node));
        ZWeak<ZNode2D> watched(node);
        if (way == Way::TreeDelete)
            DeleteThroughTree(node);
        else if (way == Way::ScriptDelete)
            DeleteThroughScript(node);
        else
        {
            const size_t before = node->GetAllComponents().size();
            ASSERT_LT(c, before);
            RemoveThroughPanel(node, c);
            EXPECT_EQ(node->GetAllComponents().size(), before - 1) << "the component went";
        }
        PlayOn();
        if (way != Way::ComponentRemove)
        {
            EXPECT_TRUE(!watched.Get() || !watched.Get()->GetParent()) << "the node left the tree";
        }
        ++ran;
    }
    EXPECT_GT(ran, 0u);
    mPrinted += quiet.Finish();
}

INSTANTIATE_TEST_SUITE_P(Demo, PlayHunt,
                         ::testing::Combine(::testing::Values(Way::TreeDelete, Way::ScriptDelete, Way::ComponentRemove),
                                            ::testing::Range(0, kShards)),
                         [](const ::testing::TestParamInfo<std::tuple<Way, int>>& info) {
                             const Way way = std::get<0>(info.param);
                             const char* name = way == Way::TreeDelete     ? "TreeDelete"
                                                : way == Way::ScriptDelete ? "ScriptDelete"
                                                                           : "ComponentRemove";
                             return std::string(name) + std::to_string(std::get<1>(info.param));
                         });

TEST_P(ToolHunt, EveryNodeDeletedUnderTheActiveToolLeavesAToolThatTakesPressesAndDrags)
{
    ASSERT_NE(mEditor, nullptr) << mPrinted;
    ztest::CaptureStdout quiet;
    ReloadDemo();
    ASSERT_TRUE(mEditor->GetToolManager()->SetActiveTool(GetParam()));
    // Children before their parents, so that each node goes on its own; a tool may replace nodes
    // meanwhile (a cut, a new shape), and those that went are passed over.
    std::vector<ZWeak<ZNode2D>> nodes;
    for (ZNode2D* node : Nodes(true))
        nodes.emplace_back(node);
    ASSERT_GT(nodes.size(), 10u);
    for (const ZWeak<ZNode2D>& weak : nodes)
    {
        ZNode2D* node = weak.Get();
        if (!node || !node->GetParent())
            continue;
        SCOPED_TRACE(Describe(node));
        const vec3 where = node->GetWorldPosition();
        mEditor->GetSelection()->Set(node);
        // A frame draws the tool's overlay, where tools find what they act on.
        Frames(1);
        DeleteThroughTree(node);
        EXPECT_FALSE(weak.Get() && weak.Get()->GetParent()) << "the node left the tree";
        PressAndDrag(where);
        Frames(1);
    }
    mEditor->StartScene();
    Frames(1);
    mEditor->StopScene();
    mPrinted += quiet.Finish();
}


const std::vector<std::string> kTools = { "Selection", "Translation", "Rotation", "Scale", "Anchor",
                                          "Polygon", "Quad", "Ellipse", "EditBezierMesh", "EditDynamicBezierMesh",
                                          "EditCloth", "BezierCurve", "PolygonCutter", "NodePicker" };

INSTANTIATE_TEST_SUITE_P(Demo, ToolHunt, ::testing::ValuesIn(kTools),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// A tool added to the editor joins the hunt.
TEST_F(LifetimeHunt, TheHuntCoversEveryToolOfTheEditor)
{
    ASSERT_NE(mEditor, nullptr) << mPrinted;
    std::vector<std::string> registered;
    for (const auto& [name, tool] : mEditor->GetToolManager()->GetTools())
        registered.push_back(name);
    std::vector<std::string> hunted = kTools;
    std::sort(hunted.begin(), hunted.end());
    EXPECT_EQ(registered, hunted);
}
