// The velocity field: cells and their bounds, which bodies it pushes and by how much, its pacing on
// the shared accumulator, and sizes and spacings that leave nothing to push.
#include "support/CaptureOutput.h"
#include "support/MathPrinters.h"
#include "support/PhysicsNodes.h"

#include "core/ObjectJson.h"
#include "core/ZTypeManager.h"
#include "physics/ZBody.h"
#include "physics/ZParticle.h"
#include "math/vec2i.h"
#include "physics/components/ZComponentVelocityField.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace physics_nodes;

namespace
{
ZBody* OneParticleBody(const vec2& p, int type = ZBody::Dynamic, int kind = 0)
{
    ZBody* body = new ZBody();
    body->mParticles.push_back(new ZParticle(p, false));
    body->mType = type;
    body->mKind = kind;
    body->mInvMass = 2.0f;
    return body;
}

// A 4 x 4 field of spacing 1 at the origin, started, with every cell zero but (2, 3) = (1, 0).
struct FieldScene
{
    FieldScene() : node(new ZNode2D()), field(new ZComponentVelocityField())
    {
        field->SetWidth(4);
        field->SetHeight(4);
        node->AddComponent(field.get());
        node->Start();
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                field->SetCellVelocity(c, r, vec2(0, 0));
        field->SetCellVelocity(2, 3, vec2(1, 0));
        ZComponentVelocityField::SharedAccumulator() = 0.0f;
        World()->SetPaused(false);
    }
    ~FieldScene()
    {
        for (ZBody* body : bodies)
            World()->RemoveBody(body);
        World()->SetPaused(true);
        node->Stop();
    }
    ZBody* Add(ZBody* body)
    {
        bodies.push_back(ptr<ZBody>(body));
        World()->AddBody(body);
        return body;
    }

    ptr<ZNode2D> node;
    ptr<ZComponentVelocityField> field;
    std::vector<ptr<ZBody>> bodies;
};
} // namespace

TEST(VelocityField, PushesOnlyOrdinaryAwakeDynamicBodiesInsideTheGrid)
{
    FieldScene scene;
    ZBody* pushed = scene.Add(OneParticleBody(vec2(2.5f, 3.5f)));
    ZBody* creature = scene.Add(OneParticleBody(vec2(2.5f, 3.5f), ZBody::Dynamic, 1));
    ZBody* ground = scene.Add(OneParticleBody(vec2(2.5f, 3.5f), ZBody::Static));
    ZBody* sensor = scene.Add(OneParticleBody(vec2(2.5f, 3.5f), ZBody::Sensor));
    ZBody* frozen = scene.Add(OneParticleBody(vec2(2.5f, 3.5f)));
    frozen->mFreezeed = true;
    ZBody* massless = scene.Add(OneParticleBody(vec2(2.5f, 3.5f)));
    massless->mInvMass = 0.0f;
    ZBody* left = scene.Add(OneParticleBody(vec2(-0.5f, 3.0f)));
    ZBody* beyond = scene.Add(OneParticleBody(vec2(4.5f, 3.5f)));
    scene.field->SetCellVelocity(3, 3, vec2(1, 0));
    scene.field->SetCellVelocity(0, 3, vec2(1, 0));

    scene.field->OnUpdate(0.04f);
    EXPECT_EQ(pushed->mParticles[0]->mPrevPosition, vec2(2.5f - 0.02f, 3.5f));
    EXPECT_EQ(pushed->mParticles[0]->mPosition, vec2(2.5f, 3.5f));
    for (ZBody* still : { creature, ground, sensor, frozen, massless, left, beyond })
        EXPECT_EQ(still->mParticles[0]->mPrevPosition, still->mParticles[0]->mPosition);
}

TEST(VelocityField, PushesEveryThirdFrameOfASixtiethAndRedrawsTheGrid)
{
    FieldScene scene;
    ZBody* body = scene.Add(OneParticleBody(vec2(2.5f, 3.5f)));
    const float frame = 0.016666668f;
    scene.field->OnUpdate(frame);
    scene.field->OnUpdate(frame);
    EXPECT_EQ(body->mParticles[0]->mPrevPosition, vec2(2.5f, 3.5f));
    EXPECT_GT(ZComponentVelocityField::SharedAccumulator(), 0.0f);
    scene.field->OnUpdate(frame);
    EXPECT_EQ(ZComponentVelocityField::SharedAccumulator(), 0.0f);
    EXPECT_NE(body->mParticles[0]->mPrevPosition, vec2(2.5f, 3.5f));
    // The new grid: one direction for all cells, lengths in [0.25, 1).
    const vec2 first = scene.field->GetCellVelocity(0, 0);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
        {
            const vec2 v = scene.field->GetCellVelocity(c, r);
            EXPECT_GE(v.Length(), 0.25f - 1e-5f);
            EXPECT_LT(v.Length(), 1.0f);
            EXPECT_NEAR(v.x * first.y - v.y * first.x, 0.0f, 1e-5f);
        }
    // A paused world resets the accumulator and pushes nothing.
    scene.field->OnUpdate(frame);
    World()->SetPaused(true);
    scene.field->OnUpdate(1.0f);
    EXPECT_EQ(ZComponentVelocityField::SharedAccumulator(), 0.0f);
}

