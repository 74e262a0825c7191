// ZComponentLineRender: the ribbon built from a curve's samples, its rebuild rules, and its pixels.
#include "support/RenderTestFixture.h"
#include "scene/ZBezierCurve.h"
#include "scene/ZComponentLineRender.h"
#include "support/MathPrinters.h"

#include <gtest/gtest.h>

namespace
{
ptr<ZBezierCurve> Curve(const vec2& from, const vec2& to)
{
    ptr<ZBezierCurve> curve(new ZBezierCurve());
    curve->AddPoint(ZBezierCurvePoint(from));
    curve->AddPoint(ZBezierCurvePoint(to));
    return curve;
}

// A curve whose samples are exactly its two points (one step per segment keeps no middle sample).
ptr<ZBezierCurve> TwoSampleCurve()
{
    ptr<ZBezierCurve> curve = Curve(vec2(0, 0), vec2(10, 0));
    curve->SetQuality(1);
    curve->UpdateApproximation();
    return curve;
}
} // namespace

TEST(LineRender, StraightRibbonVerticesAndIndices)
{
    ptr<ZBezierCurve> curve = TwoSampleCurve();
    ASSERT_EQ(curve->GetApproximation(), (std::vector<vec2>{ { 0, 0 }, { 10, 0 } }));
    ptr<ZComponentLineRender> line(new ZComponentLineRender());
    EXPECT_EQ(line->GetName(), "LineRender");
    line->SetStartWidth(2);
    line->SetEndWidth(2);
    curve->AddComponent(line.get());

    const ZMesh& mesh = line->GetMesh();
    ASSERT_EQ(mesh.GetVertexCount(), 4u);
    const vec3 expected[4] = { { 0, 1, 0 }, { 0, -1, 0 }, { 10, 1, 0 }, { 10, -1, 0 } };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(mesh.GetVertex(i)->mPosition, expected[i]) << i;
    EXPECT_EQ(mesh.GetIndices(), (std::vector<uint16_t>{ 0, 1, 2, 1, 2, 3 }));
}

TEST(LineRender, WidthsColoursAndRebuilds)
{
    ptr<ZBezierCurve> curve = TwoSampleCurve();
    curve->SetColor(ZColor(1, 1, 1, 0.5f));
    ptr<ZComponentLineRender> line(new ZComponentLineRender());
    line->mStartColor = ZColor(0, 0, 0, 1);
    line->mEndColor = ZColor(1, 1, 1, 1);
    curve->AddComponent(line.get());
    const ZMesh& mesh = line->GetMesh();
    ASSERT_GE(mesh.GetVertexCount(), 2u);
    EXPECT_EQ(mesh.GetVertex(0)->mColor, vec4(0, 0, 0, 0.5f));
    EXPECT_EQ(mesh.GetVertex(mesh.GetVertexCount() - 1)->mColor, vec4(1, 1, 1, 0.5f));

    // A negative width is stored as 0 and rebuilds at once.
    line->SetStartWidth(-3);
    EXPECT_EQ(line->GetStartWidth(), 0.0f);
    EXPECT_EQ(mesh.GetVertex(0)->mPosition, mesh.GetVertex(1)->mPosition);

    // A colour field changes nothing until the next rebuild.
    line->mStartColor = ZColor(1, 0, 0, 1);
    EXPECT_EQ(mesh.GetVertex(0)->mColor, vec4(0, 0, 0, 0.5f));

    // Moving a point rebuilds the ribbon when the curve rebuilds its polyline, not before.
    curve->GetPoints()[1].SetPosition(vec2(0, 10));
    EXPECT_EQ(mesh.GetVertex(2)->mPosition.x, 10.0f);
    curve->UpdateApproximation();
    EXPECT_EQ(mesh.GetVertex(2)->mPosition, vec3(-0.5f, 10, 0)); // half the end width across
    EXPECT_EQ(mesh.GetVertex(0)->mColor, vec4(1, 0, 0, 0.5f));

    // Once removed, the curve's changes no longer reach the component.
    curve->RemoveComponent(line.get());
    curve->GetPoints()[1].SetPosition(vec2(10, 0));
    curve->UpdateApproximation();
    EXPECT_EQ(mesh.GetVertex(2)->mPosition, vec3(-0.5f, 10, 0));
}

TEST(LineRender, OwnerThatIsNoCurveDrawsNothing)
{
    ptr<ZNode2D> node(new ZNode2D());
    ptr<ZComponentLineRender> line(new ZComponentLineRender());
    node->AddComponent(line.get());
    line->SetEndWidth(4);
    EXPECT_EQ(line->GetMesh().GetVertexCount(), 0u);
    line->OnDraw(0);
}

TEST(LineRender, CurveDestroyedWithItsComponent)
{
    ptr<ZComponentLineRender> line(new ZComponentLineRender());
    {
        ptr<ZBezierCurve> curve = TwoSampleCurve();
        curve->AddComponent(line.get());
    }
    line->SetStartWidth(3); // the curve is gone: nothing to rebuild from
    EXPECT_EQ(line->GetMesh().GetVertexCount(), 4u);
}

class LineRenderDraw : public RenderTest
{
};

TEST_F(LineRenderDraw, RibbonCoversItsWidthAlongTheCurve)
{
    ptr<ZNode2D> root(new ZNode2D());
    ptr<ZBezierCurve> curve = Curve(vec2(0, 0), vec2(200, 0));
    curve->SetPosition(vec3(28, 128, 0));
    curve->SetColor(ZColor(0, 0, 1, 1));
    root->AttachChild(curve);
    ptr<ZComponentLineRender> line(new ZComponentLineRender());
    line->SetStartWidth(10);
    line->SetEndWidth(10);
    curve->AddComponent(line.get());
    curve->UpdateApproximation();
    ASSERT_GT(line->GetMesh().GetTriangleCount(), 0u);

    root->Visit();
    gRender.Flush();
    EXPECT_EQ(Pixel(128, 131), kBlue); // inside the ribbon, off the curve's own thin line
    EXPECT_EQ(Pixel(128, 124), kBlue);
    EXPECT_EQ(Pixel(128, 137), kBlack);
    EXPECT_EQ(Pixel(20, 128), kBlack); // before the start
    EXPECT_EQ(Pixel(240, 128), kBlack); // after the end
}
