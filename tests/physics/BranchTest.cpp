// The branch component: its particles from the node, the properties' ranges, the sway after a push,
// the angle of the tip in every direction, chained roots, and the placement put back at stop.
#include "support/MathPrinters.h"

#include "core/ZClock.h"
#include "physics/ZWindController.h"
#include "physics/components/ZComponentBranch.h"
#include "physics/components/ZComponentWindArea.h"
#include "scene/ZNode2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
// Swings a branch on a node at (3, 4) and reads the node's rotation, which follows the direction
// from the fixed root particle to the free tip. The scene is built first, Start then places the
// particles from the node and the properties, and tests displace the tip afterwards. Each Tick
// moves the global clock and the scene by the same step. Start also enters the branch in the wind
// controller's listeners, which outlive a scene, and Stop takes it out and puts the node back.
struct BranchScene
{
    BranchScene() : root(new ZNode2D()), node(new ZNode2D()), branch(new ZComponentBranch())
    {
        root->AttachChild(node.get());
        node->SetPosition(vec3(3, 4, 0));
        node->AddComponent(branch.get());
    }
    // Stops the scene before its members go, so no pointer to the branch stays among the wind
    // listeners. Some tests have stopped it already, so a second Stop must do no harm.
    ~BranchScene() { root->Stop(); }
    // One tick of the branch.
    void Tick()
    {
        // The clock goes first, so code that reads it during the update sees the new time.
        ZClock::GetGlobal().Advance(0.02f);
        root->Update(0.02f);
    }

    ptr<ZNode2D> root;
    ptr<ZNode2D> node;
    ptr<ZComponentBranch> branch;
};
} // namespace

TEST(Branch, RestsUprightFromTheAnchorPointWithoutWind)
{
    BranchScene scene;
    EXPECT_FLOAT_EQ(scene.branch->GetDefaultAngle(), 0.0f);
    EXPECT_FLOAT_EQ(scene.branch->GetRange(), 45.0f);
    EXPECT_FLOAT_EQ(scene.branch->GetAngleCoeff(), 0.06f);
    EXPECT_FLOAT_EQ(scene.branch->GetLimitCoeff(), 0.2f);
    EXPECT_FLOAT_EQ(scene.branch->GetLength(), 5.0f);
    scene.root->Start();
    // The root takes the node's position and the tip lies one default length above it, 4 + 5 = 9.
    // The rest tip starts on the same spot but is fixed, marking where the free tip belongs.
    EXPECT_EQ(scene.branch->GetRoot().mPosition, vec2(3, 4));
    EXPECT_EQ(scene.branch->GetTip().mPosition, vec2(3, 9));
    EXPECT_EQ(scene.branch->GetRestTip().mPosition, vec2(3, 9));
    EXPECT_TRUE(scene.branch->GetRoot().mFixed);
    EXPECT_TRUE(scene.branch->GetRestTip().mFixed);
    EXPECT_FALSE(scene.branch->GetTip().mFixed);
    // The tip starts on its rest direction, so nothing pulls and the rotation stays 0.
    for (int i = 0; i < 10; ++i)
        scene.Tick();
    EXPECT_FLOAT_EQ(scene.node->GetRotation(), 0.0f);
    EXPECT_EQ(scene.node->GetPosition(), vec3(3, 4, 0));
}

TEST(Branch, PropertiesKeepTheirRanges)
{
    // Needs neither a node nor a start: the setters apply the limits themselves.
    ZComponentBranch branch;
    struct Case
    {
        void (ZComponentBranch::*set)(float);
        float (ZComponentBranch::*get)() const;
        float in;
        float stored;
    };
    // Length is cut off at 0 from below and the coefficients are held within 0 to 1, while the
    // default angle and the range are taken as given.
    const Case cases[] = {
        { &ZComponentBranch::SetLength, &ZComponentBranch::GetLength, -2.0f, 0.0f },
        { &ZComponentBranch::SetLength, &ZComponentBranch::GetLength, 3.0f, 3.0f },
        { &ZComponentBranch::SetAngleCoeff, &ZComponentBranch::GetAngleCoeff, 1.5f, 1.0f },
        { &ZComponentBranch::SetAngleCoeff, &ZComponentBranch::GetAngleCoeff, -0.5f, 0.0f },
        { &ZComponentBranch::SetLimitCoeff, &ZComponentBranch::GetLimitCoeff, 2.0f, 1.0f },
        { &ZComponentBranch::SetDefaultAngle, &ZComponentBranch::GetDefaultAngle, 30.0f, 30.0f },
        { &ZComponentBranch::SetRange, &ZComponentBranch::GetRange, 60.0f, 60.0f },
    };
    for (const Case& c : cases)
    {
        (branch.*c.set)(c.in);
        EXPECT_NEAR((branch.*c.get)(), c.stored, 1e-4f) << c.in;
    }
}

