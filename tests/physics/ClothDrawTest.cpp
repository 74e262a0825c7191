// The cloth in a headless frame: a red flag pinned along its left edge is drawn where its sprite is,
// and an upward wind lifts its free end above the edge it rested on.
#include "scene/DrawableTestFixture.h"
#include "support/PhysicsNodes.h"

#include "core/ZClock.h"
#include "physics/ZColliderQuad.h"
#include "physics/components/ZComponentCloth.h"
#include "physics/components/ZComponentWindArea.h"
#include "scene/ZSprite2DMesh.h"

using namespace physics_nodes;

namespace
{
class ClothDraw : public DrawableTest
{
protected:
    void Draw(ZNode2D* root)
    {
        gRender.Clear(GL_COLOR_BUFFER_BIT);
        root->Visit();
        gRender.Flush();
    }
    // Frames of 1/60 s on the game clock and the physics world.
    static void Frames(ZNode2D* root, int n)
    {
        World()->SetPaused(false);
        for (int i = 0; i < n; ++i)
        {
            ZClock::GetGlobal().Advance(1.0f / 60.0f);
            World()->Update(1.0f / 60.0f);
            root->Update(1.0f / 60.0f);
        }
        World()->SetPaused(true);
    }
};
} // namespace

TEST_F(ClothDraw, TheWindLiftsTheFlagAboveTheEdgeItRestedOn)
{
    const std::string path = PutImage("cloth/flag.png", 4, 4, [](int, int) { return RGBA(255, 0, 0); });
    ptr<ZNode2D> root(new ZNode2D());
    // The whole frame is windy, the wind blowing up.
    auto* area = new ZColliderQuad();
    root->AttachChild(area);
    area->Setup(vec2(256, 256), vec3(0, 256, 0));
    auto* wind = new ZComponentWindArea();
    wind->mWindDirection = vec2(0, 1);
    area->AddComponent(wind);
    // A 96 x 48 flag from (64, 160) to (160, 208), pinned along its left column of vertices.
    auto* flag = new ZSprite2DMesh();
    root->AttachChild(flag);
    flag->SetSize(vec2(96, 48));
    flag->SetPosition(vec3(64, 208, 0));
    flag->SetHSegments(5);
    flag->SetVSegments(3);
    flag->SetTexture(path);
    auto* cloth = new ZComponentCloth();
    flag->AddComponent(cloth);
    cloth->SetCoeff(0.5f);
    for (int j = 0; j < 3; ++j)
        cloth->mParticlesParams[j].Fixed = true;
    FinishLoads();

    ZClock::GetGlobal().Reset();
    root->Start();
    Draw(root.get());
    // Before: the flag fills its rectangle.
    EXPECT_EQ(Pixel(70, 184), kRed);
    EXPECT_EQ(Pixel(150, 184), kRed);
    EXPECT_EQ(Pixel(150, 200), kRed);
    EXPECT_EQ(CountPixels(60, 212, 200, 255, kRed), 0);

    // In still air its free end sags below the pinned edge.
    Frames(root.get(), 30);
    Draw(root.get());
    EXPECT_EQ(Pixel(150, 200), kBlack);
    EXPECT_EQ(CountPixels(60, 212, 200, 255, kRed), 0);

    // The wind lifts it above the edge it rested on, the pinned edge staying where it was.
    wind->mWindForce = 0.5f;
    Frames(root.get(), 60);
    Draw(root.get());
    EXPECT_EQ(Pixel(65, 184), kRed);
    EXPECT_GT(CountPixels(60, 212, 200, 255, kRed), 200);

    // Stopped, the flag is back in its rectangle.
    root->Stop();
    root->Update(0.0f);
    Draw(root.get());
    EXPECT_EQ(Pixel(150, 184), kRed);
    EXPECT_EQ(CountPixels(60, 212, 200, 255, kRed), 0);
}
