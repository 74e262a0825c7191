// The cloth component: its body from the sprite mesh, the diagonal rule, pins that follow the node,
// rest shapes at stop, the parameter list through scene files, wind, and the mesh changing under it.
#include "support/MathPrinters.h"
#include "support/PhysicsNodes.h"

#include "core/ZClock.h"
#include "core/ObjectJson.h"
#include "core/ZTypeManager.h"
#include "physics/ZBody.h"
#include "physics/ZColliderQuad.h"
#include "physics/ZParticle.h"
#include "physics/ZSpring.h"
#include "physics/ZWindController.h"
#include "physics/components/ZComponentCloth.h"
#include "physics/components/ZComponentWindArea.h"
#include "scene/ZSprite2DMesh.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace physics_nodes;

namespace
{
// Builds a root, a sprite mesh and a cloth on it, and checks the body that the cloth makes from
// the mesh vertices. Attaching the component builds the body, so particles and springs can be read
// before anything plays. Start puts that body in the shared world and registers the cloth for
// wind. While playing, pinned particles follow the node and free ones move the mesh vertices, and
// Stop undoes both registrations and brings back the rest shape. A change of grid during play
// replaces the body at the latest by the next root update.
struct ClothScene
{
    // Columns and rows count vertices, not cells: 3 by 3 on a size of 2 by 2 gives four cells of
    // side 1. The cloth is added last because attaching it reads the finished grid and the node's
    // placement.
    ClothScene(int columns, int rows, float rotation = 0.0f)
        : root(new ZNode2D()), sprite(new ZSprite2DMesh()), cloth(new ZComponentCloth())
    {
        root->AttachChild(sprite.get());
        sprite->SetPosition(vec3(10, 20, 0));
        sprite->SetRotation(rotation);
        sprite->SetSize(vec2(2, 2));
        sprite->SetHSegments(columns);
        sprite->SetVSegments(rows);
        sprite->AddComponent(cloth.get());
    }
    // Runs even when an ASSERT leaves a test early, so no body or wind listener stays behind for
    // the next test. Tests that stop the root themselves stop it a second time here.
    ~ClothScene() { root->Stop(); }
    ZBody* Body() const { return cloth->GetBody(); }
    // The position is local to the sprite, while particles are in world coordinates, so comparing
    // the two needs the node's position added.
    vec2 Vertex(size_t i) const
    {
        const vec3& p = sprite->GetMesh().GetVertex(i)->mPosition;
        return vec2(p.x, p.y);
    }

    ptr<ZNode2D> root;
    ptr<ZSprite2DMesh> sprite;
    // Held here as well as by the sprite, so the component outlives RemoveComponent and can be
    // attached again.
    ptr<ZComponentCloth> cloth;
};

// The tolerance absorbs the rounding that a turned node leaves in the particle positions.
bool AxisAligned(const ZSpring* s)
{
    const vec2 d = s->mA->mPosition - s->mB->mPosition;
    return std::fabs(d.x) < 1e-4f || std::fabs(d.y) < 1e-4f;
}
} // namespace

TEST(Cloth, AGridOfThreeByThreeGivesNineParticlesAndTwelveSprings)
{
    ClothScene scene(3, 3);
    ZBody* body = scene.Body();
    ASSERT_EQ(body->mParticles.size(), 9u);
    // Three rows of two horizontal springs and three columns of two vertical ones make 12; a
    // spring on any cell diagonal would raise the count.
    ASSERT_EQ(body->mConstraints.size(), 12u);
    for (ZConstraint* c : body->mConstraints)
    {
        // The checked cast proves the constraint type here; the later tests rely on it with a
        // static_cast.
        auto* spring = dynamic_cast<ZSpring*>(c);
        ASSERT_NE(spring, nullptr);
        EXPECT_TRUE(AxisAligned(spring));
        EXPECT_FLOAT_EQ(spring->mStiffness, 0.005f);
    }
    EXPECT_TRUE(body->mOutlineSprings.empty());
    EXPECT_TRUE(body->mConvexParts.empty());
    EXPECT_TRUE(body->mShapeMatching);
    EXPECT_FLOAT_EQ(body->mShapeMatchingFactor, 0.005f);
    ASSERT_EQ(body->mShapeTargets.size(), 9u);
    // Particles at the vertices' world positions; entries named by index with the local positions.
    ASSERT_EQ(scene.cloth->mParticlesParams.size(), 9u);
    for (size_t i = 0; i < 9; ++i)
    {
        const ZDynamicBezierParticleParams& entry = scene.cloth->mParticlesParams[i];
        EXPECT_EQ(entry.PointName, std::to_string(i));
        EXPECT_FALSE(entry.Fixed);
        EXPECT_EQ(entry.OriginalPos, scene.Vertex(i));
        EXPECT_EQ(body->mParticles[i]->mPosition, scene.Vertex(i) + vec2(10, 20));
        EXPECT_FLOAT_EQ(body->mParticles[i]->mInvMass, 1.0f);
    }
}

