// Channel connectors and layers: node and component properties by name, the last component of a name
// wins, no match gives no connector, keyless channels and missing interpolators; the descriptor's
// setters, FindChannel, channels added to a bound layer, and the per-path cache.
#include "animation/ZAnimation.h"
#include "animation/ZAnimationChannel.h"
#include "animation/ZInterpolatorLinear.h"
#include "animation/ZNodeChannelConnectorUniversal.h"
#include "core/ObjectJson.h"
#include "core/RegisterType.h"
#include "core/ZTypeManager.h"
#include "scene/ZComponent.h"
#include "scene/ZNode2D.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
// A component with one animatable number that counts its setter calls.
class CountingComponent : public ZComponent
{
public:
    // The leading :: is needed because this member hides the global template of the same name.
    ZMetaData* GetMetaData() const override { return ::GetMetaData<CountingComponent>(); }
    float GetLevel() const { return mLevel; }
    void SetLevel(float level)
    {
        mLevel = level;
        ++mWrites;
    }
    // Starts at a value no test writes, so a write of 0 can be told from no write.
    float mLevel = -1.0f;
    // Counts calls, not changes, which also reveals a repeated write of the same value.
    int mWrites = 0;
};

// The variable exists so that its initializer runs during static initialization, before any test
// or suite setup. Channels reach the property as "Level" behind the component's name, as in
// "Gauge.Level".
const bool sRegistered = [] {
    RegisterType<CountingComponent>("ConnectorTestComponent", [](ZMetaData& meta) {
        meta.AddBase<ZComponent, CountingComponent>()
            .AddConstructor<CountingComponent>()
            .AddProperty("Level", &CountingComponent::GetLevel, &CountingComponent::SetLevel, {"CanBeAnimated"});
    });
    return true;
}();

// Builds a channel of type T with one key for each pair. The keys keep the interpolator they are
// created with, which gives straight lines. An empty list gives a channel without keys, and T then
// has to be named because nothing else tells it.
template <typename T>
ptr<ZAnimationChannelBase> Keyed(const std::string& name, std::initializer_list<std::pair<float, T>> keys)
{
    ptr<ZAnimationChannelBase> channel = ZAnimationChannelBase::Create(name, GetMetaData<T>());
    for (const auto& [time, value] : keys)
        channel->SetKeyValue(channel->CreateKey(time), Any(value));
    return channel;
}

class ChannelConnectorTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ZTypeManager::Instance().ReflectAllTypes(); }

    // Returns a borrowed pointer for checking the counters. The order of calls matters when two
    // components share a name.
    CountingComponent* AddCounter(const std::string& name)
    {
        auto* component = new CountingComponent();
        component->SetName(name);
        mNode->AddComponent(component);
        return component;
    }

    ptr<ZNode2D> mNode{new ZNode2D()};
};

TEST_F(ChannelConnectorTest, NodePropertyByName)
{
    ptr<ZAnimationChannelBase> channel = Keyed<vec3>("Position", {{0.0f, vec3(0, 0, 0)}, {1.0f, vec3(10, 20, 0)}});
    ptr<ZNodeChannelConnectorBase> connector(mNode->CreateChannelConnector(channel.get()));
    ASSERT_TRUE(connector);
    // Halfway between the two keys, so 0 to 10 gives 5 and 0 to 20 gives 10.
    connector->Apply(0.5f);
    EXPECT_FLOAT_EQ(mNode->GetPosition().x, 5.0f);
    EXPECT_FLOAT_EQ(mNode->GetPosition().y, 10.0f);
    vec3 read;
    // Reads the property back through the connector into the caller's variable, whose type has to
    // be the channel's.
    connector->GetValue(&read);
    EXPECT_FLOAT_EQ(read.y, 10.0f);
}

TEST_F(ChannelConnectorTest, ComponentPropertyAndTheLastOfOneNameWins)
{
    CountingComponent* first = AddCounter("Gauge");
    CountingComponent* second = AddCounter("Gauge");
    ptr<ZAnimationChannelBase> channel = Keyed<float>("Gauge.Level", {{0.0f, 2.0f}});
    ptr<ZNodeChannelConnectorBase> connector(mNode->CreateChannelConnector(channel.get()));
    ASSERT_TRUE(connector);
    connector->Apply(0.0f);
    // The second call has the same time and value and is still written, hence two writes.
    connector->Apply(0.0f);
    EXPECT_EQ(first->mWrites, 0);
    EXPECT_EQ(second->mWrites, 2);
    EXPECT_EQ(second->mLevel, 2.0f);
}

