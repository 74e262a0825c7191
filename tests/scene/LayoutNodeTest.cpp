// Layout and clipping nodes: per-axis resolution of position, anchor and size against the parent's
// and the node's own size, the base's switches that write both axes, and mixed flags through JSON.
#include "support/RenderTestFixture.h"

#include "core/ObjectJson.h"
#include "core/ZTypeManager.h"
#include "scene/ZClippingNode.h"
#include "scene/ZDelaunayNode.h"
#include "scene/ZLayoutNode.h"


#include <string>
#include <vector>

namespace
{
class LayoutNodeTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ZTypeManager::Instance().ReflectAllTypes(); }

    // A 200 x 100 plain parent holding a layout node.
    void SetUp() override
    {
        // Each test gets a fresh pair. The parent's 200 and 100 differ, so a share resolved
        // against the wrong axis gives a wrong number.
        mParent = new ZNode2D();
        mParent->SetSize(vec2(200, 100));
        mNode = new ZLayoutNode();
        mParent->AttachChild(mNode.get());
    }

    ptr<ZNode2D> mParent;
    ptr<ZLayoutNode> mNode;
};
} // namespace

TEST_F(LayoutNodeTest, AxesResolveOneByOne)
{
    EXPECT_EQ(mNode->GetName(), ZNode2D().GetName()) << "keeps the node base's default name";
    // These stored values stay the same through all the cases below; only the flags change, so
    // each difference in the results comes from a flag.
    mNode->SetSize(vec2(0.5f, 40));
    mNode->SetPosition(vec3(0.25f, 7, 3));
    mNode->SetAnchor(vec2(10, 0.5f));

    // The flags stand for position x and y, anchor x and y, then size width and height. The
    // vectors are the expected results in points.
    struct Case
    {
        bool px, py, ax, ay, sw, sh;
        vec3 position;
        vec2 anchor, size;
    };
    // Position and size shares are multiplied by the parent's size, anchor shares by the node's
    // own size in points. In the last case the height is 40 * 100 = 4000, so the anchor's y is 0.5
    // * 4000 = 2000, and the position's y is 7 * 100 = 700.
    const Case cases[] = {
        { false, false, false, false, false, false, vec3(0.25f, 7, 3), vec2(10, 0.5f), vec2(0.5f, 40) },
        { false, false, false, false, true, false, vec3(0.25f, 7, 3), vec2(10, 0.5f), vec2(100, 40) },
        { true, false, false, false, false, false, vec3(50, 7, 3), vec2(10, 0.5f), vec2(0.5f, 40) },
        // The anchor's y resolves against the height in points, which comes from the flags too.
        { false, false, false, true, false, false, vec3(0.25f, 7, 3), vec2(10, 20), vec2(0.5f, 40) },
        { false, false, false, true, false, true, vec3(0.25f, 7, 3), vec2(10, 2000), vec2(0.5f, 4000) },
        { true, true, true, true, true, true, vec3(50, 700, 3), vec2(1000, 2000), vec2(100, 4000) },
    };
    for (const Case& c : cases)
    {
        // All six flags are written in each round, so nothing carries over from the case before.
        mNode->SetPositionXPercent(c.px);
        mNode->SetPositionYPercent(c.py);
        mNode->SetAnchorXPercent(c.ax);
        mNode->SetAnchorYPercent(c.ay);
        mNode->SetSizeWidthPercent(c.sw);
        mNode->SetSizeHeightPercent(c.sh);
        const std::string label = std::to_string(&c - cases);
        EXPECT_EQ(mNode->GetPositionInPoints(), c.position) << label;
        EXPECT_EQ(mNode->GetAnchorInPoints(), c.anchor) << label;
        EXPECT_EQ(mNode->GetSizeInPoints(), c.size) << label;
        // The base's single question answers true as soon as either axis is a share.
        EXPECT_EQ(mNode->IsPositionPercent(), c.px || c.py) << label;
        EXPECT_EQ(mNode->IsAnchorPercent(), c.ax || c.ay) << label;
        EXPECT_EQ(mNode->IsSizePercent(), c.sw || c.sh) << label;
    }

    // The matrix reads the same resolution: the node's top-left corner lands at x = 0.25 * 200 and
    // its size in points follows the parent's width.
    mNode->SetIsPositionPercent(false);
    // The last case left all the flags on. The two base switches clear position and anchor on both
    // axes before single axes are turned on again.
    mNode->SetIsAnchorPercent(false);
    mNode->SetPositionXPercent(true);
    mNode->SetSizeWidthPercent(true);
    mNode->SetSizeHeightPercent(false);
    mNode->SetAnchor(vec2(0, 0));
    EXPECT_EQ(mNode->GetWorldPosition(), vec3(50, 7, 3));
    // One local unit is one point here, so local x = 100, the node's full width, lands at 50 + 100
    // = 150.
    EXPECT_EQ(mNode->LocalToWorld(vec3(100, 0, 0)), vec3(150, 7, 3));
    mNode->GetSize();
    EXPECT_EQ(mNode->mSizeInPoints, vec2(100, 40));
}

