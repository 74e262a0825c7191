// Layout, clipping and text nodes from scripts: the per-axis switches and the layout node factory,
// the clipping node's class, the true-type text's members and alignment enumeration, bitmap text, the
// Delaunay node's class and joint nodes travelling as nodes.
#include "script/ZLua.h"
#include "script/ZLuaClass.h"

#include "core/ZTypeManager.h"
#include "scene/ZClippingNode.h"
#include "scene/ZDelaunayNode.h"
#include "scene/ZJointNode.h"
#include "scene/ZLayoutNode.h"
#include "scene/ZTTFText.h"
#include "scene/ZText.h"
#include "script/ZLayoutNodeLua.h"
#include "support/CaptureOutput.h"
#include "support/LuaTest.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The tests share the script globals node and text, which is why cleanup names just those two.
class SceneNodesLuaTest : public ztest::LuaTest
{
protected:
    // The layout node has no reflected binding: the editor scene binds it at start-up.
    void SetUp() override { RegisterLayoutNodeLua(ZLua::Instance().GetState()); }
    // Drops the references before collecting, so that nodes a test made with new can be finalised
    // here instead of lingering into a later test.
    void TearDown() override { Run("node = nil text = nil collectgarbage()"); }
};
} // namespace

// One switch of each pair is turned on and both are read back, which shows that setting one axis
// leaves the other alone.
TEST_F(SceneNodesLuaTest, LayoutNodeSwitchesEachAxis)
{
    ASSERT_EQ(Run(R"(
        node = ZUtils_CreateLayoutNode()
        node:SetSizeWidthPercent(true)
        node:SetPositionYPercent(true)
        node:SetAnchorXPercent(true)
        flags = tostring(node:IsSizeWidthPercent()) .. tostring(node:IsSizeHeightPercent()) ..
                tostring(node:GetPositionXPercent()) .. tostring(node:GetPositionYPercent()) ..
                tostring(node:GetAnchorXPercent()) .. tostring(node:GetAnchorYPercent())
        anyPosition = node:IsPositionPercent()
        kind = node:MetaData():GetTypeName()
        clip = ZClippingNode.new()
        clipName = clip:GetName()
        clip:SetSizeHeightPercent(true)
        clipFlag = clip:IsSizeHeightPercent()
    )"), "");
    // In the order size width, size height, position x, position y, anchor x, anchor y: only the
    // three switches set above read true.
    EXPECT_EQ(Global<std::string>("flags"), "truefalsefalsetruetruefalse");
    EXPECT_TRUE(Global<bool>("anyPosition")) << "the node base's switch reads either axis";
    EXPECT_EQ(Global<std::string>("kind"), "ZLayoutNode");
    EXPECT_EQ(Global<std::string>("clipName"), "NewClippingNode");
    EXPECT_TRUE(Global<bool>("clipFlag")) << "a clipping node is a layout node";
}

// Setters differ in how they treat odd input: the font size is brought into a range, while the
// alignment is kept as given.
TEST_F(SceneNodesLuaTest, TrueTypeTextMembersKeepTheirRules)
{
    ASSERT_EQ(Run(R"(
        text = ZTTFText.new()
        text:SetFontSize(0)
        small = text:GetFontSize()
        text:SetFontSize(1000)
        big = text:GetFontSize()
        text:SetString('Hello')
        said = text:GetString()
        text:SetAligment(ZTextAligment.Center)
        center = text:GetAligment()
        text:SetAligment(7)
        odd = text:GetAligment()
        enum = ZTextAligment.Left .. ZTextAligment.Right .. ZTextAligment.Center
        font = text:GetFontName()
        text:SetLocalizationId('')
        id = text:GetLocalizationId()
    )"), "");
    // A size of 0 is raised to 1, and 1000 is lowered to 256.
    EXPECT_EQ(Global<int>("small"), 1);
    EXPECT_EQ(Global<int>("big"), 256);
    EXPECT_EQ(Global<std::string>("said"), "Hello");
    EXPECT_EQ(Global<int>("center"), 2);
    EXPECT_EQ(Global<int>("odd"), 7) << "stored unchecked";
    EXPECT_EQ(Global<std::string>("enum"), "012");
    // The script never sets a font, so this is the name a new text starts with.
    EXPECT_EQ(Global<std::string>("font"), "tavik");
    EXPECT_EQ(Global<std::string>("id"), "");
    // The refused write raises a script error, which Run returns as text.
    EXPECT_NE(Run("ZTextAligment.Left = 5").find("enumeration"), std::string::npos) << "read-only";
}

TEST_F(SceneNodesLuaTest, BitmapTextFromScripts)
{
    // Run must return nothing for the whole chunk, so the SetFont call with that name may neither
    // raise an error nor log one.
    ASSERT_EQ(Run(R"(
        text = ZText.new()
        first = text:GetText()
        text:SetText('Score 10')
        text:SetFontSize(24)
        text:SetKerning(2)
        text:SetFont('NoSuchFont')
        state = text:GetText() .. '/' .. text:GetFontSize() .. '/' .. text:GetKerning()
        kind = text:MetaData():GetTypeName()
    )"), "");
    EXPECT_EQ(Global<std::string>("first"), "text");
    // Size and kerning come back as floats, which Lua prints with a trailing ".0" even when they
    // are whole.
    EXPECT_EQ(Global<std::string>("state"), "Score 10/24.0/2.0");
    EXPECT_EQ(Global<std::string>("kind"), "ZText");
}

TEST_F(SceneNodesLuaTest, DelaunayNodeClassAndJointNodesAsNodes)
{
    // The test's ptr keeps the joint alive while the script uses it through the global.
    ptr<ZJointNode> joint(new ZJointNode());
    joint->SetName("elbow");
    // The cast hands the joint over typed as its base, so the class name read below has to come
    // from the object and not from the pointer's type.
    ZLuaSetGlobal(L, "node", static_cast<ZNode2D*>(joint.get()));
    ASSERT_EQ(Run(R"(
        jointKind = node:MetaData():GetTypeName() .. ' ' .. node:GetName()
        text = ZDelaunayNode.new()
        text:SetName('facets')
        delaunay = text:MetaData():GetTypeName() .. ' ' .. text:GetName()
    )"), "");
    EXPECT_EQ(Global<std::string>("jointKind"), "ZJointNode elbow");
    EXPECT_EQ(Global<std::string>("delaunay"), "ZDelaunayNode facets") << "a class of its own with the node's members";
}
