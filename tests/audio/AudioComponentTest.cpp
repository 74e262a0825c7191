/*
 * Attaches sound sources and listeners to nodes and checks what reaches the silent kit. A source
 * gets a registered sound object when it is added to a node, sends the node's position from its
 * update, and gives the object up when it is removed. A listener sends its transform when its node
 * is a camera and stays idle otherwise. Audio has to be started before a component is added,
 * because sound objects made under an inactive manager have no identifier.
 */
#include "SoundTestFixture.h"

#include "audio/ZComponentWwiseListener.h"
#include "audio/ZComponentWwiseSoundSource.h"
#include "audio/ZSoundObject.h"
#include "core/Any.h"
#include "core/ZTypeManager.h"
#include "scene/ZCameraNode.h"
#include "scene/ZNode2D.h"
#include "support/CaptureOutput.h"

TEST_F(SoundTest, SoundSourceOwnsARegisteredObjectWhileOnANode)
{
    StartAudio();
    ptr<ZNode2D> node = new ZNode2D();
    ptr<ZComponentWwiseSoundSource> source = new ZComponentWwiseSoundSource();
    EXPECT_EQ(source->GetName(), "WwiseSoundSource");
    EXPECT_EQ(source->GetSoundObject(), nullptr);
    // Without a sound object the post fails; it does not fall back to the default object.
    EXPECT_FALSE(source->PostEvent("early"));

    node->AddComponent(source);
    ASSERT_NE(source->GetSoundObject(), nullptr);
    const ZSoundObjectId first = source->GetSoundObject()->GetId();
    EXPECT_EQ(mKit.mGameObjects.count(first), 1u);

    node->SetPositionXY(3.0f, 4.0f);
    // The position goes out with x mirrored, so (3, 4) arrives as (-3, 4).
    source->OnUpdate(0.016f);
    const ZSoundTransform& sent = mKit.mPositions.at(first);
    EXPECT_EQ(sent.mPosition.x, -3.0f);
    EXPECT_EQ(sent.mPosition.y, 4.0f);
    EXPECT_EQ(sent.mFront.z, 1.0f);
    EXPECT_EQ(sent.mTop.y, 1.0f);

    EXPECT_TRUE(source->PostEvent("step"));
    // An empty name counts as success but sends nothing, so the kit still holds one event.
    EXPECT_TRUE(source->PostEvent(""));
    ASSERT_EQ(mKit.mEvents.size(), 1u);
    EXPECT_EQ(mKit.mEvents[0].mObject, first);

    node->RemoveComponent(source.get());
    EXPECT_EQ(source->GetSoundObject(), nullptr);
    EXPECT_EQ(mKit.mGameObjects.count(first), 0u);

    // Added again: a new game object.
    node->AddComponent(source);
    ASSERT_NE(source->GetSoundObject(), nullptr);
    // Identifiers grow and the old one is not handed out again, so a late use of it cannot reach
    // the new object.
    EXPECT_GT(source->GetSoundObject()->GetId(), first);
    node->RemoveComponent(source.get());
}

TEST_F(SoundTest, TwoSourcesHaveTheirOwnObjects)
{
    StartAudio();
    ptr<ZNode2D> a = new ZNode2D();
    ptr<ZNode2D> b = new ZNode2D();
    ptr<ZComponentWwiseSoundSource> sa = new ZComponentWwiseSoundSource();
    ptr<ZComponentWwiseSoundSource> sb = new ZComponentWwiseSoundSource();
    a->AddComponent(sa);
    b->AddComponent(sb);
    const ZSoundObjectId idA = sa->GetSoundObject()->GetId();
    const ZSoundObjectId idB = sb->GetSoundObject()->GetId();
    EXPECT_NE(idA, idB);
    // Removing one source must leave the registration of the other untouched.
    a->RemoveComponent(sa.get());
    EXPECT_EQ(mKit.mGameObjects.count(idA), 0u);
    EXPECT_EQ(mKit.mGameObjects.count(idB), 1u);
    b->RemoveComponent(sb.get());
}

TEST(AudioTypes, RegisteredByNameWithTheirBases)
{
    // Reflection has to run before types can be looked up by name.
    ZTypeManager::Instance().ReflectAllTypes();
    for (const char* name : {"ZAudioManager", "ZComponentWwiseSoundSource"})
    {
        ZMetaData* meta = ZTypeManager::Instance().FindByName(name);
        ASSERT_NE(meta, nullptr) << name;
    }
    Any created = Any::New("ZComponentWwiseSoundSource");
    auto* source = AnyCast<ZComponentWwiseSoundSource*>(created);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->GetName(), "WwiseSoundSource");
    // This cast works through the registered base, so it fails if the base is left out of the
    // registration.
    EXPECT_NE(AnyCast<ZComponent*>(created), nullptr);
}

TEST_F(SoundTest, ListenerFollowsOnlyACameraNode)
{
    StartAudio();
    ptr<ZCameraNode> camera(new ZCameraNode());
    camera->SetPosition(vec3(30, 40, 5));
    // The test keeps a plain pointer, which is usable as long as the camera holds the component.
    auto* listener = new ZComponentWwiseListener();
    camera->AddComponent(listener);
    EXPECT_EQ(listener->GetCamera(), camera.get());
    EXPECT_EQ(listener->GetName(), "WwiseListener");
    // Anything sent while attaching is dropped, so the entry found below must come from Update.
    mKit.mPositions.clear();
    camera->Update(0.1f);
    ASSERT_EQ(mKit.mPositions.count(Wwise::kListenerId), 1u);
    const ZSoundTransform& t = mKit.mPositions[Wwise::kListenerId];
    EXPECT_FLOAT_EQ(t.mPosition.x, -30.0f); // x mirrored
    EXPECT_FLOAT_EQ(t.mPosition.y, 40.0f);
    EXPECT_FLOAT_EQ(t.mPosition.z, 5.0f);
    // The listener faces along negative z, while a source sends a front of positive z.
    EXPECT_FLOAT_EQ(t.mFront.z, -1.0f);
    EXPECT_FLOAT_EQ(t.mTop.y, 1.0f);

    ptr<ZNode2D> plain(new ZNode2D());
    auto* idle = new ZComponentWwiseListener();
    plain->AddComponent(idle);
    EXPECT_EQ(idle->GetCamera(), nullptr);
    mKit.mPositions.clear();
    plain->Update(0.1f);
    // On a plain node the listener has no camera, so nothing is sent for it at all.
    EXPECT_TRUE(mKit.mPositions.empty());
}