TEST(Branch, APushToTheRightTurnsTheNodeClockwiseAndItSwingsBack)
{
    BranchScene scene;
    scene.root->Start();
    // Moves only the current position, to (1, 5) from the root. That is about 11 degrees
    // clockwise, hence the positive rotation, and slightly longer than the branch.
    scene.branch->GetTip().mPosition += vec2(1, 0);
    scene.Tick();
    const float first = scene.node->GetRotation();
    EXPECT_GT(first, 0.0f);
    float peak = first;
    float least = first;
    // 2.4 seconds in all, time enough to swing through the rest direction to the other side.
    for (int i = 0; i < 120; ++i)
    {
        scene.Tick();
        peak = std::max(peak, scene.node->GetRotation());
        least = std::min(least, scene.node->GetRotation());
    }
    // Pulled back past the rest direction, and the tip stays one length from the root.
    EXPECT_LT(least, 0.0f);
    EXPECT_LT(peak, 45.0f);
    // The push stretched the branch to about 5.1; the length of 5 has been restored.
    EXPECT_NEAR((scene.branch->GetTip().mPosition - scene.branch->GetRoot().mPosition).Length(), 5.0f, 1e-3f);
    // The node's position never changes during play.
    EXPECT_EQ(scene.node->GetPosition(), vec3(3, 4, 0));
}

TEST(Branch, TheNodeTurnsTowardTheTipInEveryDirection)
{
    struct Case
    {
        vec2 tip;
        float rotation;
    };
    // Straight below is 180 and level is plus or minus 90, not 0.
    for (const Case& c : { Case{ vec2(0, -5), 180.0f }, Case{ vec2(5, 0), 90.0f }, Case{ vec2(-5, 0), -90.0f },
                           Case{ vec2(0, 5), 0.0f }, Case{ vec2(3, 4), 36.869896f } })
    {
        BranchScene scene;
        // With both pulls off, the tip stays where it is put and the rotation shows its direction
        // alone.
        scene.branch->SetKeepAngle(false);
        scene.branch->SetUseRange(false);
        scene.root->Start();
        ZParticle& tip = scene.branch->GetTip();
        // The offsets all have length 5, the default length, so keeping the length does not move
        // the tip either. For (3, 4) the angle from up is atan(3 / 4), about 36.87 degrees.
        tip.SetPosition(vec2(3, 4) + c.tip, true);
        scene.Tick();
        EXPECT_NEAR(scene.node->GetRotation(), c.rotation, 1e-3f) << c.tip;
    }
}

TEST(Branch, UnderAParentBranchTheRootIsFree)
{
    BranchScene scene;
    ptr<ZNode2D> twig(new ZNode2D());
    // The whole tree is built before Start, and the roots are read after it.
    scene.node->AttachChild(twig.get());
    ptr<ZComponentBranch> chained(new ZComponentBranch());
    twig->AddComponent(chained.get());
    // A component called "Branch" of another class does not make a chain.
    ptr<ZNode2D> other(new ZNode2D());
    scene.root->AttachChild(other.get());
    ptr<ZComponentWindArea> impostor(new ZComponentWindArea());
    // Carries the name but not the class, so the leaf below must still get a fixed root: the
    // parent is recognised by its type.
    impostor->SetName("Branch");
    other->AddComponent(impostor.get());
    ptr<ZNode2D> leaf(new ZNode2D());
    other->AttachChild(leaf.get());
    ptr<ZComponentBranch> lone(new ZComponentBranch());
    leaf->AddComponent(lone.get());

    scene.root->Start();
    EXPECT_TRUE(scene.branch->GetRoot().mFixed);
    EXPECT_FALSE(chained->GetRoot().mFixed);
    EXPECT_TRUE(lone->GetRoot().mFixed);
}