TEST_F(LayoutNodeTest, WithoutParentSharesResolveToZero)
{
    ptr<ZLayoutNode> lone(new ZLayoutNode());
    lone->SetPosition(vec3(0.5f, 9, 4));
    lone->SetSize(vec2(0.5f, 30));
    lone->SetPositionXPercent(true);
    // One flagged axis is enough to bring both x and y to zero when there is no parent; z is kept.
    EXPECT_EQ(lone->GetPositionInPoints(), vec3(0, 0, 4)) << "the stored y is not kept";
    lone->SetSizeHeightPercent(true);
    // The width of 0.5 is in points, yet it goes to zero together with the flagged height.
    EXPECT_EQ(lone->GetSizeInPoints(), vec2(0, 0));
}

TEST_F(LayoutNodeTest, BaseSwitchesWriteBothAxesAndKeepTheStoredAnchor)
{
    mNode->SetSize(vec2(100, 100));
    mNode->SetAnchor(vec2(10, 20));
    mNode->SetIsAnchorPercent(true);
    EXPECT_EQ(mNode->GetAnchor(), vec2(10, 20)) << "not converted";
    // The stored 10 and 20 are now read as shares of the node's own 100 x 100 size.
    EXPECT_EQ(mNode->GetAnchorInPoints(), vec2(1000, 2000));
    EXPECT_TRUE(mNode->GetAnchorXPercent());
    EXPECT_TRUE(mNode->GetAnchorYPercent());
    mNode->SetIsAnchorPercent(false);
    EXPECT_FALSE(mNode->GetAnchorXPercent() || mNode->GetAnchorYPercent());

    mNode->SetPositionYPercent(true);
    // Just the y axis was flagged, and the base's question already answers true.
    EXPECT_TRUE(mNode->IsPositionPercent());
    mNode->SetIsSizePercent(true);
    EXPECT_TRUE(mNode->IsSizeWidthPercent() && mNode->IsSizeHeightPercent());
    // A changed flag moves the node's matrix even though no stored value changed.
    mNode->SetIsSizePercent(false);
    mNode->SetIsPositionPercent(false);
    mNode->SetAnchor(vec2(0, 0));
    mNode->SetPosition(vec3(0.5f, 0, 0));
    // The matrix is brought up to date before the flag changes, so the second reading can differ
    // only through the flag. Element 12 is the x translation: 0.5 as points, then 0.5 * 200 = 100
    // as a share.
    mNode->UpdateMatrixIfNeeded();
    EXPECT_FLOAT_EQ(mNode->GetWorldMatrix()[12], 0.5f);
    mNode->SetPositionXPercent(true);
    mNode->UpdateMatrixIfNeeded();
    EXPECT_FLOAT_EQ(mNode->GetWorldMatrix()[12], 100.0f);
}

