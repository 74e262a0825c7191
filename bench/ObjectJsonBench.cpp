// Object JSON against rapidjson alone: 10,000 reflected objects (about 1 MB of pretty text) read and
// written through reflection, beside rapidjson's bare parse and pretty write of the same text.
// Prints each time and the two ratios (goals: reading within 2x of the parse, writing within 1.5x).
#include "core/Any.h"
#include "core/JsonDocument.h"
#include "core/ObjectJson.h"
#include "core/RegisterType.h"
#include "core/ZObject.h"
#include "core/ZTypeManager.h"

#include "MedianReporter.h"

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
// Four timed loops share one fixture of reflected objects: it is built once, serialized once, and
// afterwards only read. The reading pair starts from that text and the writing pair from values
// held in memory, so the text itself is produced by the same serializer that is being measured.
// Type registration runs before main, and the fixture reflects the types before it creates or
// serializes any object. The reporter keeps the times by function name, and main divides them
// after the run.
class BenchItem : public ZObject
{
public:
    ZMetaData* GetMetaData() const override { return ::GetMetaData<BenchItem>(); }

    std::string mName;
    float mWeight = 0.0f;
    int mCount = 0;
};

void ReflectBenchItem(ZMetaData& meta)
{
    meta.AddBase<ZObject, BenchItem>()
        .AddConstructor<BenchItem>()
        .AddField("mName", &BenchItem::mName)
        .AddField("mWeight", &BenchItem::mWeight)
        .AddField("mCount", &BenchItem::mCount);
}

// The comma operator runs the registration during static initialization and discards its result;
// the constant exists only to trigger that call.
const bool gBenchItemRegistered = (RegisterType<BenchItem>("BenchItem", &ReflectBenchItem), true);

constexpr int kObjectCount = 10000;

// The document is a list of objects, so each object sits two levels deep, as a scene's nodes do.
struct Fixture
{
    Any scene;
    std::string text;

    Fixture()
    {
        ZTypeManager::Instance().ReflectAllTypes();
        std::vector<Any> items;
        for (int i = 0; i < kObjectCount; ++i)
        {
            auto* item = new BenchItem();
            item->mName = "item_" + std::to_string(i);
            // Weights cycle through 0 to 24 in quarter steps, all exact in a float: i = 100 gives
            // 100 % 97 = 3, so 0.75.
            item->mWeight = static_cast<float>(i % 97) * 0.25f;
            item->mCount = i;
            items.push_back(Any(item));
        }
        scene = Any(items);
        text = SerializeToJson(scene);
    }
};

Fixture& GetFixture()
{
    // Built on the first call and shared by later ones, so every benchmark sees the same text and
    // objects.
    static Fixture fixture;
    return fixture;
}

void ObjectJsonRead(benchmark::State& state)
{
    const std::string& text = GetFixture().text;
    for (auto _ : state)
    {
        // The value is local to the loop, so destroying the whole object list is timed along with
        // reading it; the document in RapidjsonParse is treated alike.
        Any value = DeserializeFromJson(text);
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void RapidjsonParse(benchmark::State& state)
{
    const std::string& text = GetFixture().text;
    for (auto _ : state)
    {
        rapidjson::Document document;
        document.Parse(text.data(), text.size());
        benchmark::DoNotOptimize(document.IsObject());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void ObjectJsonWrite(benchmark::State& state)
{
    const Any& scene = GetFixture().scene;
    for (auto _ : state)
    {
        std::string text = SerializeToJson(scene);
        benchmark::DoNotOptimize(text);
    }
}

void RapidjsonWrite(benchmark::State& state)
{
    // Parsed once, ahead of the loop, so only the writing is timed.
    rapidjson::Document document;
    document.Parse(GetFixture().text.c_str());
    for (auto _ : state)
    {
        // A new buffer each iteration starts empty, so its growth is part of the measured time.
        rapidjson::StringBuffer buffer;
        ZJsonWriter writer(buffer);
        document.Accept(writer);
        benchmark::DoNotOptimize(buffer.GetString());
    }
}

// All four share one unit because the ratios divide the adjusted times directly.
BENCHMARK(ObjectJsonRead)->Unit(benchmark::kMillisecond);
BENCHMARK(RapidjsonParse)->Unit(benchmark::kMillisecond);
BENCHMARK(ObjectJsonWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(RapidjsonWrite)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    GetFixture();
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // These names must match the registered functions, since a name with no recorded run gives 0.
    const double read = reporter.Real("ObjectJsonRead");
    const double parse = reporter.Real("RapidjsonParse");
    const double write = reporter.Real("ObjectJsonWrite");
    const double bare = reporter.Real("RapidjsonWrite");
    std::printf("document: %zu bytes, %d objects\n", GetFixture().text.size(), kObjectCount);
    // A filter can leave out either rapidjson benchmark, and its 0 would then be a divisor. With
    // read at 30 ms and parse at 20 ms the first ratio prints 1.50.
    if (parse > 0.0 && bare > 0.0)
        std::printf("ratios: read %.2f of the bare parse (goal at most 2.0), write %.2f of the bare writer (goal at most 1.5)\n",
                    read / parse, write / bare);
    return 0;
}
