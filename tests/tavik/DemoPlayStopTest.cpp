// Play, then stop, in the editor on the demo level: the level is the one that was authored. What
// play made goes with the tag the editor removes at stop, what the scripts hid, moved or changed
// they put back, and bodies, joints and animators return to their start. The exceptions: the rope,
// whose curve keeps the shape the simulated rope had when play stopped, and the processed form of
// the colliders' polygons, made once from their outlines.
#include "DemoShellTest.h"

#include "core/ObjectJson.h"
#include "editor/ZGameEditorScene.h"
#include "platform/ZKey.h"
#include "resources/ZResource.h"
#include "resources/ZResourceManager.h"

#include <gtest/gtest.h>

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <algorithm>
#include <list>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// What keeps its played state when play stops: the curve points of the rope.
constexpr const char* kRope = "rope";
constexpr const char* kRopePoints = "mPoints";
// What play makes once and keeps: a polygon's processed form (its points and convex parts), made
// from the unchanged outline when a collider is first used.
constexpr const char* kProcessedPolygon[] = { "mProcessed", "mProcessedIndexes", "mConvexes", "mPointConvexes" };

class DemoPlayStopTest : public DemoShellTest
{
protected:
    void TearDown() override
    {
        ZGameEditorScene::SetOpenInEditor(false);
        DemoShellTest::TearDown();
    }

    // Every load the level asked for handed back to the main thread, those that a finished load asks
    // for included, so that each sprite has taken its texture's size.
    static void FinishLoads()
    {
        ZResourceManager& manager = ZResourceManager::Instance();
        const auto inFlight = [&manager] {
            const std::list<ZResource*>& resources = manager.GetResources();
            return std::any_of(resources.begin(), resources.end(), [](ZResource* r) { return r->IsLoadInFlight(); });
        };
        for (int round = 0; round < 16 && inFlight(); ++round)
        {
            manager.WaitUntilIdle();
            manager.Update();
        }
        ASSERT_FALSE(inFlight()) << "loads still in flight";
    }

    static ZGameEditorScene* Editor()
    {
        return dynamic_cast<ZGameEditorScene*>(ZSceneManager::Instance()->GetCurrentScene());
    }

    static void DropPlayedState(rapidjson::Value& value)
    {
        if (value.IsArray())
        {
            for (auto& element : value.GetArray())
                DropPlayedState(element);
            return;
        }
        if (!value.IsObject())
            return;
        if (value.HasMember("Name") && value["Name"] == kRope)
            value.RemoveMember(kRopePoints);
        for (const char* member : kProcessedPolygon)
            value.RemoveMember(member);
        for (auto& member : value.GetObject())
            DropPlayedState(member.value);
    }

    // The lines that differ, each with the member path above it, for a failure that reads well.
    static std::string Difference(const std::string& authored, const std::string& stopped)
    {
        std::istringstream a(authored), b(stopped);
        std::string lineA, lineB, context, out;
        while (std::getline(a, lineA) && std::getline(b, lineB))
        {
            if (lineA != lineB)
                out += context + "\n  authored: " + lineA + "\n  stopped:  " + lineB + "\n";
            if (lineA.find('{') != std::string::npos || lineA.find("\"Name\"") != std::string::npos)
                context = lineA;
        }
        return out;
    }

    // The document of each child of the level's root, by name, without the played state.
    static std::vector<std::pair<std::string, std::string>> Level()
    {
        std::vector<std::pair<std::string, std::string>> children;
        ZNode2D* root = Editor() ? Editor()->GetRoot() : nullptr;
        if (!root)
            return children;
        for (ZNode2D* child : root->GetChilds())
        {
            rapidjson::Document document;
            document.Parse(SerializeToJson(MakeObjectValue(child)).c_str());
            DropPlayedState(document);
            rapidjson::StringBuffer text;
            rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(text);
            document.Accept(writer);
            children.emplace_back(child->GetName(), text.GetString());
        }
        return children;
    }
};
} // namespace

TEST_F(DemoPlayStopTest, PlayThenStopLeavesTheAuthoredLevel)
{
    SetFrameStep(1.0 / 60.0);
    ZGameEditorScene::SetOpenInEditor(true);
    StartDemo();
    ASSERT_TRUE(mShell->HasContext());
    Frames(3);
    FinishLoads();
    ASSERT_NE(Editor(), nullptr);
    ASSERT_FALSE(Editor()->IsSceneStarted());
    const auto authored = Level();
    ASSERT_GT(authored.size(), 20u);

    // Play long enough for everything to move: the star travels and turns, the coin's animation
    // runs, the crates settle, the creature rolls over the spikes with the grab wave on, the HUD is
    // built and a star is collected.
    Editor()->StartScene();
    Key(ZKeyboardEventType::KeyDown, KEY_RIGHT);
    Frames(90);
    Key(ZKeyboardEventType::KeyDown, KEY_CONTROL);
    Frames(60);
    Key(ZKeyboardEventType::KeyUp, KEY_RIGHT);
    Key(ZKeyboardEventType::KeyUp, KEY_CONTROL);
    ASSERT_NE(Hud(), "no HUD");
    Editor()->StopScene();
    Frames(2);

    const auto stopped = Level();
    std::vector<std::string> names;
    for (const auto& [name, text] : stopped)
        names.push_back(name);
    std::vector<std::string> authoredNames;
    for (const auto& [name, text] : authored)
        authoredNames.push_back(name);
    ASSERT_EQ(names, authoredNames);
    for (size_t i = 0; i < authored.size(); ++i)
        EXPECT_TRUE(stopped[i].second == authored[i].second)
            << "node " << authored[i].first << ":\n" << Difference(authored[i].second, stopped[i].second);
}
