// The creature's renderer: its meshes from the particles, the spikes growing and retracting, the
// degenerate shapes, and the drawn creature read back from a headless frame.
#include "TavikFixture.h"

#include "core/ZClassField.h"
#include "core/ZClassMember.h"
#include "core/ZMetaData.h"
#include "game/ZComponentTavikRender.h"
#include "core/ZTypeManager.h"
#include "support/RenderTestFixture.h"

#include <cmath>

namespace
{
class TavikRenderTest : public TavikFixture
{
protected:
    ZComponentTavikRender* MakeRenderedCreature()
    {
        MakeCreature(vec2(0.0f, 0.0f));
        mRender = new ZComponentTavikRender();
        mNode->AddComponent(mRender.get());
        mRender->OnStart();
        return mRender.get();
    }

    static bool AllFinite(const ZMesh& mesh)
    {
        for (const ZVertex& v : mesh.GetVertices())
            if (!std::isfinite(v.mPosition.x) || !std::isfinite(v.mPosition.y))
                return false;
        return true;
    }

    void TearDown() override
    {
        mRender.reset();
        TavikFixture::TearDown();
    }

    ptr<ZComponentTavikRender> mRender;
};
} // namespace

TEST_F(TavikRenderTest, MeshesHaveOneFanOneSpikePerEdgeAndOneStrandPerRingParticle)
{
    ZComponentTavikRender* render = MakeRenderedCreature();
    ASSERT_EQ(render->GetCreature(), mTavik.get());
    render->BuildBody();
    render->BuildSpikes();
    render->BuildHair();
    EXPECT_EQ(render->GetBodyMesh().GetVertexCount(), 46u);
    EXPECT_EQ(render->GetBodyMesh().GetTriangleCount(), 45u);
    // The fan closes back onto the first ring vertex.
    const std::vector<uint16_t>& fan = render->GetBodyMesh().GetIndices();
    EXPECT_EQ(fan[fan.size() - 3], 0);
    EXPECT_EQ(fan[fan.size() - 2], 45);
    EXPECT_EQ(fan.back(), 1);
    EXPECT_EQ(render->GetSpikesMesh().GetVertexCount(), 720u);
    EXPECT_EQ(render->GetSpikesMesh().GetIndexCount(), 1620u);
    EXPECT_EQ(render->GetHairMesh().GetVertexCount(), 1305u);
    EXPECT_EQ(render->GetHairMesh().GetIndexCount(), 2970u);
    for (const ZVertex& v : render->GetSpikesMesh().GetVertices())
        ASSERT_EQ(v.mColor, vec4(0.85f, 0.85f, 0.85f, 1.0f));

    // The body is drawn around the node's anchor: the centre vertex sits there and the ring at the
    // creature's radius from it.
    const vec2 size = mNode->GetSize();
    const vec3 centre = render->GetBodyMesh().GetVertex(0)->mPosition;
    EXPECT_FLOAT_EQ(centre.x, 0.5f * size.x);
    EXPECT_FLOAT_EQ(centre.y, -0.5f * size.y);
    const vec3 ring = render->GetBodyMesh().GetVertex(1)->mPosition;
    EXPECT_NEAR(std::hypot(ring.x - centre.x, ring.y - centre.y), 0.8f, 1e-3f);

    // Rebuilding with the same counts keeps the sizes; a changed hair radius rebuilds the discs.
    render->mHairRadius0 = 0.2f;
    render->BuildHair();
    EXPECT_EQ(render->GetHairMesh().GetVertexCount(), 1305u);
    EXPECT_FLOAT_EQ(render->mBuiltHairRadii[0], 0.2f);
    const ZVertex* rim = &render->mHairDiscs[0].GetVertices()[1];
    EXPECT_NEAR(std::hypot(rim->mPosition.x, rim->mPosition.y), 0.2f, 1e-5f);
}

