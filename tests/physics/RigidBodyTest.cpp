// The rigid-body component: the body it builds from its collider, the body types and the mass rule,
// node and body tied every frame, start, stop and reset, and scale baking.
#include "core/ZTypeManager.h"
#include "physics/ZBody.h"
#include "physics/ZColliderEllipse.h"
#include "physics/ZColliderQuad.h"
#include "physics/ZParticle.h"
#include "physics/ZPhysicsManager.h"
#include "physics/ZPhysicsWorld.h"
#include "physics/components/ZComponentRigidBody.h"

#include <gtest/gtest.h>

namespace
{
// Every test here shares the one world held by the manager, so its paused state and the bodies in
// it carry over from test to test unless they are put back.
ZPhysicsWorld* World()
{
    return ZPhysicsManager::Instance()->GetWorld();
}

// A quad collider of the size at the position (anchor at its top-left corner) under a plain root.
struct QuadScene
{
    // The quad is attached and given its size and place before the component is added, because
    // adding the component builds the body at once: tests read the particles straight after this,
    // with no start or update between.
    explicit QuadScene(const vec2& size, const vec3& position, bool dynamic = true)
        : root(new ZNode2D()), quad(new ZColliderQuad()), body(new ZComponentRigidBody(dynamic))
    {
        root->AttachChild(quad.get());
        quad->Setup(size, position);
        quad->AddComponent(body.get());
    }
    // Runs also when an ASSERT leaves a test early, so the shared world doesn't keep this body or
    // go on running. A test may already have stopped the root itself; stopping it again here has
    // to be harmless.
    ~QuadScene()
    {
        root->Stop();
        World()->SetPaused(true);
    }

    // Plays frames with the shared world running, as the game scene does.
    void Play(int frames)
    {
        // The world stays running after the call; the destructor pauses it again.
        World()->SetPaused(false);
        for (int i = 0; i < frames; ++i)
        {
            // The world steps before the nodes update, so the nodes tie themselves to where the
            // bodies are after this frame's step, not the previous one.
            World()->Update(1.0f / 60.0f);
            root->Update(1.0f / 60.0f);
        }
    }

    ptr<ZNode2D> root;
    ptr<ZColliderQuad> quad;
    ptr<ZComponentRigidBody> body;
};

vec2 XY(const vec3& v)
{
    return vec2(v.x, v.y);
}
} // namespace

TEST(RigidBody, AQuadGivesFourParticlesFourOutlineSpringsAndSixConstraintsWhereItIsDrawn)
{
    QuadScene scene(vec2(4, 2), vec3(10, 20, 0));
    ZBody* body = scene.body->GetBody();
    // The counts are asserted, not just expected, since the loop below indexes the particles.
    ASSERT_EQ(body->mParticles.size(), 4u);
    ASSERT_EQ(body->mConvexParts.size(), 1u);
    // Four corners give four edges, and one constraint for each pair of corners: 4 * 3 / 2 = 6.
    EXPECT_EQ(body->mOutlineSprings.size(), 4u);
    EXPECT_EQ(body->mConstraints.size(), 6u);
    // Building the body moves the anchor from the corner to the middle, in units and not as a
    // fraction: half of 4 x 2 is (2, 1).
    EXPECT_FALSE(scene.quad->IsAnchorPercent());
    EXPECT_FLOAT_EQ(scene.quad->GetAnchor().x, 2.0f);
    EXPECT_FLOAT_EQ(scene.quad->GetAnchor().y, 1.0f);
    // The node's position names the body's centre, and the body sits where the quad was drawn.
    const vec2 centre = body->GetPosition();
    EXPECT_NEAR(scene.quad->GetPosition().x, centre.x, 1e-4f);
    EXPECT_NEAR(scene.quad->GetPosition().y, centre.y, 1e-4f);
    const std::vector<vec2> outline = scene.quad->GetWorldPolygon();
    ASSERT_EQ(outline.size(), 4u);
    // Particle i must be corner i of the outline, so the order counts as well as the places.
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(body->mParticles[i]->mPosition.x, outline[i].x, 1e-4f) << i;
        EXPECT_NEAR(body->mParticles[i]->mPosition.y, outline[i].y, 1e-4f) << i;
    }
    EXPECT_EQ(body->mType, ZBody::Dynamic);
    // Automatic mass is the area: 4 * 2 = 8.
    EXPECT_FLOAT_EQ(body->mMass, 8.0f);
}

