// Particle emitters: the birth accumulator and its clamp, the particle cap, ageing with size and colour
// keys, removal at the end of a life, binding types and birth areas, the seeded draws, the shared pool
// running dry, chunked drawing, pausing, pixels and the reflected members.
#include "scene/DrawableTestFixture.h"

#include "math/ZRandom.h"
#include "scene/ZEmitter.h"

#include <cmath>

namespace
{
class EmitterTest : public DrawableTest
{
protected:
    // Particles that stand still where they are born, for a second each.
    static ptr<ZEmitter> StillEmitter()
    {
        // Zero-width intervals make the random draws constant, so a test overrides just the
        // quantity it measures. The one-second life makes a particle's age equal to the fraction
        // of life the size and colour keys are read at.
        ptr<ZEmitter> emitter(new ZEmitter());
        emitter->SetStartVelocity(ZInterval(0.0f, 0.0f));
        emitter->SetStartRotation(ZInterval(0.0f, 0.0f));
        emitter->SetStartRotVelocity(ZInterval(0.0f, 0.0f));
        emitter->SetLifeTime(ZInterval(1.0f, 1.0f));
        return emitter;
    }

    static float Uniform(std::mt19937& generator, float min, float max)
    {
        // One generator call per value, scaled by 2^32: a raw draw of 2^31 in the range -5 to 5
        // gives 0. The very largest draws round up to 2^32 as floats, so max itself can come out.
        return min + static_cast<float>(generator()) * (1.0f / 4294967296.0f) * (max - min);
    }
};
} // namespace

TEST_F(EmitterTest, BirthsAccumulateAndClampTheStep)
{
    ptr<ZEmitter> emitter = StillEmitter();
    EXPECT_FALSE(emitter->IsActive()) << "born inactive";
    // An inactive emitter must not save up births either; otherwise the count of updates below
    // would start with a particle already due.
    emitter->Update(0.1f);
    EXPECT_TRUE(emitter->GetParticles().empty());

    emitter->Activate();
    int updates = 0;
    // The bound of 20 ends the loop if no particle is ever born, so a broken emitter fails the
    // check instead of hanging the test.
    while (emitter->GetParticles().empty() && updates < 20)
    {
        emitter->Update(0.016f);
        ++updates;
    }
    // Each step adds 0.016 * 10 = 0.16 births. Six steps reach 0.96, the seventh 1.12, which bears
    // one particle and carries 0.12 over to the next update.
    EXPECT_EQ(updates, 7);
    EXPECT_NEAR(emitter->mBirthAccumulator, 0.12f, 1e-4f);

    // A long step gives one tenth of a second of births but moves the living by the whole step.
    ptr<ZEmitter> fast(new ZEmitter());
    fast->SetStartVelocity(ZInterval(10.0f, 10.0f));
    fast->SetStartAngle(ZInterval(90.0f, 90.0f));
    fast->Activate();
    // Births see 0.1 s, so 0.1 * 10 = 1 particle instead of 10. That particle then moves for the
    // full second, 10 units at speed 10.
    fast->Update(1.0f);
    ASSERT_EQ(fast->GetParticles().size(), 1u);
    EXPECT_NEAR(fast->GetParticles()[0]->mPosition.x, 10.0f, 1e-4f) << "angle 90 points along +x";
    // Deactivating stops births only; the living particle goes on for another 10 units.
    fast->SetActive(false);
    fast->Update(1.0f);
    EXPECT_NEAR(fast->GetParticles()[0]->mPosition.x, 20.0f, 1e-4f);
}

