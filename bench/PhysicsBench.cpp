// Physics step against Box2D 2.4.1 on the same scenes, built straight from the body and world API:
// B1 box piles (N = 25, 100, 400 unit boxes on a static ground), B2 twenty ellipse bodies of 8 to 64
// points resting on the ground, B4 cloth and rope (springs only, ours alone). Each benchmark times one
// fixed step of 1/120 s of a settled scene with sleeping off on both sides. Box2D: bodies of the same
// size, mass (density 1) and friction, gravity 46.08, its default 8 velocity and 3 position iterations.
// Prints the counters per step; resting penetration of the piles and the height and drift of five-,
// ten- and twenty-box stacks after 10 s on both sides; then the ratio ours / Box2D per scene last. F1 runs whole frames
// of the N = 100 pile at 60 and 30 Hz.
#include "support/PhysicsScenes.h"

#include "physics/ZBody.h"
#include "physics/ZPhysicsWorld.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace physics_scenes;

// Heap allocations, counted by a replaced global operator new (not under the address sanitizer,
// which owns the allocator there).
static uint64_t gAllocations = 0;
#if !defined(__SANITIZE_ADDRESS__)
// The replaced pair below is malloc and free on both sides; the compiler cannot see that new and
// delete match once they are inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size)
{
    ++gAllocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
#endif

namespace
{
constexpr float kStep = 1.0f / 120.0f;
constexpr int kSettleSteps = 360;
const int kPileSizes[] = { 25, 100, 400 };
const int kEllipsePoints[] = { 8, 16, 32, 64 };
const int kStackSizes[] = { 5, 10, 20 };

// --- our scenes -----------------------------------------------------------------------------------

ptr<ZPhysicsWorld> NewWorld()
{
    ptr<ZPhysicsWorld> world(new ZPhysicsWorld());
    world->SetPaused(false);
    return world;
}

void NoSleep(ZPhysicsWorld& world)
{
    for (ZBody* body : world.mBodies)
        body->mCanSleep = false;
}

ptr<ZPhysicsWorld> OursPile(int count)
{
    ptr<ZPhysicsWorld> world = NewWorld();
    AddGround(*world, 400.0f);
    AddBoxPile(*world, count);
    NoSleep(*world);
    RunSteps(*world, kSettleSteps);
    return world;
}

vec2 EllipseCentre(int i)
{
    return vec2((static_cast<float>(i) - 9.5f) * 2.5f, 0.6f);
}

ptr<ZPhysicsWorld> OursEllipses(int points)
{
    ptr<ZPhysicsWorld> world = NewWorld();
    AddGround(*world, 400.0f);
    for (int i = 0; i < 20; ++i)
        world->AddBody(MakeEllipse(EllipseCentre(i), vec2(1.0f, 0.6f), points, true));
    NoSleep(*world);
    RunSteps(*world, kSettleSteps);
    return world;
}

ptr<ZPhysicsWorld> OursSoft()
{
    ptr<ZPhysicsWorld> world = NewWorld();
    world->AddBody(MakeCloth(vec2(-8, 20), 16, 16, 0.5f));
    world->AddBody(MakeRope(vec2(5, 20), 64, 0.25f));
    RunSteps(*world, kSettleSteps);
    return world;
}

struct Penetration
{
    float max = 0.0f;
    float mean = 0.0f;
    int contacts = 0;
};

Penetration OursPenetration(ZPhysicsWorld& world)
{
    Penetration p;
    double sum = 0.0;
    for (ZBody* body : world.mBodies)
        world.ForEachContact(body, [&](ZContact& c) {
            if (body != c.mBodyA)
                return;
            p.max = std::max(p.max, c.mDepth);
            sum += c.mDepth;
            ++p.contacts;
        });
    p.mean = p.contacts ? static_cast<float>(sum / p.contacts) : 0.0f;
    return p;
}

// --- Box2D scenes ---------------------------------------------------------------------------------

std::unique_ptr<b2World> NewB2World()
{
    auto world = std::make_unique<b2World>(b2Vec2(0.0f, -46.08f));
    world->SetAllowSleeping(false);
    b2BodyDef def;
    def.position.Set(0.0f, -1.0f);
    b2Body* ground = world->CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(200.0f, 1.0f);
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.friction = 0.5f;
    ground->CreateFixture(&fixture);
    return world;
}

b2Body* AddB2Box(b2World& world, const b2Vec2& centre)
{
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = centre;
    b2Body* body = world.CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.density = 1.0f;
    fixture.friction = 0.5f;
    body->CreateFixture(&fixture);
    return body;
}

void StepB2(b2World& world, int steps)
{
    for (int i = 0; i < steps; ++i)
        world.Step(kStep, 8, 3);
}

std::unique_ptr<b2World> B2Pile(int count)
{
    auto world = NewB2World();
    // The same placements as ours: build our pile and copy the box centres.
    ptr<ZPhysicsWorld> layout = NewWorld();
    for (ZBody* box : AddBoxPile(*layout, count))
        AddB2Box(*world, b2Vec2(box->GetPosition().x, box->GetPosition().y));
    StepB2(*world, kSettleSteps);
    return world;
}

std::unique_ptr<b2World> B2Ellipses(int points)
{
    auto world = NewB2World();
    for (int i = 0; i < 20; ++i)
    {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(EllipseCentre(i).x, EllipseCentre(i).y);
        b2Body* body = world->CreateBody(&def);
        std::vector<b2Vec2> outline;
        for (int k = 0; k < points; ++k)
        {
            const float a = 6.2831853f * static_cast<float>(k) / static_cast<float>(points);
            outline.emplace_back(std::cos(a) * 1.0f, std::sin(a) * 0.6f);
        }
        // Polygons hold at most 8 vertices: larger outlines become a fan of pieces about the centre.
        auto addPiece = [&](const std::vector<b2Vec2>& piece) {
            b2PolygonShape shape;
            shape.Set(piece.data(), static_cast<int>(piece.size()));
            b2FixtureDef fixture;
            fixture.shape = &shape;
            fixture.density = 1.0f;
            fixture.friction = 0.5f;
            body->CreateFixture(&fixture);
        };
        if (points <= b2_maxPolygonVertices)
            addPiece(outline);
        else
            for (int start = 0; start < points; start += b2_maxPolygonVertices - 2)
            {
                std::vector<b2Vec2> piece{ b2Vec2(0.0f, 0.0f) };
                for (int k = start; k <= std::min(start + b2_maxPolygonVertices - 2, points); ++k)
                    piece.push_back(outline[static_cast<size_t>(k % points)]);
                if (piece.size() >= 3)
                    addPiece(piece);
            }
    }
    StepB2(*world, kSettleSteps);
    return world;
}

Penetration B2Penetration(b2World& world)
{
    Penetration p;
    double sum = 0.0;
    for (b2Contact* c = world.GetContactList(); c; c = c->GetNext())
    {
        if (!c->IsTouching())
            continue;
        b2WorldManifold manifold;
        c->GetWorldManifold(&manifold);
        for (int i = 0; i < c->GetManifold()->pointCount; ++i)
        {
            const float depth = std::max(-manifold.separations[i], 0.0f);
            p.max = std::max(p.max, depth);
            sum += depth;
            ++p.contacts;
        }
    }
    p.mean = p.contacts ? static_cast<float>(sum / p.contacts) : 0.0f;
    return p;
}

// --- benchmarks -----------------------------------------------------------------------------------

void ReportCounters(benchmark::State& state, ZPhysicsWorld& world)
{
    const ZPhysicsCounters& c = world.GetCounters();
    const double steps = static_cast<double>(state.iterations());
    state.counters["particles"] = static_cast<double>(c.mParticles) / steps;
    state.counters["updates"] = static_cast<double>(c.mConstraintUpdates) / steps;
    state.counters["pairs"] = static_cast<double>(c.mBroadPhasePairs) / steps;
    state.counters["tested"] = static_cast<double>(c.mTestedPairs) / steps;
    state.counters["partpairs"] = static_cast<double>(c.mPartPairs) / steps;
    state.counters["axes"] = static_cast<double>(c.mAxes) / steps;
    state.counters["contacts"] = static_cast<double>(c.mContacts) / steps;
    state.counters["inserts"] = static_cast<double>(c.mInserts) / steps;
    state.counters["merges"] = static_cast<double>(c.mMerges) / steps;
    state.counters["erases"] = static_cast<double>(c.mErases) / steps;
}

void TimeOurs(benchmark::State& state, ZPhysicsWorld& world)
{
    world.ResetCounters();
    const uint64_t allocations = gAllocations;
    for (auto _ : state)
        world.Update(kStep);
    ReportCounters(state, world);
    state.counters["allocs"] = static_cast<double>(gAllocations - allocations) / static_cast<double>(state.iterations());
}

void TimeBox2D(benchmark::State& state, b2World& world)
{
    for (auto _ : state)
        world.Step(kStep, 8, 3);
    state.counters["contacts"] = world.GetContactCount();
}

void B1_Ours(benchmark::State& state)
{
    ptr<ZPhysicsWorld> world = OursPile(static_cast<int>(state.range(0)));
    TimeOurs(state, *world);
}

void B1_Box2D(benchmark::State& state)
{
    auto world = B2Pile(static_cast<int>(state.range(0)));
    TimeBox2D(state, *world);
}

void B2_Ours(benchmark::State& state)
{
    ptr<ZPhysicsWorld> world = OursEllipses(static_cast<int>(state.range(0)));
    TimeOurs(state, *world);
}

void B2_Box2D(benchmark::State& state)
{
    auto world = B2Ellipses(static_cast<int>(state.range(0)));
    TimeBox2D(state, *world);
}

void B4_Ours(benchmark::State& state)
{
    ptr<ZPhysicsWorld> world = OursSoft();
    TimeOurs(state, *world);
}

// F1: whole frames of the N = 100 pile at 60 and 30 frames per second; steps and budget signals per
// frame show the fixed step (2 steps at 1/60; 3 and the budget signal at 1/30).
void F1_Ours(benchmark::State& state)
{
    const float dt = 1.0f / static_cast<float>(state.range(0));
    ptr<ZPhysicsWorld> world = OursPile(100);
    int steps = 0;
    int budget = 0;
    world->mOnBeforeStep.Subscribe(&steps, [&](Any, const ZSignal::Arguments&) { ++steps; });
    world->mOnStepBudgetExhausted.Subscribe(&budget, [&](Any, const ZSignal::Arguments&) { ++budget; });
    for (auto _ : state)
        world->Update(dt);
    state.counters["steps"] = static_cast<double>(steps) / static_cast<double>(state.iterations());
    state.counters["budget"] = static_cast<double>(budget) / static_cast<double>(state.iterations());
    world->mOnBeforeStep.Clear();
    world->mOnStepBudgetExhausted.Clear();
}

BENCHMARK(B1_Ours)->Arg(25)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);
BENCHMARK(B1_Box2D)->Arg(25)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);
BENCHMARK(B2_Ours)->Arg(8)->Arg(16)->Arg(32)->Arg(64)->Unit(benchmark::kMicrosecond);
BENCHMARK(B2_Box2D)->Arg(8)->Arg(16)->Arg(32)->Arg(64)->Unit(benchmark::kMicrosecond);
BENCHMARK(B4_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(F1_Ours)->Arg(60)->Arg(30)->Unit(benchmark::kMicrosecond);

// --- quality --------------------------------------------------------------------------------------

struct StackResult
{
    float top = 0.0f;
    float drift = 0.0f;
};

// A column of unit boxes on the ground after 10 s with sleeping off: the top box's height and the
// largest sideways drift of any box.
StackResult OursStack(int count)
{
    ptr<ZPhysicsWorld> world = NewWorld();
    AddGround(*world, 40.0f);
    const std::vector<ZBody*> boxes = AddBoxStack(*world, count);
    NoSleep(*world);
    RunSteps(*world, 1200);
    StackResult result;
    result.top = boxes.back()->GetPosition().y;
    for (ZBody* box : boxes)
        result.drift = std::max(result.drift, std::fabs(box->GetPosition().x));
    return result;
}

StackResult B2Stack(int count)
{
    auto world = NewB2World();
    std::vector<b2Body*> boxes;
    for (int i = 0; i < count; ++i)
        boxes.push_back(AddB2Box(*world, b2Vec2(0.0f, 0.5f + static_cast<float>(i))));
    StepB2(*world, 1200);
    StackResult result;
    result.top = boxes.back()->GetPosition().y;
    for (b2Body* box : boxes)
        result.drift = std::max(result.drift, std::fabs(box->GetPosition().x));
    return result;
}

void PrintQuality()
{
    std::printf("Settings: ours 1/120 s steps of 4 sub-steps, one solver pass each (warm started), Verlet damping "
                "0.999 per sub-step, sleeping off; Box2D 1/120 s, 8 velocity and 3 position iterations, no damping, "
                "sleeping off; both gravity 46.08, unit boxes of mass 1, friction 0.5\n");
    for (int count : kPileSizes)
    {
        auto theirs = B2Pile(count);
        const Penetration b = B2Penetration(*theirs);
        ptr<ZPhysicsWorld> ours = OursPile(count);
        const Penetration a = OursPenetration(*ours);
        std::printf("B1 N=%d resting penetration (box side 1): Box2D max %.4f mean %.4f over %d points; ours max "
                    "%.4f mean %.4f over %d contacts\n",
                    count, b.max, b.mean, b.contacts, a.max, a.mean, a.contacts);
    }
    for (int count : kStackSizes)
    {
        const StackResult b = B2Stack(count);
        const StackResult a = OursStack(count);
        std::printf("%d-box stack after 10 s (%.1f at rest): Box2D top at y %.3f, drift %.4f; ours top at y %.3f, "
                    "drift %.3f\n",
                    count, static_cast<float>(count) - 0.5f, b.top, b.drift, a.top, a.drift);
    }
}

// Keeps each benchmark's time per iteration so the ratios can be printed after the run.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // With repetitions the median stands for the benchmark; a single run stands for itself.
        for (const Run& run : runs)
        {
            const std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
            {
                mTimes[name] = run.GetAdjustedRealTime();
                mHasMedian[name] = true;
            }
            else if (run.run_type == Run::RT_Iteration && !mHasMedian[name])
                mTimes[name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatios() const
    {
        auto ratio = [this](const std::string& ours, const std::string& theirs) {
            auto a = mTimes.find(ours);
            auto b = mTimes.find(theirs);
            if (a == mTimes.end() || b == mTimes.end() || b->second <= 0.0)
                return;
            std::printf("%s / %s: %.2f\n", ours.c_str(), theirs.c_str(), a->second / b->second);
        };
        for (int count : kPileSizes)
            ratio("B1_Ours/" + std::to_string(count), "B1_Box2D/" + std::to_string(count));
        for (int points : kEllipsePoints)
            ratio("B2_Ours/" + std::to_string(points), "B2_Box2D/" + std::to_string(points));
    }

private:
    std::map<std::string, double> mTimes;
    std::map<std::string, bool> mHasMedian;
};
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintQuality();
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
