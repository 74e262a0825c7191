// The world's debug drawing into the headless context: body outlines, the centre mark (green when
// awake, grey when frozen) and the red up and blue right axes of the body's rotation.
#include "support/RenderTestFixture.h"
#include "support/PhysicsScenes.h"

#include "physics/ZPhysicsWorld.h"

using namespace physics_scenes;

namespace
{
class PhysicsDebugDraw : public RenderTest
{
protected:
    // 100 pixels per world unit; the body's centre lies in the middle of pixel (128, 128).
    void DrawWorld(bool frozen)
    {
        gRender.SetMatrix(ZMatrixType::Projection, mat4x4::MakeOrtho(0.0f, 2.56f, 0.0f, 2.56f, -1.0f, 1.0f));
        ptr<ZPhysicsWorld> world(new ZPhysicsWorld());
        ZBody* box = MakeBox(vec2(1.285f, 1.285f), vec2(1, 1), false);
        box->mFreezeed = frozen;
        world->AddBody(box);
        // DrawDebug starts from the identity model matrix, whatever was set before.
        gRender.SetMatrix(ZMatrixType::Model, mat4x4::MakeTranslation(100.0f, 100.0f, 0.0f));
        world->DrawDebug();
        gRender.EndFrame();
    }
    static uint32_t At(int x, int y) { return Pixel(x, y); }
};
} // namespace

TEST_F(PhysicsDebugDraw, OutlineCentreAndAxes)
{
    if (IsSkipped())
        return;
    DrawWorld(false);
    // The centre mark spans 10 pixels; the axes leave from its middle, 50 pixels long.
    EXPECT_EQ(At(125, 125), 0x80FF80FFu);
    EXPECT_EQ(At(128, 150), kRed);
    EXPECT_EQ(At(150, 128), kBlue);
    EXPECT_EQ(At(128, 190), kBlack);
    // The outline's bottom edge lies on pixel row 78, in half grey.
    EXPECT_EQ(At(100, 78), 0x80808080u);
    EXPECT_EQ(At(100, 100), kBlack);
}

TEST_F(PhysicsDebugDraw, FrozenBodiesHaveAGreyCentre)
{
    if (IsSkipped())
        return;
    DrawWorld(true);
    EXPECT_EQ(At(125, 125), 0x808080FFu);
}