TEST_F(EmitterTest, MaxParticlesCapsTheLiving)
{
    // Each case asks for 1000 * 0.1 = 100 births. A cap of -1 means no limit, while 0 and other
    // negative values such as -2 allow none.
    const struct
    {
        int max;
        size_t alive;
    } cases[] = { { 5, 5 }, { 0, 0 }, { -2, 0 }, { -1, 100 } };
    for (const auto& c : cases)
    {
        ptr<ZEmitter> emitter = StillEmitter();
        emitter->SetBirthRate(1000.0f);
        emitter->SetMaxParticles(c.max);
        emitter->Activate();
        emitter->Update(0.1f);
        EXPECT_EQ(emitter->GetParticles().size(), c.alive) << c.max;
    }

    // Lowered below the living count: no births until enough have died; then one replaces each death.
    ptr<ZEmitter> emitter = StillEmitter();
    emitter->SetBirthRate(1000.0f);
    emitter->Activate();
    emitter->Update(0.1f);
    emitter->SetMaxParticles(50);
    // The particles are now 0.6 s old and twice as many as the new cap. Lowering the cap kills
    // nobody; it only holds back births.
    emitter->Update(0.5f);
    EXPECT_EQ(emitter->GetParticles().size(), 100u);
    // The age reaches 1.1 s, past the one-second life. Births are decided before the dead are
    // removed, so the cap still counts 100 living and blocks them.
    emitter->Update(0.5f);
    EXPECT_EQ(emitter->GetParticles().size(), 0u) << "all died in this update, none born";
    // 1000 * 0.01 = 10 births. Had the births blocked by the cap been saved up, this update would
    // fill the cap with 50.
    emitter->Update(0.01f);
    EXPECT_EQ(emitter->GetParticles().size(), 10u);
}

TEST_F(EmitterTest, SizeAndColourFollowTheKeysOverALife)
{
    ptr<ZEmitter> emitter = StillEmitter();
    emitter->SetBirthRate(10.0f);
    emitter->Activate();
    emitter->Update(0.1f);
    // No more births, so the single particle stays alone and its age is the sum of the steps: 0.1
    // s so far.
    emitter->SetActive(false);
    ASSERT_EQ(emitter->GetParticles().size(), 1u);
    // The list holds pointers, so this reference stays good while the particle lives; its last age
    // in this test is 0.75 s of 1 s.
    const ZEmitterParticle& p = *emitter->GetParticles()[0];
    EXPECT_EQ(p.mColor, ZColor(1.0f, 1.0f, 1.0f, 1.0f)) << "no keys: white";
    EXPECT_FLOAT_EQ(p.mSize, 1.0f);

    emitter->SetColors({ ZColor(1.0f, 0.0f, 0.0f, 1.0f) });
    // Changed keys reach the particle at its next update, which is why each set of keys is
    // followed by one.
    emitter->Update(0.1f);
    EXPECT_EQ(p.mColor, ZColor(1.0f, 0.0f, 0.0f, 1.0f)) << "one key: constant";

    emitter->SetColors({ ZColor(1.0f, 0.0f, 0.0f, 1.0f), ZColor(0.0f, 0.0f, 1.0f, 0.0f) });
    // Three keys split the life in two halves. At 0.25 the place is 0.25 * 2 = 0.5, halfway from
    // 10 to 20, giving 15; at 0.75 it is 1.5, halfway from 20 to 40, giving 30.
    emitter->GetSizes() = { 10.0f, 20.0f, 40.0f };
    emitter->Update(0.05f); // a quarter of the life
    EXPECT_NEAR(p.mColor.r, 0.75f, 1e-5f);
    EXPECT_NEAR(p.mColor.b, 0.25f, 1e-5f);
    EXPECT_NEAR(p.mColor.a, 0.75f, 1e-5f);
    EXPECT_NEAR(p.mSize, 15.0f, 1e-4f);
    emitter->Update(0.5f); // three quarters
    EXPECT_NEAR(p.mSize, 30.0f, 1e-4f);
    EXPECT_FLOAT_EQ(emitter->GetParticleSize(), 10.0f) << "the property is the first key";
}

