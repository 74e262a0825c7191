// Physics in whole scenes: a crate that falls onto the ground and comes to rest, drawn into a headless
// frame, and the demo level's crates, prefab crate and rope once it has played, and a ray cast down
// through its pile of crates.
#include "support/PhysicsNodes.h"
#include "support/RenderTestFixture.h"

#include "physics/ZBody.h"
#include "physics/ZParticle.h"
#include "physics/components/ZComponentPolygonRender.h"
#include "physics/components/ZComponentRope.h"
#include "scene/ZPrefabNode.h"
#include "scene/ZSprite2D.h"
#include "support/DemoLevel.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace physics_nodes;

namespace
{
ZColliderQuad* AddFilledCrate(ZNode2D* root, const vec2& size, const vec3& position, bool dynamic, const ZColor& color)
{
    ZColliderQuad* quad = AddCrate(root, "crate", size, position, dynamic);
    quad->SetColor(color);
    quad->AddComponent(new ZComponentPolygonRender());
    return quad;
}

class CrateFallDraw : public RenderTest
{
protected:
    void Draw(ZNode2D* root)
    {
        gRender.Clear(GL_COLOR_BUFFER_BIT);
        root->Visit();
        gRender.Flush();
    }
};
} // namespace

TEST_F(CrateFallDraw, ACrateFallsOntoTheGroundAndComesToRest)
{
    ptr<ZNode2D> root(new ZNode2D());
    // Ground from y 0 to 40; a 40 x 40 crate whose bottom starts 40 above it.
    AddFilledCrate(root.get(), vec2(256, 40), vec3(0, 40, 0), false, ZColor(0, 1, 0, 1));
    ZColliderQuad* crate = AddFilledCrate(root.get(), vec2(40, 40), vec3(100, 120, 0), true, ZColor(1, 0, 0, 1));
    Draw(root.get());
    EXPECT_EQ(Pixel(120, 100), kRed);
    EXPECT_EQ(Pixel(120, 60), kBlack);
    EXPECT_EQ(Pixel(120, 20), kGreen);

    root->Start();
    Play(root.get(), 240);
    const vec2 landed = RigidBodyOf(crate)->GetBody()->GetPosition();
    Play(root.get(), 60);
    const vec2 rested = RigidBodyOf(crate)->GetBody()->GetPosition();
    EXPECT_NEAR(rested.y, 60.0f, 1.5f);
    EXPECT_NEAR(rested.x, 120.0f, 0.5f);
    EXPECT_LT((rested - landed).Length(), 0.05f);
    EXPECT_NEAR(crate->GetRotation(), 0.0f, 0.5f);

    Draw(root.get());
    EXPECT_EQ(Pixel(120, 60), kRed);
    EXPECT_EQ(Pixel(120, 100), kBlack);
    EXPECT_EQ(Pixel(120, 20), kGreen);
    EXPECT_EQ(Pixel(95, 60), kBlack);
    root->Stop();
}

