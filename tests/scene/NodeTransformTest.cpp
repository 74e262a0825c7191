/*
 * Checks how size, anchor, position, scale and rotation combine into a node's matrix, and how
 * colour and opacity pass down the tree. A table of cases drives one parameterised test that maps
 * a point in both directions, while the plain tests fix the rules of the setters: tolerances,
 * percent values, clamping and the resize hook. Setters mark the matrix dirty and the mapping
 * calls work from an up-to-date one, so several tests read a mapping or update the matrix before
 * they look at the flag.
 */
#include "scene/ZNode2D.h"
#include "support/MathPrinters.h"

#include <gtest/gtest.h>

namespace
{
// Rotations go through sine and cosine, which are not exact in float: the cosine of 90 degrees
// comes out as a tiny nonzero number. Mapped points are therefore compared within this margin.
constexpr float kTol = 1e-5f;

// Records each size the hook is given. The argument is a reference that a hook could change; this
// one leaves it alone, so the stored size shows the node's own clamping.
struct ResizeProbe : ZNode2D
{
    void OnResize(vec2& size) override { seen.push_back(size); }
    std::vector<vec2> seen;
};
} // namespace

// One row of the table: the node's settings, then a local point and the place where it must land
// in the parent. The anchor holds fractions of the size when anchorPercent is set, and points
// otherwise.
struct TransformCase
{
    // Becomes part of the generated test's name, so it must be unique in the table and hold no
    // spaces or punctuation.
    const char* name;
    vec2 anchor;
    bool anchorPercent;
    vec2 size;
    vec3 position;
    vec2 scale;
    float rotation;
    vec3 local;
    vec3 expected;
};

class NodeTransform : public ::testing::TestWithParam<TransformCase>
{
};

TEST_P(NodeTransform, MapsLocalPointsIntoTheParent)
{
    const TransformCase& c = GetParam();
    ptr<ZNode2D> node(new ZNode2D());
    node->SetSize(c.size);
    // The mode goes before the anchor because switching it converts the anchor already stored. Set
    // the other way round, 0.5 would be taken as points and turned into 0.5 / 100 for a width of
    // 100.
    node->SetIsAnchorPercent(c.anchorPercent);
    node->SetAnchor(c.anchor);
    node->SetPosition(c.position);
    node->SetScale(c.scale);
    node->SetRotation(c.rotation);
    // The node has no parent, so world space here is the space its position is given in.
    EXPECT_TRUE(ztest::Near(node->LocalToWorld(c.local), c.expected, kTol));
    EXPECT_TRUE(ztest::Near(node->WorldToLocal(c.expected), c.local, kTol));
}

