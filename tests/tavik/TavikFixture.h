// A creature on a node in the physics manager's world, with a recorder of the notifications it posts.
// The world is running while a test plays and is emptied and paused again afterwards.
#pragma once

#include "core/NotificationManager.h"
#include "core/ZTypeManager.h"
#include "core/ptr.h"
#include "game/ZComponentTavik.h"
#include "game/ZTavikBody.h"
#include "physics/ZBody.h"
#include "physics/ZPhysicsManager.h"
#include "physics/ZPhysicsWorld.h"
#include "scene/ZNode2D.h"
#include "support/CaptureOutput.h"
#include "support/PhysicsScenes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Gives each test the same shared physics world and turns the creature's notifications into lists
// that assertions can read. SetUp subscribes to each name in kNames, so whatever is posted during
// Play or a direct call lands in mPosted and mPayloads; MakeCreature empties both at its end, so
// start-up notifications do not count. The world outlives the test, which is why TearDown must
// leave it without bodies and paused. Tests that loop over cases call TearDown and SetUp
// themselves between rounds.
class TavikFixture : public ::testing::Test
{
protected:
    // A notification missing from this list is never recorded: Count returns 0 for it and
    // comparisons with mPosted cannot see it.
    static constexpr const char* kNames[] = {
        "Tavik:SqueezeEnabled",    "Tavik:SqueezeDisabled",    "Tavik:AntiGravityEnabled",
        "Tavik:AntiGravityDisabled", "Tavik:SpikesEnabled",     "Tavik:SpikesDisabled",
        "Tavik:GrabSpikesEnabled", "Tavik:GrabSpikesDisabled", "Tavik:GrabWaveEnabled",
        "Tavik:GrabWaveDisabled",  "Tavik:Jump",               "Tavik:ThrowConnectedBodies",
        "Tavik:LastWaveConnectedBodyLost", "TavikDied" };

    void SetUp() override
    {
        {
            ztest::CaptureStdout quiet;
            ZTypeManager::Instance().ReflectAllTypes();
        }
        mWorld = ZPhysicsManager::Instance()->GetWorld();
        for (const char* name : kNames)
            NotificationManager::Instance().Subscribe(name, this, [this, name](Any payload) {
                mPosted.push_back(name);
                mPayloads.push_back(payload);
            });
    }

    // Unsubscribing comes first, so stopping the node and removing bodies records nothing more.
    void TearDown() override
    {
        NotificationManager::Instance().UnsubscribeAll(this);
        if (mNode)
        {
            if (mNode->IsStarted())
                mNode->Stop();
            mNode.reset();
        }
        mTavik.reset();
        // Ends only because RemoveBody takes the body out of mBodies.
        while (!mWorld->mBodies.empty())
            mWorld->RemoveBody(mWorld->mBodies.back());
        mWorld->SetPaused(true, true);
    }

    // A creature node at p (world coordinates: the node has no parent).
    ZComponentTavik* MakeCreature(const vec2& p, bool start = true)
    {
        mNode = new ZNode2D();
        mNode->SetPosition(vec3(p.x, p.y, 0.0f));
        mTavik = new ZComponentTavik();
        mNode->AddComponent(mTavik.get());
        if (start)
        {
            mWorld->SetPaused(false);
            mNode->Start();
        }
        mPosted.clear();
        mPayloads.clear();
        return mTavik.get();
    }

    ZBody* AddStatic(const vec2& centre, const vec2& size)
    {
        ZBody* body = physics_scenes::MakeBox(centre, size, false);
        mWorld->AddBody(body);
        return body;
    }

    ZBody* AddCrate(const vec2& centre, const vec2& size)
    {
        ZBody* body = physics_scenes::MakeBox(centre, size, true);
        mWorld->AddBody(body);
        return body;
    }

    // Frames of 1/60 s: two physics steps, then the node follows.
    void Play(int frames)
    {
        ztest::CaptureStdout quiet;
        for (int i = 0; i < frames; ++i)
        {
            mWorld->Update(1.0f / 60.0f);
            // Tests may play a world before making a creature, so the node can be null.
            if (mNode)
                mNode->Update(1.0f / 60.0f);
        }
        mPrinted += quiet.Finish();
    }

    // Counts exact matches since mPosted was last cleared, not since the test began.
    int Count(const std::string& name) const
    {
        int n = 0;
        for (const std::string& posted : mPosted)
            n += posted == name ? 1 : 0;
        return n;
    }

    ZPhysicsWorld* mWorld = nullptr;
    ptr<ZNode2D> mNode;
    ptr<ZComponentTavik> mTavik;
    std::vector<std::string> mPosted;
    std::vector<Any> mPayloads;
    std::string mPrinted;
};
