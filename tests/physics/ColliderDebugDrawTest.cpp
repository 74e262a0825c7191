// Debug outlines of colliders and the pin joint's anchor dot, read back from the headless frame.
#include "support/RenderTestFixture.h"

#include "physics/ZBody.h"
#include "physics/ZColliderQuad.h"
#include "physics/ZColliderShape.h"
#include "physics/ZPinJoint.h"
#include "support/PhysicsScenes.h"

namespace
{
class ColliderDebugDraw : public RenderTest
{
protected:
    static int CountInRow(int y, int x0, int x1, uint32_t color)
    {
        int count = 0;
        for (int x = x0; x <= x1; ++x)
            count += Pixel(x, y) == color ? 1 : 0;
        return count;
    }
};
} // namespace

TEST_F(ColliderDebugDraw, OutlinesAreDrawnWhereTheNodeIsAndTheModelMatrixIsKept)
{
    if (IsSkipped())
        return;
    ptr<ZNode2D> root(new ZNode2D());
    ptr<ZColliderQuad> quad(new ZColliderQuad());
    root->AttachChild(quad.get());
    quad->Setup(vec2(100, 100), vec3(40.5f, 200.5f, 0));
    ptr<ZColliderShape> shape(new ZColliderShape());
    root->AttachChild(shape.get());
    for (const vec2& p : { vec2(0, -40), vec2(40, -40), vec2(0, 0) })
        shape->GetIndexedPolygon()->AddVertex(p);
    shape->RebuildPolygon();
    shape->SetPosition(vec3(180.5f, 60.5f, 0));

    // Each draws under its own world matrix and leaves the one it found.
    gRender.SetMatrix(ZMatrixType::Model, mat4x4::MakeTranslation(7.0f, 0.0f, 0.0f));
    quad->DrawDebug();
    shape->DrawDebug();
    EXPECT_EQ(gRender.GetMatrix(ZMatrixType::Model).m[12], 7.0f);
    gRender.ResetMatrix(ZMatrixType::Model);
    gRender.Flush();
    // The quad's left and right edges at x 40 and 140 between y 100 and 200; the convex part is
    // drawn over the outline in blue.
    EXPECT_EQ(Pixel(40, 150), kBlue);
    EXPECT_EQ(Pixel(140, 150), kBlue);
    EXPECT_EQ(Pixel(90, 150), kBlack);
    EXPECT_GT(CountInRow(100, 40, 140, kBlue), 90);
    // The triangle's bottom edge at y 20 from x 180 to 220.
    EXPECT_GT(CountInRow(20, 180, 220, kBlue), 35);
    EXPECT_EQ(Pixel(190, 30), kBlack);
}

TEST_F(ColliderDebugDraw, APinJointMarksItsAnchorWithAGreenDot)
{
    if (IsSkipped())
        return;
    ptr<ZBody> box(physics_scenes::MakeBox(vec2(1.285f, 1.285f), vec2(0.4f, 0.4f), true));
    ptr<ZPinJoint> pin(new ZPinJoint());
    pin->SetBody(box.get());
    pin->Rebuild();
    // 100 pixels per world unit: the dot of 0.1 spans 10 pixels around pixel (128, 128).
    gRender.SetMatrix(ZMatrixType::Projection, mat4x4::MakeOrtho(0.0f, 2.56f, 0.0f, 2.56f, -1.0f, 1.0f));
    pin->DrawDebug();
    gRender.Flush();
    EXPECT_EQ(Pixel(128, 128), kGreen);
    EXPECT_EQ(Pixel(131, 125), kGreen);
    EXPECT_EQ(Pixel(140, 128), kBlack);
}