TEST(VelocityField, SizesAndCells)
{
    ZComponentVelocityField field;
    EXPECT_EQ(field.GetWidth(), 25);
    EXPECT_EQ(field.GetHeight(), 25);
    EXPECT_EQ(field.GetCellVelocity(24, 24), vec2(0, 0));
    field.SetCellVelocity(1, 2, vec2(0.5f, 0.5f));
    EXPECT_EQ(field.GetCellVelocity(1, 2), vec2(0.5f, 0.5f));
    // The same size again keeps the vectors.
    field.SetWidth(25);
    EXPECT_EQ(field.GetCellVelocity(1, 2), vec2(0.5f, 0.5f));
    // Out of the grid: ignored and zero.
    for (const vec2i& cell : { vec2i(-1, 0), vec2i(0, -1), vec2i(25, 0), vec2i(0, 25) })
    {
        field.SetCellVelocity(cell.x, cell.y, vec2(9, 9));
        EXPECT_EQ(field.GetCellVelocity(cell.x, cell.y), vec2(0, 0));
    }
    // Negative widths are 0 and drop the grid; it grows again with a width.
    field.SetWidth(-3);
    EXPECT_EQ(field.GetWidth(), 0);
    EXPECT_EQ(field.GetCellVelocity(0, 0), vec2(0, 0));
    field.SetWidth(2);
    field.SetCellVelocity(1, 24, vec2(1, 1));
    EXPECT_EQ(field.GetCellVelocity(1, 24), vec2(1, 1));
    EXPECT_EQ(field.GetCellVelocity(0, 0), vec2(0, 0));
    field.SetSpacing(-1.0f);
    EXPECT_EQ(field.GetSpacing(), 0.0f);
    field.SetSpacing(std::nanf(""));
    EXPECT_EQ(field.GetSpacing(), 0.0f);
}

// The bound holds on the pair of sizes, which are kept whatever they are, so a stored field reads back
// as it was written: read one size at a time, a 50000 x 20 field (1,000,000 cells) passes the bound
// only while its width meets the default height. A pair past the bound (a stored 50000 x 50000 asks for
// 20 GB) keeps its sizes, has no grid and says so when it starts.
TEST(VelocityField, TheBoundHoldsOnThePairAndTheSizesAreKept)
{
    ZTypeManager::Instance().ReflectAllTypes();
    struct Case
    {
        int width, height;
        bool grid;
    };
    const Case cases[] = {
        { 50000, 20, true },
        { 20, 50000, true },
        { static_cast<int>(ZComponentVelocityField::kMaxCells), 1, true },
        { 50000, 50000, false },
        { 25, 2147483647, false },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        ptr<ZComponentVelocityField> field(new ZComponentVelocityField());
        field->SetWidth(c.width);
        field->SetHeight(c.height);
        ztest::CaptureStdout capture;
        const std::string text = SerializeToJson(MakeObjectValue(field.get()));
        ptr<ZComponentVelocityField> read(AnyCast<ZComponentVelocityField*>(DeserializeFromJson(text)));
        EXPECT_EQ(capture.Finish(), "");
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->GetWidth(), c.width);
        EXPECT_EQ(read->GetHeight(), c.height);
        EXPECT_EQ(SerializeToJson(MakeObjectValue(read.get())), text);
        // The last cell holds a vector only in a grid.
        read->SetCellVelocity(c.width - 1, c.height - 1, vec2(1, 1));
        EXPECT_EQ(read->GetCellVelocity(c.width - 1, c.height - 1), c.grid ? vec2(1, 1) : vec2(0, 0));

        ptr<ZNode2D> node(new ZNode2D());
        node->AddComponent(read.get());
        ztest::CaptureStdout start;
        node->Start();
        node->Stop();
        EXPECT_EQ(start.Finish(), c.grid ? std::string()
                                        : "[ERR] ZComponentVelocityField: " + std::to_string(c.width) + " x " +
                                              std::to_string(c.height) +
                                              " cells is more than 1048576: the field has no grid and pushes nothing\n");
    }
}

TEST(VelocityField, ASpacingOfZeroOrAHugeQuotientPushesNothing)
{
    struct Case
    {
        float spacing;
        vec2 position;
    };
    const float huge = std::numeric_limits<float>::max();
    for (const Case& c : { Case{ 0.0f, vec2(2.5f, 3.5f) }, Case{ 1e-30f, vec2(3e30f, 3e30f) },
                           Case{ 1.0f, vec2(huge, 0.5f) }, Case{ 1.0f, vec2(0.5f, -huge) } })
    {
        FieldScene scene;
        scene.field->SetSpacing(c.spacing);
        ZBody* body = scene.Add(OneParticleBody(c.position));
        scene.field->OnUpdate(0.04f);
        EXPECT_EQ(body->mParticles[0]->mPrevPosition, body->mParticles[0]->mPosition) << c.spacing;
    }
}