TEST_F(EmitterTest, DyingParticleLeavesItsNeighboursAdvancedOnce)
{
    ptr<ZEmitter> emitter = StillEmitter();
    emitter->SetStartVelocity(ZInterval(10.0f, 10.0f));
    emitter->SetStartAngle(ZInterval(0.0f, 0.0f));
    emitter->SetBirthRate(30.0f);
    emitter->Activate();
    emitter->Update(0.1f);
    emitter->SetActive(false);
    ASSERT_EQ(emitter->GetParticles().size(), 3u);
    // The middle particle is 0.1 s old and will be 0.2 s after the next step, past this shortened
    // life. Its neighbours keep a full second, so the removal happens in the midst of the list,
    // where a loop could skip or repeat the next one.
    emitter->GetParticles()[1]->mLifeTime = 0.15f;
    ZEmitterParticle* last = emitter->GetParticles()[2];
    emitter->Update(0.1f);
    ASSERT_EQ(emitter->GetParticles().size(), 2u);
    EXPECT_EQ(emitter->GetParticles()[1], last) << "the others keep their order";
    // One unit in the update of its birth and one in this update, at speed 10 for 0.1 s each.
    EXPECT_NEAR(last->mPosition.y, 2.0f, 1e-5f) << "moved exactly once per update";
    EXPECT_NEAR(last->mTime, 0.2f, 1e-5f);
}

