// The demo level's garland: a Bezier curve drawn as a tapering ribbon, loaded from the scene file.
#include "core/ObjectJson.h"
#include "core/ZFileUtils.h"
#include "core/ZTypeManager.h"
#include "scene/ZBezierCurve.h"
#include "scene/ZComponentLineRender.h"
#include "support/CaptureOutput.h"
#include "support/HeadlessGL.h"

#include <gtest/gtest.h>

TEST(DemoCurve, GarlandLoadsWithItsRibbon)
{
    ztest::HeadlessGL::MountContent();
    ZTypeManager::Instance().ReflectAllTypes();
    std::string text;
    ASSERT_TRUE(ReadFile("scenes/demo.zsc", text));
    ztest::CaptureStdout capture;
    Any loaded = DeserializeFromJson(text);
    const std::string log = capture.Finish();
    auto* root = AnyCast<ZNode2D*>(loaded);
    ASSERT_NE(root, nullptr) << log;

    auto* garland = dynamic_cast<ZBezierCurve*>(root->FindNode("root/garland"));
    ASSERT_NE(garland, nullptr);
    ASSERT_EQ(garland->GetPoints().size(), 2u);
    EXPECT_EQ(garland->GetPoints()[1].GetOwner(), garland);
    auto* ribbon = dynamic_cast<ZComponentLineRender*>(garland->GetComponent("LineRender"));
    ASSERT_NE(ribbon, nullptr);
    EXPECT_FLOAT_EQ(ribbon->GetStartWidth(), 18.0f);
    EXPECT_FLOAT_EQ(ribbon->GetEndWidth(), 6.0f);

    // The ribbon follows the polyline at its first rebuild; the curve sags between its ends.
    garland->UpdateApproximation();
    EXPECT_GT(ribbon->GetMesh().GetTriangleCount(), 20u);
    EXPECT_LT(garland->GetPositionAt(garland->GetLength() / 2).y, -100.0f);
}