TEST(Branch, StopPutsTheNodeBackAndLeavesTheWind)
{
    BranchScene scene;
    // A placement other than the default, to tell restoring it apart from resetting to 0.
    scene.node->SetRotation(10.0f);
    scene.root->Start();
    // A reference to the controller's list, not a copy, so the count after Stop sees the removal.
    const auto& listeners = ZWindController::Instance()->GetListeners();
    // The list holds interface pointers, and the cast gives the branch's address as that type for
    // the comparison.
    EXPECT_EQ(std::count(listeners.begin(), listeners.end(), static_cast<ZWindInterface*>(scene.branch.get())), 1);
    scene.branch->GetTip().mPosition += vec2(2, 0);
    for (int i = 0; i < 5; ++i)
        scene.Tick();
    // Makes sure the swing really turned the node, or the restored rotation would prove nothing.
    EXPECT_GT(std::fabs(scene.node->GetRotation() - 10.0f), 1.0f);
    // Stop brings back the position from Start too, even though it was not the branch that changed
    // it.
    scene.node->SetPosition(vec3(7, 7, 0));
    scene.root->Stop();
    EXPECT_FLOAT_EQ(scene.node->GetRotation(), 10.0f);
    EXPECT_EQ(scene.node->GetPosition(), vec3(3, 4, 0));
    EXPECT_EQ(std::count(listeners.begin(), listeners.end(), static_cast<ZWindInterface*>(scene.branch.get())), 0);
    // Stopped, it no longer ticks.
    scene.node->SetRotation(5.0f);
    scene.Tick();
    EXPECT_FLOAT_EQ(scene.node->GetRotation(), 5.0f);
}

// Within the range of 45 degrees a tick removes 0.06 of the deviation: 30 becomes 28.2. Beyond it
// only the excess counts, at 0.2: 60 becomes 60 - 0.2 * 15 = 57, with no 6 percent on top. With
// the range off, 60 becomes 56.4. With keep angle off, nothing pulls inside the range and 30
// stays.
TEST(Branch, TheTipIsPulledBackBySixPercentWithinTheRangeAndTwentyPercentOfWhatLiesBeyond)
{
    struct Case
    {
        float deviation;
        bool keepAngle;
        bool useRange;
        float after;
    };
    // One tick from rest at the deviation (degrees, clockwise of upright).
    const Case cases[] = {
        { 30.0f, true, true, 30.0f - 0.06f * 30.0f },
        { -30.0f, true, true, -30.0f + 0.06f * 30.0f },
        { 60.0f, true, true, 60.0f - 0.2f * 15.0f },
        { 60.0f, true, false, 60.0f - 0.06f * 60.0f },
        { 30.0f, false, true, 30.0f },
    };
    for (const Case& c : cases)
    {
        BranchScene scene;
        scene.branch->SetKeepAngle(c.keepAngle);
        scene.branch->SetUseRange(c.useRange);
        scene.root->Start();
        const float r = c.deviation * 3.1415925f / 180.0f;
        // Sine goes to x and cosine to y because the angle is measured clockwise from up. The
        // factor 5 is the default length, so the tip is already at its proper distance.
        scene.branch->GetTip().SetPosition(vec2(3, 4) + vec2(std::sin(r), std::cos(r)) * 5.0f, true);
        scene.Tick();
        // The tolerance of 0.05 is far below the 0.6 degrees between the two results for 60.
        EXPECT_NEAR(scene.node->GetRotation(), c.after, 0.05f)
            << c.deviation << " keep " << c.keepAngle << " range " << c.useRange;
    }
}

TEST(Branch, ADefaultAngleOfThirtyRestsThirtyDegreesClockwise)
{
    BranchScene scene;
    // Set before Start, which places the rest direction.
    scene.branch->SetDefaultAngle(30.0f);
    scene.root->Start();
    // 12 seconds for the swing to die down to within half a degree.
    for (int i = 0; i < 600; ++i)
        scene.Tick();
    EXPECT_NEAR(scene.node->GetRotation(), 30.0f, 0.5f);
    scene.root->Stop();
    // Back to the rotation the node had at Start, not to the default angle.
    EXPECT_FLOAT_EQ(scene.node->GetRotation(), 0.0f);
}