TEST(Cloth, OnANodeTurnedByFortyFiveDegreesOnlyTheCellDiagonalsGetSprings)
{
    // Turned by 45 degrees, the grid's edges lie along neither axis, while the cell diagonals do.
    ClothScene scene(3, 3, 45.0f);
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(scene.Body()->mConstraints.empty());
    for (ZConstraint* c : scene.Body()->mConstraints)
    {
        auto* spring = static_cast<ZSpring*>(c);
        const vec2 d = spring->mA->mPosition - spring->mB->mPosition;
        // A cell diagonal of the unturned grid lies on an axis once turned.
        EXPECT_TRUE(AxisAligned(spring)) << d;
    }
    // Four cells give one spring each; both diagonals of every cell would give eight.
    EXPECT_EQ(scene.Body()->mConstraints.size(), 4u);
}

TEST(Cloth, SettersClampAndReachTheBody)
{
    ClothScene scene(3, 3);
    struct Case
    {
        float in;
        float stored;
    };
    // NaN must be stored as 0. The exact comparisons below would also fail if it got through,
    // since NaN equals nothing.
    for (const Case& c : { Case{ 0.3f, 0.3f }, Case{ -1.0f, 0.0f }, Case{ std::nanf(""), 0.0f } })
    {
        scene.cloth->SetCoeff(c.in);
        scene.cloth->SetShapeCoeff(c.in);
        EXPECT_EQ(scene.cloth->GetCoeff(), c.stored);
        EXPECT_EQ(scene.Body()->mShapeMatchingFactor, c.stored);
        for (ZConstraint* s : scene.Body()->mConstraints)
            EXPECT_EQ(static_cast<ZSpring*>(s)->mStiffness, c.stored);
    }
}

TEST(Cloth, PinsFollowTheNodeAndStopRestoresTheRestShape)
{
    ClothScene scene(3, 3);
    // Vertex 6 is on the top row of the grid; pin the top row.
    std::vector<size_t> pinned;
    // Vertices 0 and 8 are opposite corners, so the larger of their y values is the top row
    // whichever way the rows run.
    for (size_t i = 0; i < 9; ++i)
        if (scene.Vertex(i).y == std::max({ scene.Vertex(0).y, scene.Vertex(8).y }))
            pinned.push_back(i);
    ASSERT_EQ(pinned.size(), 3u);
    for (size_t i : pinned)
        scene.cloth->mParticlesParams[i].Fixed = true;
    // Copied before Start, because playing writes the simulated shape into these same vertices.
    std::vector<vec2> rest;
    for (size_t i = 0; i < 9; ++i)
        rest.push_back(scene.Vertex(i));

    scene.root->Start();
    EXPECT_TRUE(std::find(World()->mBodies.begin(), World()->mBodies.end(), scene.Body()) != World()->mBodies.end());
    for (size_t i : pinned)
        EXPECT_TRUE(scene.Body()->mParticles[i]->mFixed);
    // Moves the node by 10 in x during play. Pinned particles must land at rest + (20, 20) in the
    // world, which leaves their local vertices unchanged.
    scene.sprite->SetPosition(vec3(20, 20, 0));
    Play(scene.root.get(), 30);
    for (size_t i : pinned)
    {
        EXPECT_EQ(scene.Body()->mParticles[i]->mPosition, rest[i] + vec2(20, 20));
        EXPECT_EQ(scene.Vertex(i), rest[i]);
    }
    // The free vertices hang and swing after the moved node.
    size_t free = pinned[0] == 0 ? 8 : 0;
    EXPECT_NE(scene.Vertex(free), rest[free]);

    scene.root->Stop();
    // The vertices are read after one more update, so the rest shape must survive that pass too.
    // The match is exact, which springs merely settling would not give.
    scene.root->Update(0.0f);
    for (size_t i = 0; i < 9; ++i)
        EXPECT_EQ(scene.Vertex(i), rest[i]) << i;
    EXPECT_TRUE(std::find(World()->mBodies.begin(), World()->mBodies.end(), scene.Body()) == World()->mBodies.end());
}