// A connector needs both a match by name and the exact value type. "Position" is a vec3 on the
// node, so the float channel of that name is refused just like the unknown one.
TEST_F(ChannelConnectorTest, NoMatchOrWrongTypeGivesNoConnector)
{
    AddCounter("Gauge");
    const ptr<ZAnimationChannelBase> channels[] = {
        Keyed<float>("Nothing", {{0.0f, 1.0f}}),
        Keyed<float>("Level", {{0.0f, 1.0f}}),        // a component property needs its component's name
        Keyed<float>("gauge.Level", {{0.0f, 1.0f}}),  // names are case-sensitive
        Keyed<int>("Gauge.Level", {{0.0f, 1}}),       // a channel of another type than the property's
        Keyed<float>("Position", {{0.0f, 1.0f}}),
    };
    for (const ptr<ZAnimationChannelBase>& channel : channels)
        EXPECT_EQ(mNode->CreateChannelConnector(channel.get()), nullptr) << channel->GetName();
}

TEST_F(ChannelConnectorTest, KeylessChannelWritesNothingAndMissingCurveRewritesTheLastValue)
{
    CountingComponent* counter = AddCounter("Gauge");
    ptr<ZAnimationChannelBase> empty = ZAnimationChannelBase::Create("Gauge.Level", GetMetaData<float>());
    ptr<ZNodeChannelConnectorBase> idle(mNode->CreateChannelConnector(empty.get()));
    // Having no keys is no reason to refuse: the property exists and its type fits, so the
    // connector is made and simply has nothing to write.
    ASSERT_TRUE(idle);
    idle->Apply(0.5f);
    EXPECT_EQ(counter->mWrites, 0);

    ptr<ZAnimationChannelBase> channel = Keyed<float>("Gauge.Level", {{0.0f, 0.0f}, {1.0f, 10.0f}, {2.0f, 20.0f}});
    // Only the stretch from 0 to 1 loses its curve; the one from 1 to 2 belongs to the second key
    // and still works.
    channel->GetKeys()[0]->SetInterpolator(nullptr);
    ptr<ZNodeChannelConnectorBase> connector(mNode->CreateChannelConnector(channel.get()));
    connector->Apply(0.5f); // nothing evaluated yet: the starting value
    EXPECT_EQ(counter->mLevel, 0.0f);
    connector->Apply(1.5f);
    // Halfway from 10 to 20. This result is what the connector remembers for the next call.
    EXPECT_EQ(counter->mLevel, 15.0f);
    connector->Apply(0.5f); // the last evaluated value again
    EXPECT_EQ(counter->mLevel, 15.0f);
    // The calls without a curve write as well, so three calls make three writes.
    EXPECT_EQ(counter->mWrites, 3);
}

TEST_F(ChannelConnectorTest, DescriptorAndLayerSetters)
{
    ptr<ZAnimationDescriptor> descriptor(new ZAnimationDescriptor());
    EXPECT_EQ(descriptor->GetName(), "default");
    EXPECT_EQ(descriptor->GetDuration(), 0.0f);
    EXPECT_TRUE(descriptor->GetLayers().empty());
    descriptor->SetDuration(-1.0f);
    // Negative durations are raised to 0.
    EXPECT_EQ(descriptor->GetDuration(), 0.0f);
    descriptor->SetName("door");
    descriptor->SetName("");
    // An empty name is ignored and the previous one stays.
    EXPECT_EQ(descriptor->GetName(), "door");
    descriptor->AddLayer(nullptr);
    EXPECT_TRUE(descriptor->GetLayers().empty());
    EXPECT_EQ(descriptor->GetTypeName(), "Animation");
    EXPECT_EQ(descriptor->GetFileFilters().at(0).first, "Animation (*.zan)");

    ZAnimationLayer layer;
    ptr<ZAnimationChannelBase> opacity = Keyed<float>("Opacity", {});
    layer.AddChannel(opacity.get());
    // A null channel is skipped, so the count below stays at one.
    layer.AddChannel(nullptr);
    EXPECT_EQ(layer.FindChannel("Opacity"), opacity.get());
    // The lookup is case-sensitive, as property names are for connectors.
    EXPECT_EQ(layer.FindChannel("opacity"), nullptr);
    EXPECT_EQ(layer.GetChannels().size(), 1u);
}

