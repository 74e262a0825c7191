// The demo level's breeze: the flag pinned to its pole streams out with the wind and the reeds lean
// with it while the level plays, and all of them are back in place once it stops.
#include "support/PhysicsNodes.h"

#include "core/ZClock.h"
#include "physics/ZBody.h"
#include "physics/ZParticle.h"
#include "physics/components/ZComponentBranch.h"
#include "physics/components/ZComponentCloth.h"
#include "physics/components/ZComponentWindArea.h"
#include "scene/ZSprite2DMesh.h"
#include "support/DemoLevel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace physics_nodes;

TEST(DemoWind, TheFlagStreamsAndTheReedsLeanInTheBreezeAndStopPutsThemBack)
{
    ptr<ZNode2D> root(AnyCast<ZNode2D*>(ztest::LoadDemoLevel()));
    ASSERT_NE(root, nullptr);
    ZNode2D* breeze = root->FindNode("root/breeze");
    auto* flag = dynamic_cast<ZSprite2DMesh*>(root->FindNode("root/flag"));
    ZNode2D* reed = root->FindNode("root/reed");
    ASSERT_TRUE(breeze && flag && reed);
    auto* wind = dynamic_cast<ZComponentWindArea*>(breeze->GetComponent("WindArea"));
    auto* cloth = dynamic_cast<ZComponentCloth*>(flag->GetComponent("Cloth"));
    auto* branch = dynamic_cast<ZComponentBranch*>(reed->GetComponent("Branch"));
    ASSERT_TRUE(wind && cloth && branch);
    EXPECT_GT(wind->GetWind().x, 0.0f);
    // The flag's saved list pins its left column to the pole: 5 x 4 vertices, the first 4 fixed.
    const ZMesh& mesh = flag->GetMesh();
    ASSERT_EQ(mesh.GetVertexCount(), 20u);
    ASSERT_EQ(cloth->mParticlesParams.size(), 20u);
    std::vector<vec2> rest;
    for (uint32_t i = 0; i < 20; ++i)
    {
        const vec3& p = mesh.GetVertex(i)->mPosition;
        rest.push_back(vec2(p.x, p.y));
        EXPECT_EQ(cloth->mParticlesParams[i].Fixed, i < 4) << i;
        EXPECT_NEAR((cloth->mParticlesParams[i].OriginalPos - rest[i]).Length(), 0.0f, 1e-3f) << i;
    }

    ZClock::GetGlobal().Reset();
    root->Start();
    World()->SetPaused(false);
    float lean = 0.0f;
    for (int i = 0; i < 240; ++i)
    {
        ZClock::GetGlobal().Advance(1.0f / 60.0f);
        World()->Update(1.0f / 60.0f);
        root->Update(1.0f / 60.0f);
        lean = std::max(lean, reed->GetRotation());
    }
    World()->SetPaused(true);
    // The wind blows right: the reed leans clockwise within its range, the flag's pins stay on the
    // pole and its free end stays a flag's length out, neither torn nor fallen.
    EXPECT_GT(lean, 2.0f);
    EXPECT_LT(lean, 45.0f);
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_NEAR((vec2(mesh.GetVertex(i)->mPosition.x, mesh.GetVertex(i)->mPosition.y) - rest[i]).Length(), 0.0f, 1e-3f);
    float moved = 0.0f;
    for (uint32_t i = 4; i < 20; ++i)
    {
        const vec3& p = mesh.GetVertex(i)->mPosition;
        moved = std::max(moved, (vec2(p.x, p.y) - rest[i]).Length());
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    }
    EXPECT_GT(moved, 1.0f);
    const vec3& end = mesh.GetVertex(19)->mPosition;
    EXPECT_GT(end.x, 120.0f);
    EXPECT_LT(end.x, 200.0f);

    root->Stop();
    root->Update(0.0f);
    EXPECT_EQ(reed->GetRotation(), 0.0f);
    for (uint32_t i = 0; i < 20; ++i)
        EXPECT_NEAR((vec2(mesh.GetVertex(i)->mPosition.x, mesh.GetVertex(i)->mPosition.y) - rest[i]).Length(), 0.0f, 1e-3f) << i;
}