TEST(Cloth, TheParameterListSurvivesSceneFilesAtItsLength)
{
    ZTypeManager::Instance().ReflectAllTypes();
    ClothScene scene(3, 3);
    scene.cloth->mParticlesParams[4].Fixed = true;
    // The vertices are 1 apart, so this point is on none of them: a list refilled from the mesh on
    // loading would show.
    scene.cloth->mParticlesParams[4].OriginalPos = vec2(0.5f, 0.25f);
    std::string text = SerializeToJson(MakeObjectValue(scene.root.get()));
    // The second round reads what the first one wrote from the loaded scene. Entries appended to
    // those made on attach would show as a length above 9.
    for (int round = 0; round < 2; ++round)
    {
        ptr<ZNode2D> read(AnyCast<ZNode2D*>(DeserializeFromJson(text)));
        ASSERT_TRUE(read);
        ASSERT_EQ(read->GetChildsCount(), 1);
        auto* cloth = dynamic_cast<ZComponentCloth*>(read->GetChildNode(0)->GetComponent("Cloth"));
        ASSERT_NE(cloth, nullptr);
        ASSERT_EQ(cloth->mParticlesParams.size(), 9u);
        EXPECT_TRUE(cloth->mParticlesParams[4].Fixed);
        EXPECT_EQ(cloth->mParticlesParams[4].OriginalPos, vec2(0.5f, 0.25f));
        text = SerializeToJson(MakeObjectValue(read.get()));
    }
}

TEST(Cloth, WindPushesOnlyTheFreeParticlesInsideTheArea)
{
    ClothScene scene(3, 3);
    scene.cloth->mParticlesParams[0].Fixed = true;
    ptr<ZColliderQuad> area(new ZColliderQuad());
    // Covers -50 to 50 on both axes, and so the whole cloth near (10, 20).
    area->Setup(vec2(100, 100), vec3(-50, 50, 0));
    scene.root->Start();
    std::vector<vec2> before;
    for (ZParticle* p : scene.Body()->mParticles)
        before.push_back(p->mPosition);
    // Called directly with no world step in between, so gravity and springs have no part in the
    // movement checked below.
    scene.cloth->ApplyWind(area.get(), vec2(1, 0));
    EXPECT_EQ(scene.Body()->mParticles[0]->mPosition, before[0]);
    for (size_t i = 1; i < 9; ++i)
        EXPECT_GT(scene.Body()->mParticles[i]->mPosition.x, before[i].x);
    // Registered while playing only.
    const auto& listeners = ZWindController::Instance()->GetListeners();
    // The cast gives the address of the interface part of the component, which is what the list
    // holds and may differ from the component's own address.
    EXPECT_EQ(std::count(listeners.begin(), listeners.end(), static_cast<ZWindInterface*>(scene.cloth.get())), 1);
    scene.root->Stop();
    EXPECT_EQ(std::count(listeners.begin(), listeners.end(), static_cast<ZWindInterface*>(scene.cloth.get())), 0);
}

TEST(Cloth, ANewGridRebuildsTheBodyAndASecondAttachReleasesTheFirst)
{
    ClothScene scene(3, 3);
    scene.root->Start();
    ASSERT_EQ(scene.Body()->mParticles.size(), 9u);
    const auto& bodies = World()->mBodies;
    // Compared relative to this count, so other bodies in the shared world do not matter.
    const size_t bodyCount = bodies.size();
    // A grid of other size while playing: a new body in the world, the old one gone.
    scene.sprite->SetHSegments(4);
    scene.root->Update(0.0f);
    ZBody* second = scene.Body();
    EXPECT_EQ(second->mParticles.size(), 12u);
    EXPECT_EQ(scene.cloth->mParticlesParams.size(), 12u);
    // An unchanged total with the new body present once means that the old one has left.
    EXPECT_EQ(bodies.size(), bodyCount);
    EXPECT_EQ(std::count(bodies.begin(), bodies.end(), second), 1);
    Play(scene.root.get(), 3);
    // Fewer vertices than before: the list shrinks with the grid and nothing reads past it.
    scene.sprite->SetVSegments(2);
    // Wind arrives between the change of grid and the next update, when the body may still have 12
    // particles for a mesh of 4 by 2 vertices.
    EXPECT_NO_FATAL_FAILURE(scene.cloth->ApplyWind(nullptr, vec2(1, 0)));
    scene.root->Update(0.0f);
    EXPECT_EQ(scene.cloth->mParticlesParams.size(), 8u);
    Play(scene.root.get(), 3);
    // Removed and attached again: the earlier body leaves the world.
    scene.sprite->RemoveComponent(scene.cloth.get());
    EXPECT_EQ(bodies.size(), bodyCount - 1);
    scene.sprite->AddComponent(scene.cloth.get());
    EXPECT_EQ(scene.Body()->mParticles.size(), 8u);
}

TEST(Cloth, WithoutASpriteMeshTheClothIsEmptyAndInert)
{
    ptr<ZNode2D> node(new ZNode2D());
    ptr<ZComponentCloth> cloth(new ZComponentCloth());
    node->AddComponent(cloth.get());
    // The body exists even without a mesh, only empty, and the full cycle of start, update, wind
    // and stop must run on it.
    ASSERT_NE(cloth->GetBody(), nullptr);
    EXPECT_TRUE(cloth->GetBody()->mParticles.empty());
    node->Start();
    node->Update(0.1f);
    cloth->ApplyWind(nullptr, vec2(1, 0));
    node->Stop();
    EXPECT_TRUE(cloth->mParticlesParams.empty());
}
