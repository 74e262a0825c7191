// Prefab nodes: the file is the single source of what they hold. A new path swaps the prefab root,
// reading a scene reloads the file over what the scene stored, "RefreshTreeView" follows every change
// of the tree, and a prefab that includes itself is refused.
#include "core/NotificationManager.h"
#include "core/ObjectJson.h"
#include "core/ZTypeManager.h"
#include "scene/ZPrefabNode.h"
#include "support/CaptureOutput.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace
{
class PrefabNodeTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ZTypeManager::Instance().ReflectAllTypes(); }

    void SetUp() override
    {
        NotificationManager::Instance().Subscribe("RefreshTreeView", this, [this](Any) { ++mRefreshes; });
        mRoots.content.Put("prefabs/box.json", Tree("box", "lid"));
        mRoots.content.Put("prefabs/ball.json", Tree("ball", "shine"));
    }

    void TearDown() override { NotificationManager::Instance().Unsubscribe("RefreshTreeView", this); }

    // A plain node named `name` with one child named `child`.
    static std::string Tree(const std::string& name, const std::string& child)
    {
        return R"({"Type": "ZNode2D", "Name": ")" + name + R"(", "mChilds": {"Type": "vector<ZNode2D*>", "Elements": [
                  {"Type": "ZNode2D", "Name": ")" + child + R"("}]}})";
    }

    static std::string PrefabNode(const std::string& path)
    {
        return R"({"Type": "ZPrefabNode", "Name": "holder", "FileName": ")" + path + R"("})";
    }

    ztest::MountedRoots mRoots;
    int mRefreshes = 0;
};
} // namespace

TEST_F(PrefabNodeTest, FileNameSwapsThePrefabRoot)
{
    ptr<ZPrefabNode> prefab(new ZPrefabNode());
    prefab->SetFileName("prefabs/box.json");
    ASSERT_NE(prefab->GetPrefabRoot(), nullptr);
    EXPECT_EQ(prefab->GetPrefabRoot()->GetName(), "prefabs/box.json") << "named after the path";
    EXPECT_EQ(prefab->GetPrefabRoot()->GetChildNode(0)->GetName(), "lid");
    EXPECT_EQ(mRefreshes, 1);

    // The same path again: nothing happens.
    prefab->SetFileName("prefabs/box.json");
    EXPECT_EQ(mRefreshes, 1);

    // A child added by hand stays through a change of path; the new root comes last.
    ptr<ZNode2D> extra(new ZNode2D());
    prefab->AttachChild(extra.get());
    ptr<ZNode2D> oldRoot(prefab->GetPrefabRoot());
    prefab->SetFileName("prefabs/ball.json");
    EXPECT_EQ(mRefreshes, 2);
    EXPECT_EQ(oldRoot->GetParent(), nullptr);
    EXPECT_EQ(oldRoot->GetReferencesCount(), 1) << "released by the prefab node";
    ASSERT_EQ(prefab->GetChildsCount(), 2);
    EXPECT_EQ(prefab->GetChildNode(0), extra.get());
    EXPECT_EQ(prefab->GetChildNode(1), prefab->GetPrefabRoot());
    EXPECT_EQ(prefab->GetPrefabRoot()->GetName(), "prefabs/ball.json");
}

TEST_F(PrefabNodeTest, MissingFileEmptiesTheNodeAndNotifiesOnlyWhenSomethingWasDropped)
{
    ptr<ZPrefabNode> prefab(new ZPrefabNode());
    {
        ztest::CaptureStdout out;
        prefab->SetFileName("prefabs/none.json");
        EXPECT_NE(out.Finish().find("File not found: 'prefabs/none.json'"), std::string::npos);
    }
    EXPECT_EQ(mRefreshes, 0);
    EXPECT_EQ(prefab->GetChildsCount(), 0);

    prefab->SetFileName("prefabs/box.json");
    EXPECT_EQ(mRefreshes, 1);
    prefab->SetFileName("prefabs/gone.json");
    EXPECT_EQ(mRefreshes, 2);
    EXPECT_EQ(prefab->GetPrefabRoot(), nullptr);
    EXPECT_EQ(prefab->GetChildsCount(), 0);

    // Broken JSON and a file that holds no node leave it empty the same way; text that is not JSON
    // reads as nothing without a line, a value that is no node is logged.
    mRoots.content.Put("prefabs/broken.json", "{\"Type\": \"ZNode2D\", ");
    mRoots.content.Put("prefabs/vector.json", R"({"Type": "vec2", "x": 1, "y": 2})");
    for (const auto& [path, logged] : { std::pair{ "prefabs/broken.json", false }, std::pair{ "prefabs/vector.json", true } })
    {
        ztest::CaptureStdout out;
        prefab->SetFileName(path);
        EXPECT_EQ(out.Finish() != "", logged) << path;
        EXPECT_EQ(prefab->GetChildsCount(), 0) << path;
    }
    EXPECT_EQ(mRefreshes, 2);
}

