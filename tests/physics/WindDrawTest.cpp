// Wind on the soft meshes in a headless frame, the whole frame windy with the wind blowing up: a red
// cloth flag pinned along its left edge sags in still air and rises above its top edge in the wind; a
// dynamic Bezier mesh takes wind only once it has been drawn and then bends above its top edge. Stop
// draws both at rest again.
#include "scene/DrawableTestFixture.h"
#include "support/PhysicsNodes.h"

#include "core/ZClock.h"
#include "physics/ZColliderQuad.h"
#include "physics/components/ZComponentCloth.h"
#include "physics/components/ZComponentDynamicBezier.h"
#include "physics/components/ZComponentWindArea.h"
#include "scene/ZBezierMesh.h"
#include "scene/ZSprite2DMesh.h"

#include <map>
#include <string>

using namespace physics_nodes;

namespace
{
class WindDraw : public DrawableTest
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
    // A wind area over the whole frame under root, blowing up with the force.
    static ZComponentWindArea* AddUpwind(ZNode2D* root, float force)
    {
        auto* area = new ZColliderQuad();
        root->AttachChild(area);
        area->Setup(vec2(256, 256), vec3(0, 256, 0));
        auto* wind = new ZComponentWindArea();
        wind->mWindDirection = vec2(0, 1);
        wind->mWindForce = force;
        area->AddComponent(wind);
        return wind;
    }
    std::string PutRed(const std::string& path)
    {
        return PutImage(path, 4, 4, [](int, int) { return RGBA(255, 0, 0); });
    }
    static std::map<std::string, vec2> Points(const ZBezierMesh* mesh)
    {
        std::map<std::string, vec2> points;
        for (const auto& [name, point] : mesh->GetControlPoints())
            points[name] = *point;
        return points;
    }
};
using ClothDraw = WindDraw;
using DynamicBezierDraw = WindDraw;
} // namespace

TEST_F(ClothDraw, TheWindLiftsTheFlagAboveTheEdgeItRestedOn)
{
    const std::string path = PutRed("cloth/flag.png");
    ptr<ZNode2D> root(new ZNode2D());
    ZComponentWindArea* wind = AddUpwind(root.get(), 0.0f);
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

TEST_F(DynamicBezierDraw, WindBendsTheMeshOnlyOnceItIsDrawn)
{
    const std::string path = PutRed("bezier/red.png");
    ptr<ZNode2D> root(new ZNode2D());
    AddUpwind(root.get(), 2.0f);
    // A 96 x 32 mesh from (64, 160) to (160, 192).
    auto* mesh = new ZBezierMesh();
    root->AttachChild(mesh);
    mesh->SetSize(vec2(96, 32));
    mesh->SetPosition(vec3(64, 192, 0));
    mesh->SetTexture(path);
    auto* bezier = new ZComponentDynamicBezier();
    bezier->SetShapeStiffness(0.05f);
    mesh->AddComponent(bezier);

    ZClock::GetGlobal().Reset();
    root->Start();
    const auto rest = Points(mesh);
    // Its texture still loading, the mesh is not on screen: the wind leaves it alone.
    Draw(root.get());
    EXPECT_FALSE(mesh->WasDrawn());
    Frames(root.get(), 10);
    EXPECT_EQ(Points(mesh), rest);

    FinishLoads();
    Draw(root.get());
    ASSERT_TRUE(mesh->WasDrawn());
    EXPECT_EQ(Pixel(112, 176), kRed);
    EXPECT_EQ(CountPixels(60, 196, 200, 255, kRed), 0);
    Frames(root.get(), 20);
    Draw(root.get());
    EXPECT_GT(Points(mesh).at("TL").y, rest.at("TL").y + 4.0f);
    EXPECT_GT(CountPixels(60, 196, 200, 255, kRed), 200);

    root->Stop();
    EXPECT_EQ(Points(mesh), rest);
    Draw(root.get());
    EXPECT_EQ(Pixel(112, 176), kRed);
    EXPECT_EQ(CountPixels(60, 196, 200, 255, kRed), 0);
}
