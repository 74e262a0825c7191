// The dynamic Bezier component: the points it drives and its springs, the kick and the damping, the
// share of the node's movement its free points take, the rest shape at stop, scaling, the debug
// switch, and lists and owners it cannot drive.
#include "support/MathPrinters.h"

#include "core/ZClock.h"
#include "physics/ZWindController.h"
#include "physics/components/ZComponentDynamicBezier.h"
#include "render/ZEngineStats.h"
#include "scene/ZBezierMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace
{
// A 100 x 50 Bezier mesh at (10, 20) under a root, with a dynamic Bezier on it.
struct BezierScene
{
    BezierScene() : root(new ZNode2D()), mesh(new ZBezierMesh()), bezier(new ZComponentDynamicBezier())
    {
        ZClock::GetGlobal().Reset();
        root->AttachChild(mesh.get());
        mesh->SetSize(vec2(100, 50));
        mesh->SetPosition(vec3(10, 20, 0));
        mesh->AddComponent(bezier.get());
    }
    ~BezierScene()
    {
        ZEngineStats::Instance()->DisableDynamicBezier = false;
        root->Stop();
    }
    // One frame long enough for one tick.
    void Tick()
    {
        ZClock::GetGlobal().Advance(0.02f);
        root->Update(0.02f);
    }
    std::map<std::string, vec2> Points() const
    {
        std::map<std::string, vec2> points;
        for (const auto& [name, point] : mesh->GetControlPoints())
            points[name] = *point;
        return points;
    }
    vec2 Point(const std::string& name) const { return *mesh->GetControlPoint(name); }

    ptr<ZNode2D> root;
    ptr<ZBezierMesh> mesh;
    ptr<ZComponentDynamicBezier> bezier;
};
} // namespace

TEST(DynamicBezier, AllTwelvePointsGiveTwelveParticlesAndSixtySixBodySprings)
{
    BezierScene scene;
    // Attached, nothing is built yet.
    EXPECT_TRUE(scene.bezier->mParticlesParams.empty());
    EXPECT_FALSE(scene.bezier->IsMultipleAllowed());
    scene.root->Start();
    const std::vector<std::string> order = { "BL",   "BR",   "CpB0", "CpB1", "CpL0", "CpL1",
                                             "CpR0", "CpR1", "CpT0", "CpT1", "TL",   "TR" };
    ASSERT_EQ(scene.bezier->mParticlesParams.size(), order.size());
    for (size_t i = 0; i < order.size(); ++i)
    {
        const ZDynamicBezierParticleParams& entry = scene.bezier->mParticlesParams[i];
        EXPECT_EQ(entry.PointName, order[i]);
        EXPECT_FALSE(entry.Fixed);
        EXPECT_EQ(entry.OriginalPos, scene.Point(order[i]));
    }
    EXPECT_EQ(scene.bezier->GetParticles().size(), 12u);
    EXPECT_EQ(scene.bezier->GetAnchors().size(), 12u);
    EXPECT_EQ(scene.bezier->GetShapeSprings().size(), 12u);
    ASSERT_EQ(scene.bezier->GetBodySprings().size(), 66u);
    // Particles and anchors start on the points in world space; the body springs keep their distances.
    const vec2 tl = scene.Point("TL") + vec2(10, 20);
    EXPECT_EQ(scene.bezier->GetParticles()[10].mParticle.mPosition, tl);
    EXPECT_EQ(scene.bezier->GetAnchors()[10].mPosition, tl);
    EXPECT_TRUE(scene.bezier->GetAnchors()[10].mFixed);
    const ZTimeCorrectSpring& bl_tr = scene.bezier->GetBodySprings()[10]; // pair (0, 11)
    EXPECT_FLOAT_EQ(bl_tr.mRestLength, (scene.Point("BL") - scene.Point("TR")).Length());
    EXPECT_FLOAT_EQ(bl_tr.mStiffness, 0.9f);
    EXPECT_FLOAT_EQ(scene.bezier->GetShapeSprings()[0].mRestLength, 0.0f);
    // Registered for wind while playing.
    const auto& listeners = ZWindController::Instance()->GetListeners();
    EXPECT_EQ(std::count(listeners.begin(), listeners.end(), static_cast<ZWindInterface*>(scene.bezier.get())), 1);
    // At rest nothing moves.
    const auto before = scene.Points();
    for (int i = 0; i < 5; ++i)
        scene.Tick();
    for (const auto& [name, point] : scene.Points())
        EXPECT_NEAR((point - before.at(name)).Length(), 0.0f, 1e-3f) << name;
    scene.root->Stop();
    EXPECT_EQ(std::count(listeners.begin(), listeners.end(), static_cast<ZWindInterface*>(scene.bezier.get())), 0);
}