TEST_F(PrefabNodeTest, ReadingASceneReloadsTheFileOverTheStoredCopy)
{
    ptr<ZPrefabNode> prefab(new ZPrefabNode());
    prefab->SetFileName("prefabs/box.json");
    // Edit the loaded copy and add a hand-made child, then save the holder as a scene would.
    prefab->GetPrefabRoot()->GetChildNode(0)->SetName("edited");
    ptr<ZNode2D> extra(new ZNode2D());
    extra->SetName("extra");
    prefab->AttachChild(extra.get());
    const std::string scene = SerializeToJson(Any(prefab.get()));

    mRefreshes = 0;
    Any read = DeserializeFromJson(scene);
    auto* back = AnyCast<ZPrefabNode*>(read);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->GetChildsCount(), 1) << "only the file's root";
    EXPECT_EQ(back->GetChildNode(0), back->GetPrefabRoot());
    EXPECT_EQ(back->GetPrefabRoot()->GetParent(), back);
    EXPECT_EQ(back->GetPrefabRoot()->GetChildNode(0)->GetName(), "lid") << "unedited";
    EXPECT_EQ(mRefreshes, 2) << "once for the path, once after reading";
}

TEST_F(PrefabNodeTest, PrefabThatIncludesItselfIsRefused)
{
    // Directly, and through another prefab.
    mRoots.content.Put("prefabs/self.json", PrefabNode("prefabs/self.json"));
    mRoots.content.Put("prefabs/a.json", PrefabNode("prefabs/b.json"));
    mRoots.content.Put("prefabs/b.json", PrefabNode("prefabs/a.json"));
    for (const char* path : { "prefabs/self.json", "prefabs/a.json", "prefabs/b.json" })
    {
        ptr<ZPrefabNode> prefab(new ZPrefabNode());
        ztest::CaptureStdout out;
        prefab->SetFileName(path);
        const std::string log = out.Finish();
        EXPECT_NE(log.find("[ERR] Prefab '"), std::string::npos) << path << log;
        EXPECT_NE(log.find("includes itself"), std::string::npos) << path;
        EXPECT_EQ(prefab->GetPrefabRoot(), nullptr) << path;
        EXPECT_EQ(prefab->GetChildsCount(), 0) << path;
    }

    // A prefab that holds a self-including one still loads; only the cycle stays empty.
    mRoots.content.Put("prefabs/outer.json", PrefabNode("prefabs/self.json"));
    ptr<ZPrefabNode> outer(new ZPrefabNode());
    ztest::CaptureStdout out;
    outer->SetFileName("prefabs/outer.json");
    out.Finish();
    ASSERT_NE(outer->GetPrefabRoot(), nullptr);
    auto* inner = dynamic_cast<ZPrefabNode*>(outer->GetPrefabRoot());
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->GetChildsCount(), 0);

    // A prefab used twice side by side is no cycle.
    mRoots.content.Put("prefabs/pair.json", R"({"Type": "ZNode2D", "mChilds": {"Type": "vector<ZNode2D*>", "Elements": [
        {"Type": "ZPrefabNode", "FileName": "prefabs/box.json"}, {"Type": "ZPrefabNode", "FileName": "prefabs/box.json"}]}})");
    ptr<ZPrefabNode> pair(new ZPrefabNode());
    pair->SetFileName("prefabs/pair.json");
    ASSERT_NE(pair->GetPrefabRoot(), nullptr);
    ASSERT_EQ(pair->GetPrefabRoot()->GetChildsCount(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_NE(dynamic_cast<ZPrefabNode*>(pair->GetPrefabRoot()->GetChildNode(i))->GetPrefabRoot(), nullptr);
}

TEST_F(PrefabNodeTest, PathsOutOfTheContentFoldersAreRefused)
{
    mRoots.content.Put("prefabs/box.json", Tree("box", "lid"));
    for (const char* path : { "../prefabs/box.json", "prefabs/../../box.json", "/etc/passwd", "prefabs\\..\\..\\x" })
    {
        ptr<ZPrefabNode> prefab(new ZPrefabNode());
        ztest::CaptureStdout out;
        prefab->SetFileName(path);
        EXPECT_NE(out.Finish().find("outside the content folders"), std::string::npos) << path;
        EXPECT_EQ(prefab->GetChildsCount(), 0) << path;
    }
    EXPECT_EQ(mRefreshes, 0);
}
