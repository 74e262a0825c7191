// What the laser and the explosive draw on the headless frame: the beam in world coordinates with a
// disc at its end, the editor's preview line, the explosive's radius while selected; both leave the
// renderer's model matrix (and the explosive its shader) as they found them.
#include "game/ZComponentExplosive.h"
#include "game/ZComponentLaser.h"
#include "scene/ZNode2D.h"
#include "support/RenderTestFixture.h"

namespace
{
class GameComponentDrawTest : public RenderTest
{
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        mRoot = new ZNode2D();
        mNode = new ZNode2D();
        mRoot->AttachChild(mNode.get());
        mNode->SetPosition(vec3(40.0f, 128.5f, 0.0f)); // on a pixel row's centre
        mNode->UpdateMatrixIfNeeded();
    }

    // Draws pass 1 of the component under a model matrix of the caller's, which must survive it.
    void DrawUnder(ZComponent* component)
    {
        gRender.SetMatrix(ZMatrixType::Model, kCallerMatrix);
        component->OnDraw(1);
        EXPECT_EQ(gRender.GetMatrix(ZMatrixType::Model), kCallerMatrix);
        gRender.Flush();
        gRender.ResetMatrix(ZMatrixType::Model);
    }

    const mat4x4 kCallerMatrix = mat4x4::MakeTranslation(7.0f, -3.0f, 0.0f);
    ptr<ZNode2D> mRoot;
    ptr<ZNode2D> mNode;
};
} // namespace

TEST_F(GameComponentDrawTest, TheLaserDrawsItsBeamInTheWorldOrItsPreviewWhileEdited)
{
    if (IsSkipped())
        return;
    auto* laser = new ZComponentLaser();
    mNode->AddComponent(laser);
    laser->mLaserWidth = 8.0f;

    // Edited, not played: a thin line of mPreviewLength (10) along the beam.
    DrawUnder(laser);
    EXPECT_EQ(Pixel(45, 128), kRed);
    EXPECT_EQ(Pixel(60, 128), kBlack);

    // Played: nothing to hit, so the beam runs its full reach of 100 to (140, 128.5), 8 wide.
    laser->OnStart();
    laser->UpdateLaserPoints();
    ASSERT_EQ(laser->Points.size(), 1u);
    gRender.Clear(GL_COLOR_BUFFER_BIT);
    DrawUnder(laser);
    EXPECT_EQ(Pixel(90, 128), kRed);
    EXPECT_EQ(Pixel(90, 130), kRed);
    EXPECT_EQ(Pixel(90, 136), kBlack);
    EXPECT_EQ(Pixel(142, 128), kRed) << "the disc capping the end";
    EXPECT_EQ(Pixel(150, 128), kBlack);
    EXPECT_EQ(Pixel(30, 128), kBlack) << "the beam starts square at the node";

    // Switched off: nothing at all.
    laser->SetActive(false);
    gRender.Clear(GL_COLOR_BUFFER_BIT);
    DrawUnder(laser);
    EXPECT_EQ(CountPixels(0, 100, 255, 156, kRed), 0);
}

TEST_F(GameComponentDrawTest, TheExplosiveShowsItsRadiusOnlyWhileSelected)
{
    if (IsSkipped())
        return;
    auto* explosive = new ZComponentExplosive();
    mNode->AddComponent(explosive);
    mNode->SetPosition(vec3(128.0f, 128.0f, 0.0f));
    mNode->UpdateMatrixIfNeeded();
    explosive->SetRadius(50.0f);
    ZShader* shader = gRender.GetCurrentShader();

    DrawUnder(explosive);
    EXPECT_EQ(CountPixels(0, 0, 255, 255, kRed), 0);

    mNode->SetSelected(true);
    DrawUnder(explosive);
    EXPECT_EQ(gRender.GetCurrentShader(), shader);
    // A red outline through (178, 128) and (128, 78); the inside stays clear.
    EXPECT_GT(CountPixels(176, 126, 180, 130, kRed), 0);
    EXPECT_GT(CountPixels(126, 76, 130, 80, kRed), 0);
    EXPECT_EQ(CountPixels(110, 110, 146, 146, kRed), 0);
    EXPECT_EQ(CountPixels(182, 100, 255, 156, kRed), 0);
}