// In the first row the anchor is 0.5 * 100 = 50 across and 0.5 * 50 = 25 down, which is local (50,
// -25), and that point lands on the position. In the scaled row (1, 1) becomes (1 * 2 + 5, 1 * 3 +
// 5) = (7, 8), and z takes the position's 2. In the last row the point stretches to (2, 0) and
// turns counterclockwise to (0, 2).
INSTANTIATE_TEST_SUITE_P(
    Table, NodeTransform,
    ::testing::Values(
        // The centre of a node anchored at its middle lands on its position.
        TransformCase{ "centre", { 0.5f, 0.5f }, true, { 100, 50 }, { 10, 20, 0 }, { 1, 1 }, 0, { 50, -25, 0 }, { 10, 20, 0 } },
        TransformCase{ "anchorInPoints", { 10, 5 }, false, { 100, 50 }, { 0, 0, 0 }, { 1, 1 }, 0, { 10, -5, 0 }, { 0, 0, 0 } },
        // Positive degrees turn clockwise: local +x goes to parent -y.
        TransformCase{ "clockwise", { 0, 0 }, false, { 1, 1 }, { 0, 0, 0 }, { 1, 1 }, 90, { 1, 0, 0 }, { 0, -1, 0 } },
        TransformCase{ "scaled", { 0, 0 }, false, { 1, 1 }, { 5, 5, 2 }, { 2, 3 }, 0, { 1, 1, 0 }, { 7, 8, 2 } },
        TransformCase{ "scaleThenTurn", { 0, 0 }, false, { 1, 1 }, { 0, 0, 0 }, { 2, 2 }, -90, { 1, 0, 0 }, { 0, 2, 0 } }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NodeTransformRules, NearlyEqualSettersLeaveTheMatrixClean)
{
    ptr<ZNode2D> node(new ZNode2D());
    node->SetPosition(vec3(100, 200, 0));
    node->SetScale(vec2(2, 2));
    node->SetSize(vec2(10, 10));
    node->SetAnchor(vec2(3, 3));
    // The setters above have raised the flag; it has to be down first, or the check after the
    // second round of setters would prove nothing.
    node->UpdateMatrixIfNeeded();
    ASSERT_FALSE(node->mMatrixDirty);

    // The nearest float to 100.00001 is about 100.0000076, so the value really differs and only a
    // tolerance can treat it as equal.
    node->SetPosition(vec3(100.00001f, 200.00001f, 0));
    node->SetScale(vec2(2.000001f, 2));
    node->SetSize(vec2(10.000001f, 10));
    node->SetAnchor(vec2(3.0000001f, 3));
    EXPECT_FALSE(node->mMatrixDirty);
    // The exact comparison shows that the near-equal value was dropped, not stored without raising
    // the flag.
    EXPECT_EQ(node->GetPosition().x, 100.0f);

    node->SetRotation(0.000001f); // rotations compare exactly
    EXPECT_TRUE(node->mMatrixDirty);
    EXPECT_EQ(node->GetRotation(), 0.000001f);
}

TEST(NodeTransformRules, PercentValuesWithoutParentAreZero)
{
    ptr<ZNode2D> node(new ZNode2D());
    node->SetSize(vec2(0.5f, 0.5f));
    node->SetIsSizePercent(true);
    node->SetPosition(vec3(0.5f, 0.5f, 7.0f));
    node->SetIsPositionPercent(true);
    EXPECT_EQ(node->GetSizeInPoints(), vec2(0, 0));
    // Only x and y are taken as fractions; z stays in points with or without a parent.
    EXPECT_TRUE(ztest::Near(node->GetPositionInPoints(), vec3(0, 0, 7), kTol));

    ptr<ZNode2D> parent(new ZNode2D());
    parent->SetSize(vec2(200, 100));
    parent->AttachChild(node);
    // The stored 0.5 was kept while there was no parent, so it now resolves to 0.5 * 200 = 100 and
    // 0.5 * 100 = 50 without being set again.
    EXPECT_EQ(node->GetSizeInPoints(), vec2(100, 50));
    EXPECT_TRUE(ztest::Near(node->GetPositionInPoints(), vec3(100, 50, 7), kTol));
}

TEST(NodeTransformRules, SizeIsClampedAroundTheResizeHook)
{
    ptr<ResizeProbe> node(new ResizeProbe());
    node->SetSize(vec2(-5, 3));
    ASSERT_EQ(node->seen.size(), 1u);
    // The hook already sees the negative width raised to 0, and it runs once for the call.
    EXPECT_EQ(node->seen[0], vec2(0, 3));
    EXPECT_EQ(node->GetSize(), vec2(0, 3));
}

TEST(NodeTransformRules, AnchorSwitchConvertsWithTheStoredSize)
{
    ptr<ZNode2D> node(new ZNode2D());
    node->SetSize(vec2(0, 10));
    node->SetAnchor(vec2(4, 5));
    node->SetIsAnchorPercent(true);
    // The height gives 5 / 10 = 0.5. The width is 0 and cannot be a divisor, so that fraction
    // becomes 0.
    EXPECT_EQ(node->GetAnchor(), vec2(0, 0.5f));
    node->SetIsAnchorPercent(false);
    // The way back multiplies by the size: 0.5 * 10 = 5 is restored, but 0 * 0 = 0, so the
    // original 4 is lost.
    EXPECT_EQ(node->GetAnchor(), vec2(0, 5));
    // Fractions are clamped to [0, 1].
    node->SetIsAnchorPercent(true);
    node->SetAnchor(vec2(1.5f, -2.0f));
    EXPECT_EQ(node->GetAnchor(), vec2(1, 0));
}

TEST(NodeTransformRules, WorldRotationAndWorldPosition)
{
    ptr<ZNode2D> parent(new ZNode2D());
    ptr<ZNode2D> child(new ZNode2D());
    parent->AttachChild(child);
    parent->SetRotation(200);
    child->SetRotation(200);
    // The rotations add up to 400 degrees, which wraps to 40.
    EXPECT_FLOAT_EQ(child->GetWorldRotation(), 40.0f);
    parent->SetRotation(0);
    child->SetRotation(-30);
    // Negative angles keep their sign: the result is -30, not 330.
    EXPECT_FLOAT_EQ(child->GetWorldRotation(), -30.0f);

    parent->SetRotation(0);
    child->SetRotation(0);
    parent->SetPosition(vec3(100, 50, 0));
    child->SetWorldPosition(vec3(110, 40, 0));
    // The parent is neither turned nor scaled, so the local position is the plain difference (110
    // - 100, 40 - 50).
    EXPECT_TRUE(ztest::Near(child->GetPosition(), vec3(10, -10, 0), kTol));
    EXPECT_TRUE(ztest::Near(child->GetWorldPosition(), vec3(110, 40, 0), kTol));
}

TEST(NodeTransformRules, MovingAParentDirtiesTheSubtree)
{
    ptr<ZNode2D> parent(new ZNode2D());
    ptr<ZNode2D> child(new ZNode2D());
    parent->AttachChild(child);
    child->SetPosition(vec3(1, 1, 0));
    // This read also brings the child's matrix up to date. Without it the flag would still be up
    // from the child's own SetPosition, and the check below would pass whatever the parent did.
    EXPECT_TRUE(ztest::Near(child->LocalToWorld(vec3(0, 0, 0)), vec3(1, 1, 0), kTol));
    parent->SetPosition(vec3(10, 0, 0));
    EXPECT_TRUE(child->mMatrixDirty);
    EXPECT_TRUE(ztest::Near(child->LocalToWorld(vec3(0, 0, 0)), vec3(11, 1, 0), kTol));
}

TEST(NodeColour, OpacityCascadesWhateverTheChildFlag)
{
    ptr<ZNode2D> parent(new ZNode2D());
    ptr<ZNode2D> child(new ZNode2D());
    ptr<ZNode2D> grandchild(new ZNode2D());
    parent->AttachChild(child);
    child->AttachChild(grandchild);
    child->SetOpacity(0.8f);
    grandchild->SetCascadeOpacityEnabled(false);

    parent->SetOpacity(0.5f);
    // The child shows 0.5 * 0.8 = 0.4 and hands that on to the grandchild, whose own opacity is
    // still 1.
    EXPECT_FLOAT_EQ(child->GetDisplayedOpacity(), 0.4f);
    // The downward propagation does not consult the child's own flag...
    EXPECT_FLOAT_EQ(grandchild->GetDisplayedOpacity(), 0.4f);
    // ...but its own recomputation does.
    grandchild->SetOpacity(1.0f);
    EXPECT_FLOAT_EQ(grandchild->GetDisplayedOpacity(), 1.0f);

    child->SetCascadeOpacityEnabled(false);
    // Switching the flag off recomputes at once, leaving the child's own 0.8 without the parent's
    // factor.
    EXPECT_FLOAT_EQ(child->GetDisplayedOpacity(), 0.8f);
    ZColor c(0.1f, 0.2f, 0.3f, 0.25f);
    parent->SetColor(c);
    EXPECT_FLOAT_EQ(parent->GetDisplayedColor().g, 0.2f);
    // The colour's alpha replaces the 0.5 set earlier; the two are not multiplied.
    EXPECT_FLOAT_EQ(parent->GetDisplayedOpacity(), 0.25f);
}

TEST(NodeColour, BlendModeProperty)
{
    ptr<ZNode2D> node(new ZNode2D());
    EXPECT_EQ(node->GetBlendModeName(), "Auto");
    EXPECT_EQ(node->GetBlendMode(), ZBlendMode::Normal);
    node->SetBlendModeName("Additive");
    EXPECT_EQ(node->GetBlendModeName(), "Additive");
    // This changes the mode in effect but does not erase the explicit Additive, which is why the
    // unknown name below brings it back.
    node->SetBlendModeName("Auto");
    EXPECT_EQ(node->GetBlendMode(), ZBlendMode::Normal);
    // An unknown name keeps the previous explicit mode and clears the automatic choice.
    node->SetBlendModeName("Glow");
    EXPECT_EQ(node->GetBlendModeName(), "Additive");
    EXPECT_TRUE(node->mColorDirty);
}