TEST(RigidBody, AnOwnerWithoutAPolygonBuildsNothing)
{
    ptr<ZNode2D> root(new ZNode2D());
    ptr<ZNode2D> plain(new ZNode2D());
    ptr<ZColliderEllipse> ellipse(new ZColliderEllipse());
    root->AttachChild(plain.get());
    root->AttachChild(ellipse.get());
    ellipse->SetSize(vec2(3, 3));
    ptr<ZComponentRigidBody> onPlain(new ZComponentRigidBody(true));
    ptr<ZComponentRigidBody> onEllipse(new ZComponentRigidBody(true));
    plain->AddComponent(onPlain.get());
    ellipse->AddComponent(onEllipse.get());
    EXPECT_TRUE(onPlain->GetBody()->mParticles.empty());
    EXPECT_TRUE(onEllipse->GetBody()->mParticles.empty());
    // With no polygon there is no centre to move the node to, so its position stays as it was.
    EXPECT_EQ(plain->GetPosition().x, 0.0f);
    // Once the ellipse has points, the body follows.
    ellipse->SetPointNumber(6);
    onEllipse->RebuildBody();
    EXPECT_EQ(onEllipse->GetBody()->mParticles.size(), 6u);
    // Again one constraint per pair of points: 6 * 5 / 2 = 15.
    EXPECT_EQ(onEllipse->GetBody()->mConstraints.size(), 15u);
}

TEST(RigidBody, SensorAndStaticBodiesAreFixedAndMasslessAndDynamicTakesItsAreaBack)
{
    QuadScene scene(vec2(2, 3), vec3(0, 0, 0));
    ZComponentRigidBody& rb = *scene.body;
    // Sensor overrides dynamic without clearing it, which is why SetSensor(false) below brings the
    // dynamic type back with no call to SetDynamic.
    rb.SetSensor(true);
    EXPECT_EQ(rb.GetBody()->mType, ZBody::Sensor);
    EXPECT_EQ(rb.GetMass(), 0.0f);
    for (ZParticle* p : rb.GetBody()->mParticles)
    {
        EXPECT_TRUE(p->mFixed);
        EXPECT_EQ(p->mInvMass, 0.0f);
    }
    rb.SetSensor(false);
    EXPECT_EQ(rb.GetBody()->mType, ZBody::Dynamic);
    // The mass zeroed by the sensor type is worked out again from the area, 2 * 3 = 6.
    EXPECT_FLOAT_EQ(rb.GetMass(), 6.0f);
    for (ZParticle* p : rb.GetBody()->mParticles)
        EXPECT_FALSE(p->mFixed);
    rb.SetDynamic(false);
    EXPECT_EQ(rb.GetBody()->mType, ZBody::Static);
    EXPECT_EQ(rb.GetMass(), 0.0f);
    // Dynamic again without automatic mass: massless until a mass is set.
    rb.SetAutoMass(false);
    rb.SetDynamic(true);
    EXPECT_EQ(rb.GetMass(), 0.0f);
    rb.SetMass(2.0f);
    // A set mass reaches the body at once, as its inverse: 1 / 2 = 0.5.
    EXPECT_FLOAT_EQ(rb.GetBody()->mInvMass, 0.5f);
}