TEST_F(EmitterTest, BindingDecidesWhetherParticlesFollowTheNode)
{
    auto born = [](const std::string& binding, float rotation) {
        ptr<ZEmitter> emitter = StillEmitter();
        emitter->SetBindingTypeName(binding);
        emitter->SetPosition(vec3(100.0f, 50.0f, 0.0f));
        emitter->SetRotation(rotation);
        emitter->SetScale(vec2(2.0f, 2.0f));
        emitter->SetStartVelocity(ZInterval(10.0f, 10.0f));
        emitter->SetStartAngle(ZInterval(0.0f, 0.0f));
        // Brings the matrix in line with the position, rotation and scale just set, before the
        // first birth can depend on it.
        emitter->UpdateMatrixIfNeeded();
        emitter->Activate();
        emitter->Update(0.1f);
        return emitter;
    };
    ptr<ZEmitter> binded = born("Binded", 90.0f);
    EXPECT_NEAR(binded->GetParticles()[0]->mPosition.x, 0.0f, 1e-4f) << "node space";
    // Speed 10 for 0.1 s along +y, the direction of angle 0. The node's place, turn and scale
    // leave no trace in the stored position.
    EXPECT_NEAR(binded->GetParticles()[0]->mPosition.y, 1.0f, 1e-4f);

    ptr<ZEmitter> free = born("Free", 90.0f);
    EXPECT_NEAR(free->GetParticles()[0]->mPosition.x, 100.0f, 1e-3f) << "world space, no turn";
    EXPECT_NEAR(free->GetParticles()[0]->mPosition.y, 51.0f, 1e-3f);

    // Turned 90 degrees clockwise and scaled twice: a start angle of 0 runs along +x at twice the speed.
    ptr<ZEmitter> initial = born("InitialTransform", 90.0f);
    const ZEmitterParticle& p = *initial->GetParticles()[0];
    EXPECT_NEAR(p.mVelocity.x, 20.0f, 1e-3f);
    EXPECT_NEAR(p.mVelocity.y, 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(p.mScale, 2.0f);
    // The start rotation is 0, so the whole 90 comes from the node, just as the scale of 2 does.
    EXPECT_FLOAT_EQ(p.mRotation, 90.0f);

    // Moving the node afterwards leaves world particles where they are.
    free->SetPosition(vec3(0.0f, 0.0f, 0.0f));
    free->Update(0.0f);
    EXPECT_NEAR(free->GetParticles()[0]->mPosition.x, 100.0f, 1e-3f);

    // "Polygon" births at the origin of particle space whatever the binding.
    ptr<ZEmitter> polygon = StillEmitter();
    polygon->SetBirthAreaName("Polygon");
    polygon->SetBindingTypeName("Free");
    polygon->SetPosition(vec3(100.0f, 50.0f, 0.0f));
    polygon->Activate();
    polygon->Update(0.1f);
    // The "Free" emitter above, at the same place, bore its particle at x = 100; here the node's
    // position is not added. With zero speed the comparison can be exact.
    EXPECT_EQ(polygon->GetParticles()[0]->mPosition, vec2(0.0f, 0.0f));
}

TEST_F(EmitterTest, SeededDrawsGiveTheSameParticlesInTheirOrder)
{
    auto birth = [](std::mt19937 state) {
        // The generator is shared by the program, so each run puts it back to the same state; the
        // state is passed by value and both runs start alike.
        GetRandomGenerator() = state;
        ptr<ZEmitter> emitter(new ZEmitter());
        emitter->SetBirthAreaName("Box");
        emitter->SetEmitterWidth(10.0f);
        emitter->SetEmitterHeight(4.0f);
        emitter->Activate();
        emitter->Update(0.1f);
        std::vector<float> values;
        for (const ZEmitterParticle* p : emitter->GetParticles())
            for (float v : { p->mPosition.x, p->mPosition.y, p->mRotation, p->mVelocity.x, p->mVelocity.y,
                             p->mRotationVelocity, p->mLifeTime })
                values.push_back(v);
        return values;
    };
    const std::mt19937 state = GetRandomGenerator();
    const std::vector<float> first = birth(state);
    EXPECT_EQ(birth(state), first);

    // Draws in order: x, y, start rotation, speed, angle, spin, life.
    std::mt19937 g = state;
    // Each call advances the generator, so the order of these declarations is the order of the
    // draws. Declarators in one statement are evaluated from left to right; as arguments of one
    // call they would have no fixed order.
    const float x = Uniform(g, -5.0f, 5.0f), y = Uniform(g, -2.0f, 2.0f), rotation = Uniform(g, 0.0f, 180.0f);
    const float speed = Uniform(g, 50.0f, 100.0f), angle = Uniform(g, 0.0f, 360.0f) * 3.1415925f / 180.0f;
    const float spin = Uniform(g, 10.0f, 20.0f), life = Uniform(g, 4.0f, 6.0f);
    ASSERT_GE(first.size(), 7u);
    // The values are read after an update of 0.1 s, so position and rotation already include one
    // step. Sine goes with x and cosine with y, since angle 0 points along +y.
    EXPECT_FLOAT_EQ(first[0], x + speed * std::sin(angle) * 0.1f);
    EXPECT_FLOAT_EQ(first[1], y + speed * std::cos(angle) * 0.1f);
    EXPECT_FLOAT_EQ(first[2], rotation + spin * 0.1f);
    EXPECT_FLOAT_EQ(first[5], spin);
    EXPECT_FLOAT_EQ(first[6], life);
}

TEST_F(EmitterTest, SharedPoolRunsDryAndRefills)
{
    const uint64_t free = ZEmitter::GetFreeParticleCount();
    // The counts below assume a full pool, which holds only if emitters of earlier tests gave
    // their particles back.
    ASSERT_EQ(free, uint64_t(ZEmitter::kPoolSize));
    ptr<ZEmitter> greedy = StillEmitter();
    // Asks for 1e9 * 0.1 = 100 million births, so the pool and not the rate sets the limit.
    greedy->SetBirthRate(1e9f);
    greedy->Activate();
    ptr<ZEmitter> late = StillEmitter();
    late->Activate();
    ztest::CaptureStdout output;
    greedy->Update(0.1f);
    // One birth is due here too, but the greedy emitter was updated first and took the last free
    // particle.
    late->Update(0.1f);
    EXPECT_EQ(greedy->GetParticles().size(), size_t(ZEmitter::kPoolSize));
    EXPECT_TRUE(late->GetParticles().empty());
    EXPECT_EQ(ZEmitter::GetFreeParticleCount(), 0u);
    // Clear hands the particles back to the pool and also deactivates the emitter.
    greedy->Clear();
    EXPECT_FALSE(greedy->IsActive());
    EXPECT_EQ(ZEmitter::GetFreeParticleCount(), free);
    EXPECT_EQ(output.Finish(), "") << "a dry pool is not reported";
}

TEST_F(EmitterTest, ParticlesAreDrawnAsTexturedQuadsInChunks)
{
    const std::string path = PutImage("fx/white.png", 2, 2, [](int, int) { return RGBA(255, 255, 255); });
    ptr<ZEmitter> emitter = StillEmitter();
    emitter->SetTexture(path);
    // The texture loads in the background; without this the quad could be drawn before its image
    // is there.
    FinishLoads();
    EXPECT_EQ(emitter->GetTexture(), path);
    emitter->SetParticleSize(20.0f);
    emitter->SetPosition(vec3(128.0f, 128.0f, 0.0f));
    emitter->SetColors({ ZColor(0.0f, 1.0f, 0.0f, 1.0f) });
    emitter->Activate();
    emitter->Update(0.1f);
    emitter->Update(0.0f);
    emitter->UpdateMatrixIfNeeded();
    emitter->Visit();
    gRender.Flush();
    EXPECT_EQ(Pixel(128, 128), kGreen);
    // The quad reaches 10 pixels each way from (128, 128). This point is 8 and 7 away, so inside;
    // x = 141 is 13 away, so outside.
    EXPECT_EQ(Pixel(136, 121), kGreen);
    EXPECT_EQ(Pixel(141, 128), kBlack) << "the quad is 20 wide";

    // Nothing is drawn, and nothing ages, while particles are switched off.
    ZEngineStats::Instance()->DisableParticles = true;
    gRender.Clear(GL_COLOR_BUFFER_BIT);
    // Five seconds would end a one-second life, so the particle still counted below shows that the
    // update was skipped.
    emitter->Update(5.0f);
    emitter->Visit();
    gRender.Flush();
    // The switch is global, so it goes back before the checks and later drawing is not affected.
    ZEngineStats::Instance()->DisableParticles = false;
    EXPECT_EQ(Pixel(128, 128), kBlack);
    EXPECT_EQ(emitter->GetParticles().size(), 1u);

    // 5,000 particles in two draws of 4,096 and 904 quads, with one message.
    ptr<ZEmitter> crowd = StillEmitter();
    crowd->SetBirthRate(50000.0f);
    crowd->Activate();
    crowd->Update(0.1f);
    ASSERT_EQ(crowd->GetParticles().size(), 5000u);
    // Sends off whatever is still batched before the counters are reset, so that the two draws
    // counted are the crowd's alone.
    gRender.Flush();
    Stats().ResetCounters();
    ztest::CaptureStdout output;
    crowd->Visit();
    gRender.Flush();
    EXPECT_EQ(output.Finish(), "Too many particles!!!!\n");
    EXPECT_EQ(Stats().mBatchedDraws, 2u);
}

TEST_F(EmitterTest, PausedNodeKeepsItsParticlesStill)
{
    ptr<ZEmitter> emitter = StillEmitter();
    emitter->SetStartVelocity(ZInterval(10.0f, 10.0f));
    emitter->Activate();
    emitter->Update(0.1f);
    // A copy, not a reference: the live particle is compared with it after the pause.
    const ZEmitterParticle p = *emitter->GetParticles()[0];
    emitter->OnPause();
    emitter->Update(0.5f);
    EXPECT_EQ(emitter->GetParticles()[0]->mPosition, p.mPosition);
    EXPECT_EQ(emitter->GetParticles()[0]->mTime, p.mTime);
    EXPECT_EQ(emitter->GetParticles().size(), 1u) << "no births either";
    emitter->OnResume();
    emitter->Update(0.1f);
    // 0.1 s before the pause and 0.1 s after it; the 0.5 s in between is not caught up.
    EXPECT_NEAR(emitter->GetParticles()[0]->mTime, 0.2f, 1e-5f);
}

TEST_F(EmitterTest, ReflectedMembersAndTheirNames)
{
    ptr<ZEmitter> emitter(new ZEmitter());
    EXPECT_EQ(OwnJsonMembers(emitter.get()),
              (std::vector<std::string>{ "Texture", "StartAngle", "StartVelocity", "StartRotation", "StartRotVelocity",
                                         "LifeTime", "BirthArea", "BirthRate", "GravityForce", "MaxParticles",
                                         "ParticleSize", "Colors", "EmitterWidth", "EmitterHeight", "EmitterRadius",
                                         "Active", "BindingType" }));
    EXPECT_EQ(emitter->GetBirthAreaName(), "Point");
    for (const char* name : { "Box", "Circle", "Polygon", "Point" })
    {
        emitter->SetBirthAreaName(name);
        EXPECT_EQ(emitter->GetBirthAreaName(), name);
    }
    emitter->SetBirthAreaName("box");
    EXPECT_EQ(emitter->GetBirthAreaName(), "Point") << "names are case-sensitive";
    emitter->SetBindingTypeName("InitialTransform");
    emitter->SetBindingTypeName("Nowhere");
    // An unknown name leaves the binding as it was, so the earlier value survives.
    EXPECT_EQ(emitter->GetBindingTypeName(), "InitialTransform");
    emitter->mBindingType = 7;
    // A number outside the known bindings reads back as an empty name. It is set to a real one
    // again before the object is written to JSON.
    EXPECT_EQ(emitter->GetBindingTypeName(), "");
    emitter->mBindingType = ZEmitter::Free;

    emitter->SetColors({ ZColor(1.0f, 0.5f, 0.0f, 1.0f), ZColor(0.0f, 0.0f, 1.0f, 0.0f) });
    // Differs from the default life of 4 to 6 s, as "Circle" differs from "Point" and active from
    // inactive, so a member lost on the way through JSON would show.
    emitter->SetLifeTime(ZInterval(1.5f, 2.5f));
    emitter->SetBirthAreaName("Circle");
    emitter->SetEmitterRadius(12.0f);
    emitter->SetActive(true);
    Any back = DeserializeFromJson(SerializeToJson(MakeObjectValue(emitter.get())));
    auto* read = AnyCast<ZEmitter*>(back);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetColors(), emitter->GetColors());
    EXPECT_EQ(read->GetLifeTime(), ZInterval(1.5f, 2.5f));
    EXPECT_EQ(read->GetBirthAreaName(), "Circle");
    EXPECT_EQ(read->GetBindingTypeName(), "Free");
    EXPECT_FLOAT_EQ(read->GetEmitterRadius(), 12.0f);
    EXPECT_TRUE(read->IsActive());

    // Colours from a value that is no list of colours are refused.
    Any reflected(emitter.get());
    Any colors = reflected.GetMember("Colors");
    // The assignment goes through reflection to the emitter itself. It must throw before anything
    // is changed, so the two colours set earlier are still there.
    EXPECT_THROW(colors = Any(3.0f), std::exception);
    EXPECT_EQ(emitter->GetColors().size(), 2u);
}