TEST(DynamicBezier, AListDrivesOnlyItsPointsAndSkipsNamesTheMeshLacks)
{
    BezierScene scene;
    scene.bezier->mParticlesParams = { { "TL", false, vec2() }, { "Elbow", false, vec2() }, { "TR", true, vec2() } };
    scene.root->Start();
    // The list is used as it stands.
    EXPECT_EQ(scene.bezier->mParticlesParams.size(), 3u);
    ASSERT_EQ(scene.bezier->GetParticles().size(), 2u);
    EXPECT_EQ(scene.bezier->GetAnchors().size(), 2u);
    EXPECT_EQ(scene.bezier->GetShapeSprings().size(), 2u);
    EXPECT_EQ(scene.bezier->GetBodySprings().size(), 1u);
    EXPECT_FALSE(scene.bezier->GetParticles()[0].mParticle.mFixed);
    EXPECT_TRUE(scene.bezier->GetParticles()[1].mParticle.mFixed);
    EXPECT_EQ(scene.bezier->GetParticles()[1].mPoint, scene.mesh->GetControlPoint("TR"));
    for (int i = 0; i < 3; ++i)
        scene.Tick();
}

TEST(DynamicBezier, AnImpulseMovesTheFreePointsAndTheSpringsBringThemBack)
{
    BezierScene scene;
    scene.root->Start();
    scene.bezier->mParticlesParams[11].Fixed = true; // "TR"
    scene.bezier->Refresh();
    ASSERT_TRUE(scene.bezier->GetParticles()[11].mParticle.mFixed);
    const auto rest = scene.Points();
    scene.bezier->ApplyImpulse(vec2(0.1f, 0));
    scene.Tick();
    EXPECT_GT(scene.Point("TL").x, rest.at("TL").x + 0.1f);
    EXPECT_NEAR(scene.Point("TL").y, rest.at("TL").y, 1e-4f);
    EXPECT_EQ(scene.Point("TR"), rest.at("TR"));
    for (int i = 0; i < 300; ++i)
        scene.Tick();
    for (const auto& [name, point] : scene.Points())
        EXPECT_NEAR((point - rest.at(name)).Length(), 0.0f, 0.02f) << name;

    // Full damping stops every free particle at once.
    scene.bezier->ApplyImpulse(vec2(0.5f, 0));
    scene.Tick();
    auto& particles = scene.bezier->GetParticles();
    ASSERT_NE(particles[0].mParticle.mPosition, particles[0].mParticle.mPrevPosition);
    scene.bezier->ApplyVelocityDamping(0.0f);
    EXPECT_NE(particles[0].mParticle.mPosition, particles[0].mParticle.mPrevPosition);
    scene.bezier->ApplyVelocityDamping(1.0f);
    for (const auto& driven : particles)
    {
        if (!driven.mParticle.mFixed)
        {
            EXPECT_EQ(driven.mParticle.mPosition, driven.mParticle.mPrevPosition);
        }
    }
}