TEST_F(TavikRenderTest, SpikesStandOutAtTheirRateAndRetractWhenOffOrDead)
{
    ZComponentTavikRender* render = MakeRenderedCreature();
    render->OnUpdate(0.01f);
    EXPECT_FLOAT_EQ(render->GetCurrentSpikeLength(), 0.0f);
    mTavik->EnableSpikes(true);
    render->OnUpdate(0.01f);
    EXPECT_NEAR(render->GetCurrentSpikeLength(), 0.01f / 0.15f, 1e-6f);
    render->OnUpdate(0.01f);
    render->OnUpdate(0.01f);
    EXPECT_FLOAT_EQ(render->GetCurrentSpikeLength(), 0.2f);
    render->OnUpdate(1.0f);
    EXPECT_FLOAT_EQ(render->GetCurrentSpikeLength(), 0.2f);

    mTavik->EnableSpikes(false);
    render->OnUpdate(0.015f);
    EXPECT_NEAR(render->GetCurrentSpikeLength(), 0.1f, 1e-6f);
    render->OnUpdate(0.015f);
    EXPECT_NEAR(render->GetCurrentSpikeLength(), 0.0f, 1e-6f);

    // Grab spikes count as spikes; a dead creature shows none.
    mTavik->SetGrabSpikesEnabled(true);
    render->OnUpdate(0.03f);
    EXPECT_NEAR(render->GetCurrentSpikeLength(), 0.2f, 1e-6f);
    mTavik->mDead = true;
    render->OnUpdate(0.03f);
    EXPECT_NEAR(render->GetCurrentSpikeLength(), 0.0f, 1e-6f);
    mTavik->mDead = false;

    // No appear time: at once to full length, and back.
    render->mSpikesAppearTime = 0.0f;
    render->OnUpdate(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(render->GetCurrentSpikeLength(), 0.2f);
    mTavik->SetGrabSpikesEnabled(false);
    render->OnUpdate(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(render->GetCurrentSpikeLength(), 0.0f);

    // Start and stop begin from retracted spikes.
    mTavik->EnableSpikes(true);
    render->OnUpdate(1.0f);
    render->OnStop();
    EXPECT_FLOAT_EQ(render->GetCurrentSpikeLength(), 0.0f);
}

TEST_F(TavikRenderTest, RetractedOrTinySpikesAndHairAreQuadsWithoutArea)
{
    ZComponentTavikRender* render = MakeRenderedCreature();
    for (float length : { 0.0f, 1e-30f, 1e-7f })
    {
        render->mCurrentSpikeLength = length;
        render->BuildSpikes();
        EXPECT_TRUE(AllFinite(render->GetSpikesMesh())) << "spike length " << length;
    }
    // A spike of length 0: both base corners and both tip corners lie on the base point.
    const ZMesh& spikes = render->GetSpikesMesh();
    render->mCurrentSpikeLength = 0.0f;
    render->BuildSpikes();
    EXPECT_EQ(spikes.GetVertex(0)->mPosition, spikes.GetVertex(1)->mPosition);

    // Hair folded onto the ring: every strand collapses without a vertex that is not a number.
    ZTavikBody* body = mTavik->GetBody();
    const size_t n = body->mParticles.size() / 3;
    for (size_t k = 0; k < n; ++k)
    {
        body->mParticles[n + k]->mPosition = body->mParticles[k]->mPosition;
        body->mParticles[2 * n + k]->mPosition = body->mParticles[k]->mPosition + vec2(1e-20f, 0.0f);
    }
    render->BuildHair();
    EXPECT_TRUE(AllFinite(render->GetHairMesh()));
}

TEST_F(TavikRenderTest, WithoutACreatureWhenAddedItDrawsNothing)
{
    mNode = new ZNode2D();
    mRender = new ZComponentTavikRender();
    mNode->AddComponent(mRender.get());
    // The creature comes after the renderer: not seen.
    mTavik = new ZComponentTavik();
    mNode->AddComponent(mTavik.get());
    mTavik->EnableSpikes(true);
    mRender->mDrawBody = mRender->mDrawHair = mRender->mDrawSpikes = mRender->mDrawHealth = true;
    mRender->OnUpdate(1.0f);
    mRender->OnDraw(1);
    EXPECT_EQ(mRender->GetCreature(), nullptr);
    EXPECT_FLOAT_EQ(mRender->GetCurrentSpikeLength(), 0.0f);
    EXPECT_EQ(mRender->GetBodyMesh().GetVertexCount(), 0u);
    EXPECT_EQ(mRender->GetSpikesMesh().GetVertexCount(), 0u);
}

TEST_F(TavikRenderTest, ReflectsItsSwitchesAndAnimatableSizesInOrder)
{
    ZMetaData* meta = GetMetaData<ZComponentTavikRender>();
    ASSERT_NE(meta, nullptr);
    const std::vector<std::string> expected = { "mDrawBody", "mDrawHair", "mDrawHealth", "mDrawSpikes",
                                                "mHairRadius0", "mHairRadius1", "mHairRadius2", "mSpikesRadius0",
                                                "mSpikesRadius1", "mSpikesLength", "mSpikesAppearTime" };
    std::vector<std::string> names;
    for (const auto* member : meta->GetFields())
        names.push_back(member->GetName());
    EXPECT_EQ(names, expected);
    EXPECT_FALSE(meta->FindMember("mDrawBody")->HasAttribute("CanBeAnimated"));
    EXPECT_TRUE(meta->FindMember("mSpikesLength")->HasAttribute("CanBeAnimated"));
    EXPECT_EQ(meta->FindMember("mCurrentSpikeLength"), nullptr);
    ZComponentTavikRender render;
    EXPECT_EQ(render.GetName(), "TavikRender");
    EXPECT_FALSE(render.mDrawBody || render.mDrawHair || render.mDrawHealth || render.mDrawSpikes);
}

namespace
{
// The creature drawn into the 256 × 256 frame at 50 pixels per world unit, centred: the ring at 40
// pixels from the centre, the hair out to 56, the spikes to 50, the health bar above the node.
class TavikRenderPixelsTest : public RenderTest
{
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        if (IsSkipped())
            return;
        {
            ztest::CaptureStdout quiet;
            ZTypeManager::Instance().ReflectAllTypes();
        }
        gRender.SetMatrix(ZMatrixType::Projection, mat4x4::MakeOrtho(-2.56f, 2.56f, -2.56f, 2.56f, -1.0f, 1.0f));
        gRender.SetClearColor(0.0f, 0.0f, 1.0f, 1.0f);
        gRender.Clear(GL_COLOR_BUFFER_BIT);
        mNode = new ZNode2D();
        mTavik = new ZComponentTavik();
        mNode->AddComponent(mTavik.get());
        mRender = new ZComponentTavikRender();
        mNode->AddComponent(mRender.get());
        mNode->SetColor(ZColor(1.0f, 0.0f, 0.0f, 1.0f));
    }

    void TearDown() override
    {
        mRender.reset();
        mTavik.reset();
        mNode.reset();
        RenderTest::TearDown();
    }

    void DrawFrame()
    {
        gRender.Clear(GL_COLOR_BUFFER_BIT);
        mNode->Visit();
        gRender.Flush();
    }

    // The pixel at r world units from the centre along the outward normal of ring edge 0.
    static uint32_t AlongFirstSpike(float r)
    {
        const float angle = 3.1415925f / 45.0f;
        return Pixel(128 + static_cast<int>(std::lround(50.0f * r * std::cos(angle))),
                     128 + static_cast<int>(std::lround(50.0f * r * std::sin(angle))));
    }

    ptr<ZNode2D> mNode;
    ptr<ZComponentTavik> mTavik;
    ptr<ZComponentTavikRender> mRender;
};
} // namespace

TEST_F(TavikRenderPixelsTest, DrawsBodyHairSpikesAndHealthInLayers)
{
    static constexpr uint32_t kGrey = 0xD9D9D9FFu;
    DrawFrame();
    EXPECT_EQ(Pixel(128, 128), kBlue) << "all draw switches start off";

    mRender->mDrawBody = true;
    DrawFrame();
    EXPECT_EQ(Pixel(128, 128), kRed);
    EXPECT_EQ(Pixel(128 + 35, 128), kRed);
    EXPECT_EQ(Pixel(128 - 35, 128 + 5), kRed);
    EXPECT_EQ(Pixel(128 + 45, 128), kBlue);

    // Full spikes stand out past the ring to 1.0; retracted, only their base caps show.
    mRender->mDrawSpikes = true;
    mRender->mCurrentSpikeLength = 0.2f;
    DrawFrame();
    EXPECT_EQ(AlongFirstSpike(0.95f), kGrey);
    EXPECT_EQ(AlongFirstSpike(0.7f), kRed) << "the body covers the spikes";
    EXPECT_EQ(Pixel(128, 128 + 3 * 50 / 2), kBlue);
    mRender->mCurrentSpikeLength = 0.0f;
    DrawFrame();
    EXPECT_EQ(AlongFirstSpike(0.95f), kBlue);
    EXPECT_EQ(AlongFirstSpike(0.85f), kGrey);

    // The hair, in the node's colour, covers the spikes out to about 1.12.
    mRender->mCurrentSpikeLength = 0.2f;
    mRender->mDrawHair = true;
    DrawFrame();
    EXPECT_EQ(AlongFirstSpike(0.95f), kRed);
    EXPECT_EQ(Pixel(128 + 54, 128), kRed);
    EXPECT_EQ(Pixel(128 + 62, 128), kBlue);

    // The health bar: (0, 0.5) to (w, 0.6) in the node's space, whose top-left corner is at
    // (-1.12, 1.12); green over its whole length at full health, over half of it at half.
    mRender->mDrawHealth = true;
    DrawFrame();
    const int barY = 128 + static_cast<int>(50.0f * (1.12f + 0.55f));
    EXPECT_EQ(Pixel(128 - 50, barY), kGreen);
    EXPECT_EQ(Pixel(128 + 50, barY), kGreen);
    mTavik->Hit(50.0f);
    DrawFrame();
    EXPECT_EQ(Pixel(128 - 50, barY), kGreen);
    EXPECT_EQ(Pixel(128 + 50, barY), kBlue);
    // No maximum: no bar, and nothing that is not a number.
    mTavik->mMaxHealth = 0.0f;
    DrawFrame();
    EXPECT_EQ(Pixel(128 - 50, barY), kBlue);
    EXPECT_EQ(Pixel(128, 128), kRed);
}