TEST_F(EmitterTest, DebugDrawingOutlinesTheBirthArea)
{
    ptr<ZEmitter> emitter(new ZEmitter());
    emitter->SetPosition(vec3(128.0f, 128.0f, 0.0f));
    // Takes away the node's own extent, so that the green pixels looked for can be put down to the
    // birth area.
    emitter->SetSize(vec2(0.0f, 0.0f));
    emitter->SetBirthAreaName("Box");
    emitter->SetEmitterWidth(40.0f);
    emitter->SetEmitterHeight(20.0f);
    emitter->UpdateMatrixIfNeeded();
    emitter->DrawDebug();
    gRender.Flush();
    int boxEdge = 0;
    // The box is centred on the node, so its left side is at x = 108, from y = 118 to 138. The
    // line lies on a pixel border and may fill column 107 or 108; 15 of about 20 rows leaves room
    // for rounding at the ends.
    for (int y = 110; y < 146; ++y)
        boxEdge += Pixel(108, y) == kGreen || Pixel(107, y) == kGreen ? 1 : 0;
    EXPECT_GE(boxEdge, 15) << "the left side of the 40 x 20 box";
    EXPECT_EQ(Pixel(128, 100), kBlack);

    // Wipes the box outline, which would otherwise mix with the circle's green.
    gRender.Clear(GL_COLOR_BUFFER_BIT);
    emitter->SetBirthAreaName("Circle");
    emitter->SetEmitterRadius(30.0f);
    emitter->DrawDebug();
    gRender.Flush();
    // Centre 128 plus radius 30 is 158; scanning 150 to 165 along the middle row allows for the
    // circle being drawn with some inaccuracy.
    EXPECT_GE(CountPixels(150, 128, 165, 128, kGreen), 1) << "the circle crosses x = 158";
    EXPECT_EQ(Pixel(138, 128), kBlack) << "inside the ring";
    EXPECT_EQ(gRender.GetMatrix(ZMatrixType::Model), mat4x4()) << "the model matrix is restored";
}