TEST(DynamicBezier, TheGlobalInfluenceCarriesItsShareOfTheNodesMovement)
{
    struct Case
    {
        float influence;
        float carried;
    };
    // The points are drawn after integration and before the springs of the same tick: a point
    // carried by s of a 10-unit move lies 10 - s behind in the node's space.
    for (const Case& c : { Case{ 0.5f, 5.0f }, Case{ 1.0f, 0.0f }, Case{ 0.0f, 0.0f } })
    {
        BezierScene scene;
        scene.bezier->SetGlobalInfluence(c.influence);
        scene.root->Start();
        scene.Tick();
        const vec2 rest = scene.Point("TL");
        scene.mesh->SetPosition(vec3(20, 20, 0));
        scene.Tick();
        EXPECT_NEAR(scene.Point("TL").x, rest.x - 10.0f + c.carried, 1e-3f) << c.influence;
        EXPECT_NEAR(scene.Point("TL").y, rest.y, 1e-3f) << c.influence;
    }
    // The setter keeps the value in [0, 1].
    ZComponentDynamicBezier bezier;
    for (const Case& c : { Case{ 1.5f, 1.0f }, Case{ -1.0f, 0.0f }, Case{ 0.25f, 0.25f } })
    {
        bezier.SetGlobalInfluence(c.influence);
        EXPECT_EQ(bezier.GetGlobalInfluence(), c.carried);
    }
    bezier.SetBodyStiffness(-1.0f);
    bezier.SetShapeStiffness(std::nanf(""));
    EXPECT_EQ(bezier.GetBodyStiffness(), 0.0f);
    EXPECT_EQ(bezier.GetShapeStiffness(), 0.0f);
}

TEST(DynamicBezier, StopRestoresThePointsAndScalingScalesTheBodySprings)
{
    BezierScene scene;
    const auto start = scene.Points();
    scene.root->Start();
    std::vector<float> lengths;
    for (const ZTimeCorrectSpring& s : scene.bezier->GetBodySprings())
        lengths.push_back(s.mRestLength);
    scene.mesh->SetScale(vec2(2, 2));
    scene.Tick();
    ASSERT_EQ(scene.bezier->GetBodySprings().size(), lengths.size());
    for (size_t k = 0; k < lengths.size(); ++k)
        EXPECT_NEAR(scene.bezier->GetBodySprings()[k].mRestLength, 2.0f * lengths[k], 1e-3f) << k;
    scene.bezier->ApplyImpulse(vec2(3, -2));
    for (int i = 0; i < 4; ++i)
        scene.Tick();
    EXPECT_NE(scene.Points(), start);
    scene.root->Stop();
    EXPECT_EQ(scene.Points(), start);
    EXPECT_TRUE(scene.bezier->GetParticles().empty());
    EXPECT_TRUE(scene.bezier->GetBodySprings().empty());
}

TEST(DynamicBezier, TheDebugSwitchHoldsTheMeshAndDisablingRebuildsIt)
{
    BezierScene scene;
    scene.root->Start();
    const auto rest = scene.Points();
    ZEngineStats::Instance()->DisableDynamicBezier = true;
    scene.bezier->ApplyImpulse(vec2(1, 0));
    for (int i = 0; i < 3; ++i)
        scene.Tick();
    EXPECT_EQ(scene.Points(), rest);
    // Cleared, the kick kept in the particles shows at the next tick.
    ZEngineStats::Instance()->DisableDynamicBezier = false;
    scene.Tick();
    EXPECT_GT(scene.Point("TL").x, rest.at("TL").x + 0.5f);
    // Disabling puts the mesh back at rest and rebuilds the particles there.
    scene.bezier->SetEnabled(false);
    EXPECT_FALSE(scene.bezier->IsEnabled());
    EXPECT_EQ(scene.Points(), rest);
    EXPECT_EQ(scene.bezier->GetParticles().size(), 12u);
    EXPECT_EQ(scene.bezier->GetParticles()[10].mParticle.mPosition, rest.at("TL") + vec2(10, 20));
}

TEST(DynamicBezier, WithoutABezierMeshItDoesNothing)
{
    ptr<ZNode2D> node(new ZNode2D());
    ptr<ZComponentDynamicBezier> bezier(new ZComponentDynamicBezier());
    // Disabled before any start, the way a scene file can hold it.
    bezier->SetEnabled(false);
    bezier->SetEnabled(true);
    node->AddComponent(bezier.get());
    node->Start();
    ZClock::GetGlobal().Advance(0.02f);
    node->Update(0.02f);
    bezier->Refresh();
    bezier->ApplyImpulse(vec2(1, 0));
    bezier->ApplyWind(nullptr, vec2(1, 0));
    node->Stop();
    EXPECT_EQ(bezier->GetMesh(), nullptr);
    EXPECT_TRUE(bezier->mParticlesParams.empty());
    EXPECT_TRUE(bezier->GetParticles().empty());
}
