// Object JSON against rapidjson alone: 10,000 reflected objects (about 1 MB of pretty text) read and
// written through reflection, beside rapidjson's bare parse and pretty write of the same text.
// Prints each time and the two ratios (goals: reading within 3x of the parse, writing within 2x).
#include "core/Any.h"
#include "core/JsonDocument.h"
#include "core/ObjectJson.h"
#include "core/RegisterType.h"
#include "core/ZObject.h"
#include "core/ZTypeManager.h"

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace
{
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
    static Fixture fixture;
    return fixture;
}

void ObjectJsonRead(benchmark::State& state)
{
    const std::string& text = GetFixture().text;
    for (auto _ : state)
    {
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
    rapidjson::Document document;
    document.Parse(GetFixture().text.c_str());
    for (auto _ : state)
    {
        rapidjson::StringBuffer buffer;
        ZJsonWriter writer(buffer);
        document.Accept(writer);
        benchmark::DoNotOptimize(buffer.GetString());
    }
}

BENCHMARK(ObjectJsonRead)->Unit(benchmark::kMillisecond);
BENCHMARK(RapidjsonParse)->Unit(benchmark::kMillisecond);
BENCHMARK(ObjectJsonWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(RapidjsonWrite)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's time per iteration so the ratios can be printed after the run.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            mTimes[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatios() const
    {
        auto ratio = [this](const char* engine, const char* bare) {
            auto e = mTimes.find(engine);
            auto b = mTimes.find(bare);
            if (e == mTimes.end() || b == mTimes.end() || b->second <= 0.0)
                return;
            std::printf("%s / %s: %.2f\n", engine, bare, e->second / b->second);
        };
        std::printf("document: %zu bytes, %d objects\n", GetFixture().text.size(), kObjectCount);
        ratio("ObjectJsonRead", "RapidjsonParse");
        ratio("ObjectJsonWrite", "RapidjsonWrite");
    }

private:
    std::map<std::string, double> mTimes;
};
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    GetFixture();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