TEST_F(ChannelConnectorTest, ChannelAddedToABoundLayerReachesItsNode)
{
    ptr<ZAnimationDescriptor> descriptor(new ZAnimationDescriptor());
    ptr<ZAnimationLayer> layer(new ZAnimationLayer());
    descriptor->AddLayer(layer.get());
    {
        ptr<ZAnimation> animation(new ZAnimation(mNode.get(), descriptor));
        ASSERT_EQ(animation->GetLayerInstances().size(), 1u);
        // A reference into the layer instance, so it shows connectors added later, but it is valid
        // only while the animation lives and stays bound as it is.
        auto& connectors = animation->GetLayerInstances()[0]->GetConnectors();
        // The layer tells the bound instance about the new channel through its callback. The
        // temporary ptr ends with the statement, so the layer needs a hold of its own.
        layer->AddChannel(Keyed<float>("Opacity", {}).get());
        layer->AddChannel(Keyed<float>("Unknown", {}).get());
        ASSERT_EQ(connectors.size(), 2u);
        EXPECT_TRUE(connectors[0]);
        // A channel without a match still takes a place, as a null connector, which keeps
        // connectors and channels at the same index. Code that walks the list has to expect null.
        EXPECT_FALSE(connectors[1]);
        EXPECT_EQ(descriptor->GetAnimations().size(), 1u);
        animation->SetRootNode(mNode.get());
        EXPECT_EQ(descriptor->GetAnimations().size(), 1u); // listed once however often it binds
    }
    // The instance is gone: its callback went with it, and the descriptor no longer lists the animation.
    EXPECT_FALSE(layer->HasOnChannelAdded());
    EXPECT_TRUE(descriptor->GetAnimations().empty());
    // With the instance gone this must run without calling into it; a callback left behind would
    // reach freed memory.
    layer->AddChannel(Keyed<float>("Opacity", {}).get());
}

TEST_F(ChannelConnectorTest, NodesAndComponentsLeavingTheAnimatedTreeAreNeverReachedFreed)
{
    mNode->SetName("Door");
    // A holder outside the tree, released further down so that the animation is the last one to
    // keep the node.
    ptr<ZNode2D> held(new ZNode2D());
    ZNode2D* panel = held.get();
    panel->SetName("Panel");
    mNode->AttachChild(panel);
    auto* gauge = new CountingComponent();
    gauge->SetName("Gauge");
    panel->AddComponent(gauge);
    ptr<ZAnimationDescriptor> descriptor(new ZAnimationDescriptor());
    descriptor->SetDuration(1.0f);
    ptr<ZAnimationLayer> layer(new ZAnimationLayer());
    layer->SetNodePath("/Panel");
    layer->AddChannel(Keyed<vec3>("Position", {{0.0f, vec3(1, 2, 0)}, {1.0f, vec3(3, 4, 0)}}).get());
    layer->AddChannel(Keyed<float>("Gauge.Level", {{0.0f, 5.0f}}).get());
    descriptor->AddLayer(layer.get());
    ptr<ZAnimation> animation(new ZAnimation(mNode.get(), descriptor));
    // Applies the pose at time 0 without Play, which makes the gauge's first write.
    animation->UpdateChannels();
    EXPECT_EQ(gauge->mWrites, 1);

    // The component leaves its node: the connector keeps it and writes it no more.
    panel->RemoveComponent(gauge);
    // The counter stays at 1 here. Reading it through the raw pointer is possible only because the
    // connector still holds the component.
    animation->UpdateChannels();
    EXPECT_EQ(gauge->mWrites, 1);
    // The node leaves the tree and its last outside holder lets go: the animation keeps it.
    mNode->DetachChild(panel);
    held.reset();
    // The detached node is still written: x goes from 1 at the first key to 3 at the last. The
    // removed component isn't, although its channel is applied in the same pass.
    animation->Rewind(1.0f);
    EXPECT_FLOAT_EQ(panel->GetPosition().x, 3.0f);
    EXPECT_EQ(gauge->mWrites, 1);
}

TEST_F(ChannelConnectorTest, CacheReadsAPathOnce)
{
    ztest::MountedRoots roots;
    ptr<ZAnimationDescriptor> fresh(new ZAnimationDescriptor());
    fresh->SetDuration(1.5f);
    roots.content.Put("anims/a.zan", SerializeToJson(Any(fresh.get())));
    ptr<ZAnimationDescriptor> first = LoadAnimationCached("anims/a.zan");
    ASSERT_TRUE(first);
    // The descriptor was saved without a source path, so this one comes from the path given to the
    // loader.
    EXPECT_EQ(first->GetSourcePath(), "anims/a.zan");
    EXPECT_EQ(first->GetDuration(), 1.5f);
    // With the file spoiled, the same descriptor can only come from the cache; another read would
    // fail.
    roots.content.Put("anims/a.zan", "not json any more");
    EXPECT_EQ(LoadAnimationCached("anims/a.zan"), first);
    // Another spelling is another key.
    roots.content.Put("anims/b.zan", SerializeToJson(Any(fresh.get())));
    ptr<ZAnimationDescriptor> other = LoadAnimationCached("./anims/b.zan");
    ASSERT_TRUE(other);
    // Both spellings lead to the same file, but the path text is the key as it stands, so two
    // separate descriptors exist. Changing one doesn't change the other.
    EXPECT_NE(LoadAnimationCached("anims/b.zan"), other);
    // Empties the process-wide cache, so later tests don't get descriptors of files from this
    // test's folder.
    GetAnimationCache().clear();
}
} // namespace
