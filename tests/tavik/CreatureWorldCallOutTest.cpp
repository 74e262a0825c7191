// What a level script does from inside the physics world's own walks, against the creature: crates
// attached while the world tells its bodies that one leaves (the creature posts from that notice), and
// the creature's node detached inside the step (a contact callback, or a receiver of what the creature
// posts from its contact listener), which rebuilds its body while the step still holds its contacts.
#include "TavikFixture.h"

#include "physics/ZColliderQuad.h"
#include "physics/ZContact.h"
#include "physics/ZContactListener.h"
#include "physics/components/ZComponentRigidBody.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace
{
class CreatureWorldCallOutTest : public TavikFixture
{
protected:
    void SetUp() override
    {
        TavikFixture::SetUp();
        mRoot = new ZNode2D();
        mRoot->Start();
    }

    void TearDown() override
    {
        NotificationManager::Instance().UnsubscribeAll(&mReceiver);
        mRoot->Stop();
        mRoot.reset();
        TavikFixture::TearDown();
    }

    // The creature under the started root, standing on a floor.
    ZComponentTavik* MakeStandingCreature()
    {
        AddStatic(vec2(0.0f, -1.0f), vec2(200.0f, 2.0f));
        ZComponentTavik* tavik = MakeCreature(vec2(0.0f, 0.85f), false);
        mWorld->SetPaused(false);
        mRoot->AttachChild(mNode.get());
        EXPECT_TRUE(mNode->IsStarted());
        Play(30);
        mPosted.clear();
        return tavik;
    }

    // A crate of the level: a quad collider with a dynamic rigid body, under the root.
    ZColliderQuad* AttachCrate(const vec2& centre)
    {
        ptr<ZColliderQuad> crate(new ZColliderQuad(vec2(0.5f, 0.5f), vec3(centre.x - 0.25f, centre.y + 0.25f, 0.0f)));
        crate->AddComponent(new ZComponentRigidBody(true));
        mRoot->AttachChild(crate.get());
        return crate.get();
    }

    bool InWorld(const ZBody* body) const
    {
        return std::find(mWorld->mBodies.begin(), mWorld->mBodies.end(), body) != mWorld->mBodies.end();
    }

    void OnNotification(const char* name, std::function<void()> action)
    {
        NotificationManager::Instance().Subscribe(name, &mReceiver, [action](Any) { action(); });
    }

    ptr<ZNode2D> mRoot;
    int mReceiver = 0;
    std::vector<std::shared_ptr<ZContactListener>> mListeners;
};
} // namespace

TEST_F(CreatureWorldCallOutTest, CratesAttachedWhileTheWorldTellsItsBodiesOneLeavesAllJoinIt)
{
    ZComponentTavik* tavik = MakeStandingCreature();
    ZBody* leaving = AddCrate(vec2(6.0f, 0.5f), vec2(1.0f, 1.0f));
    ASSERT_FALSE(tavik->IsAnyBodyConnected());
    std::vector<ZColliderQuad*> crates;
    OnNotification("Tavik:LastWaveConnectedBodyLost", [&] {
        if (!crates.empty())
            return;
        for (int i = 0; i < 40; ++i)
            crates.push_back(AttachCrate(vec2(-20.0f + static_cast<float>(i), 2.0f)));
    });
    const size_t before = mWorld->mBodies.size();
    mWorld->RemoveBody(leaving);
    EXPECT_EQ(Count("Tavik:LastWaveConnectedBodyLost"), 1);
    ASSERT_EQ(crates.size(), 40u);
    EXPECT_FALSE(InWorld(leaving));
    EXPECT_EQ(mWorld->mBodies.size(), before - 1 + 40);
    for (ZColliderQuad* crate : crates)
    {
        auto* rigidBody = dynamic_cast<ZComponentRigidBody*>(crate->GetComponent("RigidBody"));
        ASSERT_NE(rigidBody, nullptr);
        EXPECT_TRUE(InWorld(rigidBody->GetBody()));
    }
    EXPECT_TRUE(InWorld(tavik->GetBody()));
    Play(10);
}

TEST_F(CreatureWorldCallOutTest, TheCreatureDetachedInsideTheStepRebuildsWithoutFreeingWhatTheStepHolds)
{
    struct Case
    {
        const char* name;
        // Makes the detach run inside the step.
        std::function<void(ZComponentTavik*, std::function<void()>)> arrange;
    };
    const Case cases[] = {
        { "a crate's contact callback",
          [this](ZComponentTavik*, std::function<void()> detach) {
              // The crate falls onto the creature; its listener is told of each contact the pair makes.
              ZBody* crate = AddCrate(vec2(0.0f, 2.2f), vec2(0.6f, 0.6f));
              auto listener = std::make_shared<ZContactListenerCustom>([detach](ZContact& contact) {
                  detach();
                  contact.Disable();
              });
              crate->mContactListener = listener.get();
              mListeners.push_back(listener);
          } },
        { "a receiver of the creature's own post from its contact listener",
          [this](ZComponentTavik* tavik, std::function<void()> detach) {
              AddStatic(vec2(3.0f, 3.0f), vec2(1.0f, 6.0f));
              OnNotification("Tavik:SpikesEnabled", detach);
              tavik->StartMoving(1.0f);
          } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ZComponentTavik* tavik = MakeStandingCreature();
        const ptr<ZComponentTavik> held(tavik);
        const uint64_t builds = tavik->GetBody()->GetRebuildCount();
        int detaches = 0;
        bool inStep = false;
        c.arrange(tavik, [this, &detaches, &inStep] {
            if (!mNode->GetParent())
                return;
            ++detaches;
            inStep = mWorld->IsStepping();
            mRoot->DetachChild(mNode.get());
        });
        Play(90);
        EXPECT_EQ(detaches, 1);
        EXPECT_TRUE(inStep);
        EXPECT_FALSE(mNode->IsStarted());
        EXPECT_GT(tavik->GetBody()->GetRebuildCount(), builds);
        EXPECT_FALSE(InWorld(tavik->GetBody()));
        // The world goes on stepping what is left of the level.
        Play(10);
        NotificationManager::Instance().UnsubscribeAll(&mReceiver);
        for (ZBody* body : mWorld->mBodies)
            body->mContactListener = nullptr;
        mListeners.clear();
        mNode.reset();
        mTavik.reset();
        while (!mWorld->mBodies.empty())
            mWorld->RemoveBody(mWorld->mBodies.back());
    }
}