TEST_F(LayoutNodeTest, MixedFlagsSurviveObjectJson)
{
    mNode->SetSizeWidthPercent(true);
    mNode->SetAnchorYPercent(true);
    mNode->SetSize(vec2(0.5f, 40));
    // The whole parent is written, not just the node, because the width read back needs a parent
    // to resolve against.
    const std::string text = SerializeToJson(Any(mParent.get()));
    Any read = DeserializeFromJson(text);
    auto* parent = AnyCast<ZNode2D*>(read);
    ASSERT_NE(parent, nullptr);
    ASSERT_EQ(parent->GetChildsCount(), 1);
    auto* node = dynamic_cast<ZLayoutNode*>(parent->GetChildNode(0));
    ASSERT_NE(node, nullptr);
    // "SizePercent" was written true and read first; the per-axis properties come after it.
    EXPECT_TRUE(node->IsSizeWidthPercent());
    // Reading the shared switch turns both axes on, so the height's own property has to turn it
    // off again afterwards. In the opposite order the height would end up as a share.
    EXPECT_FALSE(node->IsSizeHeightPercent());
    EXPECT_FALSE(node->GetAnchorXPercent());
    EXPECT_TRUE(node->GetAnchorYPercent());
    EXPECT_FALSE(node->IsPositionPercent());
    EXPECT_EQ(node->GetSizeInPoints(), vec2(100, 40));
    // Writing the read tree again must give the same text, which also covers members not checked
    // one by one above.
    EXPECT_EQ(SerializeToJson(read), text);
}

TEST_F(LayoutNodeTest, ClippingNodeIsALayoutNodeThatClipsNothing)
{
    ptr<ZClippingNode> clip(new ZClippingNode());
    EXPECT_EQ(clip->GetName(), "NewClippingNode");
    EXPECT_FALSE(clip->IsSizePercent() || clip->IsAnchorPercent() || clip->IsPositionPercent());
    EXPECT_NE(dynamic_cast<ZLayoutNode*>(clip.get()), nullptr);
    EXPECT_EQ(clip->GetMetaData()->GetTypeName(), "ZClippingNode");
    Any made = Any::New("ZClippingNode");
    EXPECT_NE(AnyCast<ZLayoutNode*>(made), nullptr) << "reflection knows the base";

    // The flag and the size are set while the node has no parent. They resolve once it is
    // attached: 0.5 * 200 = 100.
    clip->SetSizeWidthPercent(true);
    clip->SetSize(vec2(0.5f, 10));
    mParent->AttachChild(clip.get());
    EXPECT_EQ(clip->GetSizeInPoints(), vec2(100, 10));
}

class ClippingNodeDraw : public RenderTest
{
};

TEST_F(ClippingNodeDraw, ChildLargerThanTheNodeIsDrawnWhole)
{
    // A 10 x 10 clipping node at (50, 50) holding a 100 x 100 green facet mesh that spans its own
    // (0, 0) to (100, 100), y up.
    ptr<ZClippingNode> clip(new ZClippingNode());
    clip->SetSize(vec2(10, 10));
    clip->SetPosition(vec3(50, 50, 0));
    ptr<ZDelaunayNode> child(new ZDelaunayNode());
    child->SetSize(vec2(100, 100));
    child->SetPointsCount(-1);
    child->SetColor(ZColor(0, 1, 0, 1));
    child->mLightName = "@none";
    clip->AttachChild(child.get());
    clip->Update(0);
    clip->Visit();
    gRender.Flush();
    // This point is inside both nodes. The next one is outside the clipping node, which ends at
    // 60, but inside the child, which reaches 150. The last, at x = 160, is past the child's edge
    // too.
    EXPECT_EQ(Pixel(55, 55), kGreen);
    EXPECT_EQ(Pixel(140, 140), kGreen) << "far outside the clipping node's own rectangle";
    EXPECT_EQ(Pixel(160, 140), kBlack);
}