TEST(RigidBody, StartAndStopReturnTheNodeToItsPlacementAndItsBodyType)
{
    QuadScene scene(vec2(2, 2), vec3(5, 5, 0));
    // Taken after the body was built, so these are the centred position and anchor, not the corner
    // passed to Setup.
    const vec3 position = scene.quad->GetPosition();
    const vec2 anchor = scene.quad->GetAnchor();
    // Set before Start, so that 10 degrees belongs to the placement Stop must bring back.
    scene.quad->SetRotation(10.0f);
    scene.root->Start();
    EXPECT_EQ(scene.body->GetBody()->GetWorld(), World());
    scene.Play(30);
    EXPECT_LT(scene.quad->GetPosition().y, position.y - 0.1f);
    // A change made during play: Stop has to undo this along with the movement.
    scene.body->SetDynamic(false);

    scene.root->Stop();
    EXPECT_EQ(scene.body->GetBody()->GetWorld(), nullptr);
    EXPECT_NEAR(scene.quad->GetPosition().x, position.x, 1e-4f);
    EXPECT_NEAR(scene.quad->GetPosition().y, position.y, 1e-4f);
    EXPECT_FLOAT_EQ(scene.quad->GetRotation(), 10.0f);
    EXPECT_FALSE(scene.quad->IsAnchorPercent());
    EXPECT_FLOAT_EQ(scene.quad->GetAnchor().x, anchor.x);
    EXPECT_FLOAT_EQ(scene.quad->GetAnchor().y, anchor.y);
    EXPECT_TRUE(scene.body->IsDynamic());
    // The body goes back together with the node and loses its speed; otherwise the next start
    // would begin with the old fall.
    EXPECT_NEAR(scene.body->GetBody()->GetPosition().y, position.y, 1e-4f);
    EXPECT_EQ(scene.body->GetBody()->mLinearVelocity.Length(), 0.0f);
}

TEST(RigidBody, AMasslessBodyFollowsItsNodeDuringPlay)
{
    QuadScene scene(vec2(2, 2), vec3(0, 0, 0));
    scene.body->SetAutoMass(false);
    // A mass this small counts as none: the inverse is 0 and not 1 / 0.00005 = 20000. Automatic
    // mass is off so that the area, 2 * 2 = 4, doesn't take its place.
    scene.body->SetMass(0.00005f);
    EXPECT_EQ(scene.body->GetBody()->mInvMass, 0.0f);
    scene.root->Start();
    scene.Play(1);
    // One axis only, then a turn.
    scene.quad->SetPosition(vec3(3, 0, 0));
    // For a body without mass the tie runs from node to body, the reverse of a falling one, so a
    // single frame must carry the move across.
    scene.Play(1);
    EXPECT_NEAR(scene.body->GetBody()->GetPosition().x, 3.0f, 1e-4f);
    EXPECT_NEAR(scene.body->GetBody()->GetPosition().y, 0.0f, 1e-4f);
    scene.quad->SetRotation(45.0f);
    scene.Play(1);
    EXPECT_NEAR(scene.body->GetBody()->GetRotation(), 45.0f, 0.01f);
}

TEST(RigidBody, AStaticBodyFollowsItsNodeUnderAParentAndADynamicOneTakesTheWorldRotation)
{
    QuadScene scene(vec2(2, 2), vec3(0, 0, 0), false);
    ptr<ZNode2D> turned(new ZNode2D());
    scene.root->AttachChild(turned.get());
    turned->SetRotation(30.0f);
    turned->SetPosition(vec3(10, 0, 0));
    ptr<ZColliderQuad> crate(new ZColliderQuad());
    turned->AttachChild(crate.get());
    crate->Setup(vec2(1, 1), vec3(0, 20, 0));
    ptr<ZComponentRigidBody> crateBody(new ZComponentRigidBody(true));
    crate->AddComponent(crateBody.get());
    // Gives the crate a turn of its own, so its rotation during play is more than the one it
    // started with.
    crateBody->GetBody()->AddAngularVelocity(0.01f);

    scene.root->Start();
    scene.Play(1);
    scene.quad->SetPosition(vec3(1, 2, 0));
    scene.Play(20);
    EXPECT_NEAR(scene.body->GetBody()->GetPosition().x, 1.0f, 1e-4f);
    EXPECT_NEAR(scene.body->GetBody()->GetPosition().y, 2.0f, 1e-4f);
    // The node takes the body's world rotation as it is, without taking off the parent's 30
    // degrees.
    EXPECT_FLOAT_EQ(crate->GetRotation(), crateBody->GetBody()->GetRotation());
    // The position, unlike the rotation, is converted into the parent's space: turning it back to
    // world space must land on the body.
    const vec2 drawn = XY(turned->LocalToWorld(crate->GetPosition()));
    EXPECT_NEAR(drawn.x, crateBody->GetBody()->GetPosition().x, 1e-3f);
    EXPECT_NEAR(drawn.y, crateBody->GetBody()->GetPosition().y, 1e-3f);
}

