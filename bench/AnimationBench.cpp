// Keyframe animation against plain setters: 1,000 nodes, each animated on position, rotation and
// colour through its channel connectors, one UpdateChannels per frame, against the same values set
// through the node's C++ setters. Prints the time per channel applied and the ratio.
#include "animation/ZAnimation.h"
#include "animation/ZAnimationChannel.h"
#include "animation/ZInterpolatorLinear.h"
#include "core/ZClock.h"
#include "core/ZTypeManager.h"
#include "math/ZColor.h"
#include "scene/ZNode2D.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace
{
// The reporter divides a frame's time by the product of these two, 3,000, so kChannelsPerNode must
// follow the number of channels added per node below and of setters called per node in Setters.
constexpr int kNodes = 1000;
constexpr int kChannelsPerNode = 3;

// Root "bench" with children "n0" .. "n999", each with its own layer of three two-key channels.
struct Scene
{
    Scene()
    {
        root->SetName("bench");
        descriptor->SetDuration(1.0f);
        for (int i = 0; i < kNodes; ++i)
        {
            auto* node = new ZNode2D();
            std::string name = "n";
            name += std::to_string(i);
            node->SetName(name);
            root->AttachChild(node);
            ptr<ZAnimationLayer> layer(new ZAnimationLayer());
            // The path leaves out the root's own name: the first child's is "/n0", not
            // "/bench/n0".
            layer->SetNodePath("/" + node->GetName());
            ptr<ZAnimationChannelBase> position = ZAnimationChannelBase::Create("Position", GetMetaData<vec3>());
            position->SetKeyValue(position->CreateKey(0.0f), Any(vec3(0, 0, 0)));
            position->SetKeyValue(position->CreateKey(1.0f), Any(vec3(100, 50, 0)));
            ptr<ZAnimationChannelBase> rotation = ZAnimationChannelBase::Create("Rotation", GetMetaData<float>());
            rotation->SetKeyValue(rotation->CreateKey(0.0f), Any(0.0f));
            rotation->SetKeyValue(rotation->CreateKey(1.0f), Any(90.0f));
            ptr<ZAnimationChannelBase> colour = ZAnimationChannelBase::Create("Color", GetMetaData<ZColor>());
            colour->SetKeyValue(colour->CreateKey(0.0f), Any(ZColor(1, 0, 0, 1)));
            colour->SetKeyValue(colour->CreateKey(1.0f), Any(ZColor(0, 0, 1, 1)));
            for (ZAnimationChannelBase* channel : {position.get(), rotation.get(), colour.get()})
            {
                // Two keys make a single segment, so only the first key needs an interpolator. It
                // has to be linear for the channels to give the values that Setters computes.
                channel->GetKeys()[0]->SetInterpolator(new ZInterpolatorLinear());
                layer->AddChannel(channel);
            }
            descriptor->AddLayer(layer.get());
        }
        animation = new ZAnimation(root.get(), descriptor);
        animation->SetTimer(ZStopwatch(&clock));
    }

    ptr<ZNode2D> root{new ZNode2D()};
    ptr<ZAnimationDescriptor> descriptor{new ZAnimationDescriptor()};
    ptr<ZAnimation> animation;
    ZClock clock;
};

void Connectors(benchmark::State& state)
{
    // Built before the timed loop, so creating the nodes and channels is not measured.
    Scene scene;
    float t = 0.0f;
    for (auto _ : state)
    {
        // The first frame is at 0.01, and t goes back to 0 on the frame after it reaches 1. A time
        // that changes each frame gives the nodes new values to take.
        t = t >= 1.0f ? 0.0f : t + 0.01f;
        // Rewind stores the new position and applies it: one UpdateChannels a frame.
        scene.animation->Rewind(t);
        // Makes the compiler treat memory as read here, so it cannot drop the writes of a frame as
        // unused.
        benchmark::ClobberMemory();
    }
}

void Setters(benchmark::State& state)
{
    // The same scene as in Connectors, animation included, so both runs write to nodes set up
    // alike; the animation is never rewound here.
    Scene scene;
    std::vector<ZNode2D*>& nodes = scene.root->GetChilds();
    float t = 0.0f;
    for (auto _ : state)
    {
        t = t >= 1.0f ? 0.0f : t + 0.01f;
        // The same values the channels give, computed and set directly.
        for (ZNode2D* node : nodes)
        {
            // These formulas repeat the keys set in Scene and must change with them. At t = 0.25
            // both ways give position (25, 12.5, 0), rotation 22.5 and colour (0.75, 0, 0.25, 1).
            node->SetPosition(vec3(100 * t, 50 * t, 0));
            node->SetRotation(90 * t);
            node->SetColor(ZColor(1 - t, 0, t, 1));
        }
        benchmark::ClobberMemory();
    }
}

// Keeps each benchmark's time by name for the closing lines of main, and still passes the runs on
// so that the usual table is printed.
class RecordingReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> mTimes;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // The adjusted time is in the unit the benchmark was registered with, microseconds here,
        // so 1000 turns it into nanoseconds: 30 us a frame is 30,000 ns over 3,000 channels, or 10
        // ns each. Another unit in main would need another factor. A name reported twice keeps its
        // last figure.
        for (const Run& run : runs)
            mTimes[run.benchmark_name()] = run.GetAdjustedRealTime() * 1000.0 / (kNodes * kChannelsPerNode);
        ConsoleReporter::ReportRuns(runs);
    }
};
} // namespace

int main(int argc, char** argv)
{
    ZTypeManager::Instance().ReflectAllTypes();
    benchmark::RegisterBenchmark("Connectors", Connectors)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Setters", Setters)->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // A benchmark left out by a command-line filter reads as 0 from the map; the test on setters
    // below then keeps the ratio from dividing by zero.
    const double connectors = reporter.mTimes["Connectors"];
    const double setters = reporter.mTimes["Setters"];
    if (setters > 0.0)
    {
        std::printf("C++ setters:        %.2f ns per channel applied\n", setters);
        std::printf("channel connectors: %.2f ns per channel applied (ratio %.1fx)\n", connectors, connectors / setters);
    }
    return 0;
}