TEST(DemoPhysics, CratesFallOntoTheGroundAndEachOtherAndTheRopeHangsFromItsPeg)
{
    Any loaded = ztest::LoadDemoLevel();
    ptr<ZNode2D> root(AnyCast<ZNode2D*>(loaded));
    ASSERT_NE(root, nullptr);
    // The crate on top comes from its prefab: a collider with its body and the crate's picture.
    auto* prefab = dynamic_cast<ZPrefabNode*>(root->FindNode("root/crateOnTop"));
    ASSERT_NE(prefab, nullptr);
    ZNode2D* onTop = prefab->GetPrefabRoot();
    ASSERT_NE(onTop, nullptr);
    EXPECT_EQ(onTop->GetName(), "prefabs/crate.json");
    ASSERT_NE(RigidBodyOf(onTop), nullptr);
    ASSERT_EQ(onTop->GetChildsCount(), 1);
    auto* boards = dynamic_cast<ZSprite2D*>(onTop->GetChildNode(0));
    ASSERT_NE(boards, nullptr);
    EXPECT_EQ(boards->GetTexturePath(), "sprites/crate.png");

    ZNode2D* crate = root->FindNode("root/crate");
    ZNode2D* small = root->FindNode("root/crateSmall");
    ZNode2D* ground = root->FindNode("root/ground");
    ZNode2D* rope = root->FindNode("root/rope");
    ASSERT_TRUE(crate && small && ground && rope);
    ASSERT_NE(RigidBodyOf(ground), nullptr);
    EXPECT_FALSE(RigidBodyOf(ground)->IsDynamic());
    auto* ropeComponent = dynamic_cast<ZComponentRope*>(rope->GetComponent("Rope"));
    ASSERT_NE(ropeComponent, nullptr);

    root->Start();
    ZBody* ropeBody = ropeComponent->GetBody();
    ASSERT_EQ(ropeBody->mParticles.size(), 8u);
    const float ropeEndAtStart = ropeBody->mParticles.back()->mPosition.y;
    const vec2 ropeStart = ropeBody->mParticles.front()->mPosition;
    Play(root.get(), 180);

    // Bottoms: the ground's top is at y 208; the big crate is 144 high.
    auto bottom = [](ZNode2D* node) {
        ZBody* body = RigidBodyOf(node)->GetBody();
        float low = body->mParticles[0]->mPosition.y;
        for (ZParticle* p : body->mParticles)
            low = std::min(low, p->mPosition.y);
        return low;
    };
    EXPECT_NEAR(bottom(crate), 208.0f, 2.0f);
    EXPECT_NEAR(bottom(small), 208.0f, 2.0f);
    EXPECT_NEAR(bottom(onTop), 352.0f, 3.0f);
    EXPECT_LT(RigidBodyOf(crate)->GetBody()->mLinearVelocity.Length(), 0.01f);
    // The rope sags under its first particle, which stays on the peg.
    EXPECT_LT(ropeBody->mParticles.back()->mPosition.y, ropeEndAtStart - 5.0f);
    EXPECT_LT((ropeBody->mParticles.front()->mPosition - ropeStart).Length(), 2.0f);

    // A ray cast down through the pile meets the crate on top first, then, past it, the big crate.
    const ZRay2D down(vec2(1150, 1000), vec2(0, -1));
    const ZNodeRayCastInfo hit = ZCollider2D::RayCast(root.get(), down, 2000.0f, {});
    ASSERT_FALSE(hit.IsNull);
    EXPECT_EQ(hit.Collider.Get(), onTop);
    EXPECT_NEAR(hit.Point.y, bottom(onTop) + 76.8f, 3.0f);
    const ZNodeRayCastInfo below = ZCollider2D::RayCast(root.get(), down, 2000.0f,
                                                        [&](ZCollider2D* c) { return c != onTop; });
    EXPECT_EQ(below.Collider.Get(), crate);
    root->Stop();
}

// The peg taken out of the level during play: the rope's tie to it lets go and the rope falls.
TEST(DemoPhysics, TheRopeFallsWhenItsPegIsDeletedDuringPlay)
{
    Any loaded = ztest::LoadDemoLevel();
    ptr<ZNode2D> root(AnyCast<ZNode2D*>(loaded));
    ASSERT_NE(root, nullptr);
    ZNode2D* peg = root->FindNode("@peg");
    ZNode2D* rope = root->FindNode("root/rope");
    ASSERT_TRUE(peg && rope && peg->GetParent());
    auto* ropeComponent = dynamic_cast<ZComponentRope*>(rope->GetComponent("Rope"));
    ASSERT_NE(ropeComponent, nullptr);
    root->Start();
    Play(root.get(), 30);
    const vec2 held = ropeComponent->GetBody()->mParticles.front()->mPosition;
    peg->GetParent()->DetachChild(peg);
    Play(root.get(), 210);
    const vec2 end = ropeComponent->GetBody()->mParticles.front()->mPosition;
    EXPECT_LT(end.y, held.y - 100.0f) << held.x << ", " << held.y << " -> " << end.x << ", " << end.y;
    root->Stop();
}
