// The physics manager's one paused world, the wind controller's listener list and the physics types
// in the type registry.
#include "core/Any.h"
#include "core/ObjectJson.h"
#include "core/ZTypeManager.h"
#include "physics/ZBody.h"
#include "physics/ZParticle.h"
#include "physics/ZPhysicsManager.h"
#include "physics/ZWindController.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Exercises two singletons and a JSON round trip. Listener objects live on the test's stack while
// the wind controller keeps their addresses, so each one added must be removed before the test
// returns, or the shared controller would hold a dead pointer. The type test calls ReflectAllTypes
// before it makes a body by its registered name.
struct Listener : ZWindInterface
{
    void ApplyWind(ZNode2D*, const vec2& force) override { last = force; }
    vec2 last;
};
} // namespace

TEST(PhysicsManager, HoldsOnePausedWorld)
{
    ZPhysicsManager* manager = ZPhysicsManager::Instance();
    ASSERT_NE(manager->GetWorld(), nullptr);
    EXPECT_TRUE(manager->GetWorld()->IsPaused());
    EXPECT_EQ(ZPhysicsManager::Instance(), manager);
    EXPECT_EQ(ZPhysicsManager::Instance()->GetWorld(), manager->GetWorld());
}

TEST(WindController, KeepsEachListenerOnceInOrder)
{
    ZWindController* wind = ZWindController::Instance();
    Listener a;
    Listener b;
    wind->Add(&a);
    wind->Add(&b);
    // Adding an address already listed neither duplicates it nor moves it to the end: the list
    // stays a, b.
    wind->Add(&a);
    ASSERT_EQ(wind->GetListeners(), (std::vector<ZWindInterface*>{ &a, &b }));
    Listener absent;
    // Removing a listener that was not added leaves the list as it is.
    wind->Remove(&absent);
    EXPECT_EQ(wind->GetListeners().size(), 2u);
    wind->Remove(&a);
    EXPECT_EQ(wind->GetListeners(), std::vector<ZWindInterface*>{ &b });
    wind->Remove(&b);
    EXPECT_TRUE(wind->GetListeners().empty());
}

TEST(PhysicsTypes, ParticlesAndBodiesAreRegisteredByName)
{
    ZTypeManager::Instance().ReflectAllTypes();
    const Any body = Any::New("ZBody");
    ASSERT_FALSE(body.IsNull());
    EXPECT_NE(AnyCast<ZBody*>(body), nullptr);

    std::vector<ZParticle> particles{ ZParticle(vec2(1, 2), 2.0f, false), ZParticle(vec2(3, 4), true) };
    const std::string text = SerializeToJson(Any(particles));
    EXPECT_NE(text.find("\"vector<ZParticle>\""), std::string::npos);
    const auto read = AnyCast<std::vector<ZParticle>>(DeserializeFromJson(text));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].mPosition.y, 2.0f);
    // The inverse mass survives the round trip and matches the mass of 2: 1 / 2 = 0.5.
    EXPECT_EQ(read[0].mInvMass, 0.5f);
    EXPECT_TRUE(read[1].mFixed);
    EXPECT_EQ(read[1].mMass, 0.0f);
}
