// The editor lines of the soft scenery in a headless frame: a selected velocity field shows one line
// per cell from its centre along the cell's vector, in the vector's colour; a selected branch in play
// shows its root-to-tip line and its range. Unselected or stopped, nothing is drawn.
#include "support/RenderTestFixture.h"

#include "core/ZClock.h"
#include "physics/components/ZComponentBranch.h"
#include "physics/components/ZComponentVelocityField.h"
#include "scene/ZNode2D.h"

namespace
{
class SceneryDebugDraw : public RenderTest
{
protected:
    void Draw(ZNode2D* node)
    {
        gRender.Clear(GL_COLOR_BUFFER_BIT);
        node->Visit();
        gRender.Flush();
    }
};
} // namespace

TEST_F(SceneryDebugDraw, AVelocityFieldShowsOneLinePerCellWhenSelected)
{
    if (IsSkipped())
        return;
    ptr<ZNode2D> node(new ZNode2D());
    node->SetPosition(vec3(40, 40, 0));
    auto* field = new ZComponentVelocityField();
    field->SetWidth(2);
    field->SetHeight(1);
    field->SetSpacing(80.0f);
    node->AddComponent(field);
    // Cell (0, 0) points right: a magenta line from (80, 80) to (120, 80); cell (1, 0) points up: a
    // cyan line from (160, 80) to (160, 120).
    field->SetCellVelocity(0, 0, vec2(1, 0));
    field->SetCellVelocity(1, 0, vec2(0, 1));
    const uint32_t magenta = 0xFF00FFFFu;
    const uint32_t cyan = 0x00FFFFFFu;

    Draw(node.get());
    EXPECT_EQ(CountPixels(0, 0, 255, 255, kBlack), 256 * 256) << "unselected: nothing drawn";

    node->SetSelected(true);
    Draw(node.get());
    EXPECT_GE(CountPixels(82, 79, 118, 81, magenta), 30);
    EXPECT_GE(CountPixels(159, 82, 161, 118, cyan), 30);
    EXPECT_EQ(Pixel(70, 80), kBlack);
    EXPECT_EQ(Pixel(130, 80), kBlack);
    EXPECT_EQ(Pixel(160, 130), kBlack);
    EXPECT_EQ(Pixel(160, 70), kBlack);
    EXPECT_EQ(gRender.GetMatrix(ZMatrixType::Model), mat4x4()) << "the model matrix is restored";
}

TEST_F(SceneryDebugDraw, ASelectedBranchInPlayShowsRootTipAndRange)
{
    if (IsSkipped())
        return;
    ptr<ZNode2D> root(new ZNode2D());
    auto* node = new ZNode2D();
    root->AttachChild(node);
    node->SetPosition(vec3(128, 60, 0));
    auto* branch = new ZComponentBranch();
    branch->SetLength(100.0f);
    node->AddComponent(branch);

    node->SetSelected(true);
    Draw(root.get());
    EXPECT_EQ(CountPixels(0, 0, 255, 255, kBlack), 256 * 256) << "stopped: nothing drawn";

    root->Start();
    node->SetSelected(false);
    Draw(root.get());
    EXPECT_EQ(CountPixels(0, 0, 255, 255, kBlack), 256 * 256) << "unselected: nothing drawn";

    node->SetSelected(true);
    Draw(root.get());
    // Root to tip and root to rest tip, both straight up in red; the range 45 degrees either side in
    // cyan; the rest direction in magenta over them.
    const uint32_t cyan = 0x00FFFFFFu;
    const int upright = CountPixels(127, 70, 128, 150, kRed) + CountPixels(127, 70, 128, 150, 0xFF00FFFFu);
    EXPECT_GE(upright, 60);
    EXPECT_GE(CountPixels(174, 106, 182, 114, cyan), 3) << "the range to the right";
    EXPECT_GE(CountPixels(74, 106, 82, 114, cyan), 3) << "the range to the left";
    EXPECT_EQ(CountPixels(120, 175, 136, 255, kRed), 0) << "nothing past the tip";
    root->Stop();
}