TEST(RigidBody, BakeNodeScaleMovesTheScaleIntoTheSizeAndKeepsTheSettings)
{
    ZTypeManager::Instance().ReflectAllTypes();
    ptr<ZNode2D> root(new ZNode2D());
    ptr<ZNode2D> scaled(new ZNode2D());
    root->AttachChild(scaled.get());
    scaled->SetScale(vec2(2, 3));
    ZColliderQuad* quad = new ZColliderQuad();
    scaled->AttachChild(quad);
    quad->Setup(vec2(2, 2), vec3(0, 0, 0));
    ZNode2D* child = new ZNode2D();
    quad->AttachChild(child);
    child->SetPosition(vec3(1, 1, 0));
    // The node holds the only reference to its component.
    auto* old = new ZComponentRigidBody(true);
    quad->AddComponent(old);
    old->SetFriction(0.9f);
    old->SetLayer(4);
    old->mTags = { 7 };

    // The walk starts at the root and has to reach the quad two levels down. It may replace the
    // component, so old is not used after this call and the new one is looked up by name.
    ZComponentRigidBody::BakeNodeScale(root.get());
    auto* fresh = dynamic_cast<ZComponentRigidBody*>(quad->GetComponent("RigidBody"));
    ASSERT_NE(fresh, nullptr);
    // The size takes the parent's scale, 2 * 2 = 4 and 2 * 3 = 6, and the quad's own scale becomes
    // its inverse, (1/2, 1/3), so the quad's world scale comes out as 1.
    EXPECT_FLOAT_EQ(quad->GetSize().x, 4.0f);
    EXPECT_FLOAT_EQ(quad->GetSize().y, 6.0f);
    EXPECT_FLOAT_EQ(quad->GetScale().x, 0.5f);
    EXPECT_FLOAT_EQ(quad->GetScale().y, 1.0f / 3.0f);
    EXPECT_TRUE(fresh->IsDynamic());
    EXPECT_FLOAT_EQ(fresh->GetFriction(), 0.9f);
    EXPECT_EQ(fresh->GetLayer(), 4);
    EXPECT_EQ(fresh->mTags, std::vector<int>{ 7 });
    EXPECT_TRUE(fresh->GetBody()->HasTag(7));
    EXPECT_EQ(fresh->GetBody()->mParticles.size(), 4u);
    // The child keeps its world scale and its place: its factors grew by (2, 3).
    EXPECT_FLOAT_EQ(child->GetScale().x, 2.0f);
    EXPECT_FLOAT_EQ(child->GetScale().y, 3.0f);
    EXPECT_FLOAT_EQ(child->GetPosition().x, 2.0f);
    EXPECT_FLOAT_EQ(child->GetPosition().y, 3.0f);
}

TEST(RigidBody, AResetAskedForInsideAStepWaitsForTheStepsEnd)
{
    QuadScene scene(vec2(2, 2), vec3(0, 10, 0));
    scene.root->Start();
    scene.Play(20);
    ZBody* body = scene.body->GetBody();
    const uint64_t builds = body->GetRebuildCount();
    // The address of the first particle shows whether the body was rebuilt in the middle of the
    // step, as a rebuild makes new particles.
    const ZParticle* first = body->mParticles[0];
    bool asked = false;
    bool keptDuringStep = true;
    // The address of asked serves as the subscriber's key. The lambda refers to locals of this
    // test and the world outlives them, so it must be unsubscribed before the test ends.
    World()->mOnSubStep.Subscribe(&asked, [&](Any, const ZSignal::Arguments&) {
        if (!asked)
        {
            asked = true;
            scene.body->OnReset();
            scene.body->SetSensor(true);
        }
        // Checked right after the requests and again in any later substep; once false it stays
        // false.
        keptDuringStep = keptDuringStep && body->mParticles[0] == first && body->mType == ZBody::Dynamic;
    });
    World()->SetPaused(false);
    World()->Update(World()->GetStep());
    World()->mOnSubStep.Unsubscribe(&asked);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(keptDuringStep);
    EXPECT_GT(body->GetRebuildCount(), builds);
    EXPECT_EQ(body->mType, ZBody::Sensor);
    // The reset undoes the fall of the 20 frames: the top edge was placed at 10 and the height is
    // 2, so the centre is back at 9.
    EXPECT_NEAR(body->GetPosition().y, 9.0f, 1e-4f);
}
