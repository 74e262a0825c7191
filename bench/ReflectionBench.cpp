// Member references against direct C++ access: a float property (getter and setter) and a float
// field of a reflected object, each read and written once per iteration, through member references
// bound once, through a lookup by name on every access, and as plain C++ calls.
// Prints each time per iteration and the ratio of reflected to direct access.
#include "core/Any.h"
#include "core/RegisterType.h"
#include "core/ZObject.h"
#include "core/ZTypeManager.h"

#include "MedianReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace
{
class BenchBody : public ZObject
{
public:
    ZMetaData* GetMetaData() const override { return ::GetMetaData<BenchBody>(); }

    float GetMass() const { return mMass; }
    void SetMass(float mass) { mMass = mass; }

    float mFriction = 0.5f;
    float mMass = 1.0f;
};

const bool sRegistered = [] {
    RegisterType<BenchBody>("BenchBody", [](ZMetaData& meta) {
        meta.AddBase<ZObject, BenchBody>()
            .AddConstructor<BenchBody>()
            .AddField("mFriction", &BenchBody::mFriction)
            .AddProperty("Mass", &BenchBody::GetMass, &BenchBody::SetMass, { "CanBeAnimated" });
    });
    return true;
}();

void Direct(benchmark::State& state)
{
    ptr<BenchBody> body = new BenchBody();
    BenchBody* target = body.get();
    benchmark::DoNotOptimize(target);
    for (auto _ : state)
    {
        const float mass = target->GetMass();
        target->SetMass(mass + 1.0f);
        const float friction = target->mFriction;
        target->mFriction = friction + 1.0f;
        benchmark::DoNotOptimize(mass);
        benchmark::DoNotOptimize(friction);
        benchmark::ClobberMemory();
    }
}

void References(benchmark::State& state)
{
    ptr<BenchBody> body = new BenchBody();
    Any object = MakeObjectValue(body.get());
    Any mass = object["Mass"];
    Any friction = object["mFriction"];
    for (auto _ : state)
    {
        const float m = AnyCast<float>(mass);
        mass = m + 1.0f;
        const float f = AnyCast<float>(friction);
        friction = f + 1.0f;
        benchmark::DoNotOptimize(m);
        benchmark::DoNotOptimize(f);
    }
}

void ByName(benchmark::State& state)
{
    ptr<BenchBody> body = new BenchBody();
    Any object = MakeObjectValue(body.get());
    for (auto _ : state)
    {
        const float m = AnyCast<float>(object["Mass"]);
        object["Mass"] = m + 1.0f;
        const float f = AnyCast<float>(object["mFriction"]);
        object["mFriction"] = f + 1.0f;
        benchmark::DoNotOptimize(m);
        benchmark::DoNotOptimize(f);
    }
}

} // namespace

int main(int argc, char** argv)
{
    ZTypeManager::Instance().ReflectAllTypes();
    benchmark::RegisterBenchmark("Direct", Direct);
    benchmark::RegisterBenchmark("References", References);
    benchmark::RegisterBenchmark("ByName", ByName);
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // Each iteration reads and writes the property and the field: four operations.
    const double direct = reporter.Real("Direct");
    const double references = reporter.Real("References");
    const double byName = reporter.Real("ByName");
    if (direct > 0.0)
    {
        std::printf("direct C++ access:        %.2f ns per read+write of property and field\n", direct);
        std::printf("member references:        %.2f ns (ratio %.1fx)\n", references, references / direct);
        std::printf("lookup by name each time: %.2f ns (ratio %.1fx)\n", byName, byName / direct);
        std::printf("per operation: direct %.2f ns, member reference %.2f ns (goal at most 20), by name %.2f ns; "
                    "reference / direct ratio %.1fx\n",
                    direct / 4.0, references / 4.0, byName / 4.0, references / direct);
    }
    return 0;
}
