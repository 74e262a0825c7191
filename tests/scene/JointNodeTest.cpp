// Joint nodes: limits kept in radians and shown in degrees, through reflection and object JSON, and a
// marker that leaves a fractional anchor as it was.
#include "support/RenderTestFixture.h"

#include "core/ObjectJson.h"
#include "core/ZTypeManager.h"
#include "scene/ZJointNode.h"

#include <cstring>

namespace
{
uint32_t Bits(float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof(bits));
    return bits;
}
} // namespace

TEST(JointNode, DegreesRoundTrip)
{
    ZTypeManager::Instance().ReflectAllTypes();
    ptr<ZJointNode> joint(new ZJointNode());
    EXPECT_FALSE(joint->GetUseLimits());
    joint->SetMinAngle(-45);
    joint->SetMaxAngle(90);
    EXPECT_EQ(joint->mMinAngle, -0.78539813f);
    EXPECT_EQ(joint->mMaxAngle, 1.5707963f);
    EXPECT_EQ(joint->GetMinAngle(), -45.0f);
    EXPECT_EQ(joint->GetMaxAngle(), 90.0f);
    // pi is taken one unit in the last place low, so some values come back one bit off.
    joint->SetMinAngle(1);
    EXPECT_EQ(Bits(joint->GetMinAngle()), Bits(1.0000001f));

    joint->SetMinAngle(-45);
    joint->SetUseLimits(true);
    Any read = DeserializeFromJson(SerializeToJson(Any(joint.get())));
    auto* back = AnyCast<ZJointNode*>(read);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->GetUseLimits());
    EXPECT_EQ(back->GetMinAngle(), -45.0f);
    EXPECT_EQ(back->GetMaxAngle(), 90.0f);
}

class JointNodeDraw : public RenderTest
{
};

TEST_F(JointNodeDraw, MarkerIsGreyAndKeepsAFractionalAnchor)
{
    ptr<ZJointNode> joint(new ZJointNode());
    joint->SetSize(vec2(10, 10));
    joint->SetScale(vec2(20, 20));
    joint->SetPosition(vec3(128, 128, 0));
    joint->SetIsAnchorPercent(true);
    joint->SetAnchor(vec2(0.5f, 0.3f));
    const mat4x4 before = gRender.GetMatrix(ZMatrixType::Model);
    joint->Visit();
    gRender.Flush();
    EXPECT_EQ(joint->GetAnchor(), vec2(0.5f, 0.3f));
    EXPECT_TRUE(joint->IsAnchorPercent());
    EXPECT_EQ(gRender.GetMatrix(ZMatrixType::Model), before) << "the model matrix is put back";
    // The bar through the circle's centre lies on the node's left edge, x = 0 in its own units,
    // 100 px left of the anchor point; it spans 20 px either side of that centre.
    auto isGrey = [](uint32_t p) {
        const int r = static_cast<int>(p >> 24), g = static_cast<int>((p >> 16) & 0xFF);
        return (r == 0x80 || r == 0x7F) && g == r && (p & 0xFF) == 0xFF;
    };
    EXPECT_TRUE(isGrey(Pixel(28 + 10, 128)) || isGrey(Pixel(28 + 10, 127))) << std::hex << Pixel(38, 128);
    EXPECT_EQ(Pixel(128, 128), kBlack) << "nothing at the anchor itself";
    EXPECT_EQ(Pixel(28 + 30, 128), kBlack) << "the bar ends one unit from the centre";
}
