// The vertex batch: runs with their own model matrices drawn in one call, flush rules, index
// rebasing, runs larger than the batch, and the debug shapes' geometry.
#include "support/RenderTestFixture.h"

#include <cmath>

namespace
{
// Float colours for vertices. The similarly named kRed, kGreen and kBlue are the values that Pixel
// results are compared with.
const vec4 kRedColor(1.0f, 0.0f, 0.0f, 1.0f);
const vec4 kGreenColor(0.0f, 1.0f, 0.0f, 1.0f);
const vec4 kBlueColor(0.0f, 0.0f, 1.0f, 1.0f);
} // namespace

class RenderBatchTest : public RenderTest
{
};

TEST_F(RenderBatchTest, TwoModelMatricesBecomeOneDrawCallAtTheRightPixels)
{
    // Quad returns a plain triangle list of six vertices, so the two draws account for the 12
    // batched vertices below.
    std::vector<ZVertex> quad = Quad(0.0f, 0.0f, 10.0f, 10.0f, kRedColor);
    gRender.SetMatrix(ZMatrixType::Model, mat4x4::MakeTranslation(20.0f, 20.0f, 0.0f));
    gRender.DrawArrays(GL_TRIANGLES, quad.data(), int(quad.size()));
    // Each run keeps the matrix that was current when it was drawn, so one vertex array can land
    // in two places without a flush between them.
    gRender.SetMatrix(ZMatrixType::Model, mat4x4::MakeTranslation(100.0f, 150.0f, 0.0f));
    gRender.DrawArrays(GL_TRIANGLES, quad.data(), int(quad.size()));
    EXPECT_EQ(Stats().mDrawCalls, 0u) << "nothing is drawn before the flush";

    gRender.EndFrame();
    // The three counters differ: mBatchedDraws counts queued runs, mBatches the flushes that sent
    // something, and mDrawCalls the calls made to GL.
    EXPECT_EQ(Stats().mBatchedDraws, 2u);
    EXPECT_EQ(Stats().mBatches, 1u);
    EXPECT_EQ(Stats().mDrawCalls, 1u);
    EXPECT_EQ(Stats().mBatchedVertices, 12u);

    // The first quad covers 20 to 30 on both axes, the second 100 to 110 by 150 to 160. Each
    // sample is taken at the middle.
    EXPECT_EQ(Pixel(25, 25), kRed);
    EXPECT_EQ(Pixel(105, 155), kRed);
    EXPECT_EQ(Pixel(5, 5), kBlack) << "the untransformed place stays empty";
    EXPECT_EQ(Pixel(60, 60), kBlack);
    // The flush draws with the model matrix it found, restored afterwards.
    EXPECT_EQ(gRender.GetMatrix(ZMatrixType::Model), mat4x4::MakeTranslation(100.0f, 150.0f, 0.0f));
}

TEST_F(RenderBatchTest, EachRunIsTransformedByItsOwnMatrixOnTheCPU)
{
    ZVertex point[3];
    // Only the first vertex gets a position, as it's the only one of each run that is checked.
    point[0].mPosition = vec3(1.0f, 2.0f, 3.0f);
    gRender.SetMatrix(ZMatrixType::Model, mat4x4::MakeTranslation(10.0f, 0.0f, 0.0f));
    gRender.DrawArrays(GL_TRIANGLES, point, 3);
    mat4x4 scale = mat4x4::MakeScale(2.0f, 3.0f, 4.0f);
    gRender.SetMatrix(ZMatrixType::Model, scale);
    gRender.DrawArrays(GL_TRIANGLES, point, 3);

    ZRenderBatch& batch = gRender.GetBatch();
    ASSERT_EQ(batch.GetRunCount(), 2u);
    // Applies each run's matrix to its own vertices in place: (1 + 10, 2, 3) for the first run, (1
    // * 2, 2 * 3, 3 * 4) for the second, which starts at vertex 3.
    batch.TransformPending();
    EXPECT_EQ(batch.GetVertices()[0].mPosition, vec3(11.0f, 2.0f, 3.0f));
    EXPECT_EQ(batch.GetVertices()[3].mPosition, vec3(2.0f, 6.0f, 12.0f));
    // Transforming again does not move runs already transformed.
    batch.TransformPending();
    EXPECT_EQ(batch.GetVertices()[0].mPosition, vec3(11.0f, 2.0f, 3.0f));
    gRender.Flush();
}

TEST_F(RenderBatchTest, ChangesOfKindOrModeFlushThePendingRuns)
{
    std::vector<ZVertex> quad = Quad(0.0f, 0.0f, 4.0f, 4.0f, kRedColor);
    const uint16_t indices[3] = {0, 1, 2};
    struct Case
    {
        const char* name;
        // A plain function pointer, so the lambdas can't capture anything and receive the quad and
        // the indices as arguments.
        void (*second)(const std::vector<ZVertex>&, const uint16_t*);
        bool flushes;
    };
    const Case cases[] = {
        {"triangles then triangles", [](const std::vector<ZVertex>& q, const uint16_t*) {
             gRender.DrawArrays(GL_TRIANGLES, q.data(), 6);
         }, false},
        {"triangles then lines", [](const std::vector<ZVertex>& q, const uint16_t*) {
             gRender.DrawArrays(GL_LINES, q.data(), 2);
         }, true},
        {"plain then indexed", [](const std::vector<ZVertex>& q, const uint16_t* i) {
             gRender.DrawElements(GL_TRIANGLES, q.data(), 3, i, 3);
         }, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gRender.DrawArrays(GL_TRIANGLES, quad.data(), 6);
        // Zeroed after the first draw is queued, so mBatches shows only a flush that the second
        // draw causes.
        Stats().ResetCounters();
        c.second(quad, indices);
        EXPECT_EQ(Stats().mBatches, c.flushes ? 1u : 0u);
        // Empties the batch so that the next case starts with nothing but its own first draw
        // pending.
        gRender.Flush();
    }
}

TEST_F(RenderBatchTest, AStateChangeFlushesButTheModelMatrixDoesNot)
{
    std::vector<ZVertex> quad = Quad(0.0f, 0.0f, 4.0f, 4.0f, kRedColor);
    gRender.DrawArrays(GL_TRIANGLES, quad.data(), 6);
    gRender.SetMatrix(ZMatrixType::Model, mat4x4::MakeTranslation(5.0f, 0.0f, 0.0f));
    gRender.Translate(vec3(1.0f, 1.0f, 0.0f));
    EXPECT_EQ(gRender.GetBatch().GetVertexCount(), 6u);
    // Blending is GL state that applies to a whole draw call, so the queued vertices have to go
    // out under the old mode before it changes.
    gRender.SetBlendMode(ZBlendMode::Additive);
    EXPECT_EQ(gRender.GetBatch().GetVertexCount(), 0u);
    EXPECT_EQ(Stats().mBatches, 1u);
}

TEST_F(RenderBatchTest, IndexedRunsAreRebasedOntoThePendingVertices)
{
    std::vector<ZVertex> many(100);
    const uint16_t first[3] = {0, 1, 2};
    // All 100 vertices are queued although the indices use only three, so the next run's vertices
    // start at 100.
    gRender.DrawElements(GL_TRIANGLES, many.data(), 100, first, 3);
    const uint16_t second[6] = {0, 2, 1, 2, 1, 3};
    gRender.DrawElements(GL_TRIANGLES, many.data(), 4, second, 6);
    ZRenderBatch& batch = gRender.GetBatch();
    ASSERT_EQ(batch.GetIndexCount(), 9u);
    // The second run's indices plus 100, for example 3 + 100 = 103. They start at slot 3, behind
    // the three indices of the first run.
    const uint16_t expected[6] = {100, 102, 101, 102, 101, 103};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(batch.GetIndices()[3 + k], expected[k]) << "index " << k;
    gRender.Flush();
}

TEST_F(RenderBatchTest, DirectDrawsFlushFirstSoLaterDrawsStayOnTop)
{
    // Red triangles wait in the batch; a green strip over the same place must cover them.
    std::vector<ZVertex> red = Quad(10.0f, 10.0f, 50.0f, 50.0f, kRedColor);
    gRender.DrawArrays(GL_TRIANGLES, red.data(), 6);
    ZVertex strip[4];
    const float corners[4][2] = {{10, 10}, {10, 50}, {50, 10}, {50, 50}};
    for (int i = 0; i < 4; ++i)
    {
        strip[i].mPosition = vec3(corners[i][0], corners[i][1], 0.0f);
        strip[i].mColor = kGreenColor;
    }
    // Strips can't simply be put one after another, as their triangles would join up, so this one
    // bypasses the batch. Both GL calls have happened before EndFrame.
    gRender.DrawArrays(GL_TRIANGLE_STRIP, strip, 4);
    EXPECT_EQ(Stats().mDrawCalls, 2u) << "the pending batch first, then the strip";
    gRender.EndFrame();
    EXPECT_EQ(Pixel(30, 30), kGreen);
}

TEST_F(RenderBatchTest, WithoutAShaderTheFlushDiscardsThePendingGeometry)
{
    std::vector<ZVertex> quad = Quad(0.0f, 0.0f, 40.0f, 40.0f, kRedColor);
    gRender.SetShader(nullptr);
    gRender.DrawArrays(GL_TRIANGLES, quad.data(), 6);
    // The batch is emptied even though nothing can be drawn. Kept vertices would turn up later
    // under whatever shader was set next.
    gRender.Flush();
    EXPECT_EQ(Stats().mDrawCalls, 0u);
    EXPECT_EQ(gRender.GetBatch().GetVertexCount(), 0u);
    EXPECT_EQ(Pixel(20, 20), kBlack);
}

// A grid of `columns` x `rows` vertices over the rectangle, two triangles per cell.
static void Grid(int columns, int rows, float x0, float y0, float x1, float y1, const vec4& color,
                 std::vector<ZVertex>& vertices, std::vector<uint16_t>& indices)
{
    // Vertices are stored row by row, at index j * columns + i. ZMesh::CreateGrid goes the other
    // way, column by column.
    vertices.resize(size_t(columns) * size_t(rows));
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i)
        {
            ZVertex& v = vertices[size_t(j) * columns + i];
            // Needs at least two columns and two rows, since it divides by one less than each. The
            // last column then lands exactly on x1 and the last row on y1.
            v.mPosition = vec3(x0 + (x1 - x0) * float(i) / float(columns - 1),
                               y0 + (y1 - y0) * float(j) / float(rows - 1), 0.0f);
            v.mColor = color;
        }
    indices.clear();
    for (int j = 0; j + 1 < rows; ++j)
        for (int i = 0; i + 1 < columns; ++i)
        {
            // The four corners of a cell: b is next to a in the row, c and d are the same pair one
            // row on. With 128 columns the first cell is 0, 1, 128, 129. The casts need every
            // index to stay below 65536, and 128 * 128 = 16384 does.
            const uint16_t a = uint16_t(j * columns + i), b = uint16_t(a + 1), c = uint16_t(a + columns),
                           d = uint16_t(c + 1);
            indices.insert(indices.end(), {a, b, c, b, d, c});
        }
}

TEST_F(RenderBatchTest, ARunLargerThanTheBatchIsDrawnWhole)
{
    // 128 x 128 vertices and 96,774 indices: more indices than the batch holds.
    std::vector<ZVertex> vertices;
    std::vector<uint16_t> indices;
    Grid(128, 128, 20.0f, 20.0f, 200.0f, 200.0f, kBlueColor, vertices, indices);
    // 127 * 127 cells with six indices each make 96774.
    ASSERT_EQ(indices.size(), 96774u);
    std::vector<ZVertex> pending = Quad(0.0f, 0.0f, 10.0f, 10.0f, kRedColor);
    gRender.DrawArrays(GL_TRIANGLES, pending.data(), 6);

    // The waiting red quad has to go out first to keep the drawing order, then the large run is
    // drawn by itself. That makes two draw calls and leaves nothing pending.
    gRender.DrawElements(GL_TRIANGLES, vertices.data(), int(vertices.size()), indices.data(), int(indices.size()));
    EXPECT_EQ(gRender.GetBatch().GetVertexCount(), 0u);
    EXPECT_EQ(Stats().mDrawCalls, 2u);
    EXPECT_EQ(Pixel(5, 5), kRed);
    // This pixel lies in the first cell and (199, 199) in the last, so a run cut off at the
    // batch's capacity would leave the far corner black.
    EXPECT_EQ(Pixel(21, 21), kBlue);
    EXPECT_EQ(Pixel(110, 110), kBlue);
    EXPECT_EQ(Pixel(199, 199), kBlue);

    // A plain list of 70,000 vertices: more than the batch's vertices.
    std::vector<ZVertex> big(70002);
    // 70002 is 6 * 11667, so the loop fills the list to the end with whole quads.
    for (size_t i = 0; i + 6 <= big.size(); i += 6)
        ZVertex::SetQuad(&big[i], kGreenColor, 210.0f, 210.0f, 250.0f, 250.0f, 0, 0, 1, 1);
    gRender.DrawArrays(GL_TRIANGLES, big.data(), int(big.size()));
    EXPECT_EQ(Pixel(230, 230), kGreen);
}

TEST_F(RenderBatchTest, RunsThatDoNotFitBesidePendingOnesFlushFirst)
{
    // Two lists of 40,002 vertices: together more than 65,536, so the second flushes the first.
    std::vector<ZVertex> list(40002);
    for (size_t i = 0; i < list.size(); i += 6)
        ZVertex::SetQuad(&list[i], kRedColor, 0.0f, 0.0f, 100.0f, 100.0f, 0, 0, 1, 1);
    gRender.DrawArrays(GL_TRIANGLES, list.data(), int(list.size()));
    gRender.SetMatrix(ZMatrixType::Model, mat4x4::MakeTranslation(120.0f, 120.0f, 0.0f));
    // Recolours the same array while the first list is still queued. The batch holds its own copy
    // of the vertices, which is why Pixel(50, 50) is still red at the end.
    for (ZVertex& v : list)
        v.mColor = kGreenColor;
    gRender.DrawArrays(GL_TRIANGLES, list.data(), int(list.size()));
    EXPECT_EQ(Stats().mBatches, 1u);
    // Only the second list is waiting now. The first went out when the second didn't fit: 40002 +
    // 40002 = 80004.
    EXPECT_EQ(gRender.GetBatch().GetVertexCount(), 40002u);
    gRender.EndFrame();
    EXPECT_EQ(Stats().mBatchedDraws, 2u);
    EXPECT_EQ(Pixel(50, 50), kRed);
    EXPECT_EQ(Pixel(170, 170), kGreen);

    // More runs than the run table holds: every one of them still drawn.
    gRender.ResetMatrix(ZMatrixType::Model);
    std::vector<ZVertex> tiny = Quad(0.0f, 0.0f, 1.0f, 1.0f, kBlueColor);
    Stats().ResetCounters();
    // 2100 runs of six vertices are 12600, far below the vertex limit, so only the number of runs
    // can force a flush. Two batches mean one such flush in the loop and one at EndFrame.
    for (int i = 0; i < 2100; ++i)
    {
        // Places the quads in 50 columns and 30 rows to keep them inside the frame. The last one,
        // i = 2099, gets x = 49 and row 2099 / 50 = 41, which wraps to 41 % 30 = 11, so y = 231.
        gRender.SetMatrix(ZMatrixType::Model, mat4x4::MakeTranslation(float(i % 50), 220.0f + float(i / 50 % 30), 0.0f));
        gRender.DrawArrays(GL_TRIANGLES, tiny.data(), 6);
    }
    gRender.EndFrame();
    EXPECT_EQ(Stats().mBatches, 2u);
    EXPECT_EQ(Pixel(49, 220 + 41 % 30), kBlue) << "a run after the first flush";
}

TEST_F(RenderBatchTest, DebugShapesHaveTheirGeometry)
{
    ZRenderBatch& batch = gRender.GetBatch();
    struct Expect
    {
        float x, y;
    };
    auto positions = [&](std::initializer_list<Expect> expected) {
        // A failed ASSERT returns from this lambda only and the test goes on. It still keeps the
        // loop from reading past the batch's vertices.
        ASSERT_EQ(batch.GetVertexCount(), expected.size());
        size_t i = 0;
        for (const Expect& e : expected)
        {
            EXPECT_NEAR(batch.GetVertices()[i].mPosition.x, e.x, 1e-5f) << "vertex " << i;
            EXPECT_NEAR(batch.GetVertices()[i].mPosition.y, e.y, 1e-5f) << "vertex " << i;
            ++i;
        }
    };

    gRender.DrawThickLine(vec2(0.0f, 0.0f), vec2(10.0f, 0.0f), kRedColor);
    // The line runs between pixel centres, (0.5, 0.5) to (10.5, 0.5). It's made a quarter unit
    // longer at both ends, giving x from 0.25 to 10.75, and half a unit thick on each side, giving
    // y from 0 to 1.
    positions({{0.25f, 0.0f}, {0.25f, 1.0f}, {10.75f, 0.0f}, {10.75f, 0.0f}, {10.75f, 1.0f}, {0.25f, 1.0f}});
    gRender.Flush();

    gRender.DrawThickLine(kRedColor, 3.0f, 4.0f, 3.0f, 4.0f);
    // A line of zero length has no direction, so no offsets are added and all six vertices fall on
    // the pixel centre. A division by the length would give NaN here.
    positions({{3.5f, 4.5f}, {3.5f, 4.5f}, {3.5f, 4.5f}, {3.5f, 4.5f}, {3.5f, 4.5f}, {3.5f, 4.5f}});
    gRender.Flush();

    gRender.FillRect(vec2(0.0f, 0.0f), vec2(2.0f, 1.0f), kRedColor);
    // The second argument is a size. Four shared corners are enough because the run is indexed,
    // and the two triangles meet along the diagonal between vertices 1 and 2.
    positions({{0, 0}, {2, 0}, {0, 1}, {2, 1}});
    const uint16_t fill[6] = {0, 2, 1, 2, 1, 3};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(batch.GetIndices()[k], fill[k]);
    gRender.Flush();

    // Four segments: the sides of a rhombus through (c.x +- rx, c.y) and (c.x, c.y +- ry).
    gRender.DrawEllipse(vec2(10.0f, 20.0f), vec2(8.0f, 4.0f), kRedColor, true, 4);
    // The size (8, 4) gives radii 4 and 2. Each segment is a separate pair of GL_LINES vertices,
    // so every corner appears twice and four segments take eight vertices.
    positions({{14, 20}, {10, 22}, {10, 22}, {6, 20}, {6, 20}, {10, 18}, {10, 18}, {14, 20}});
    EXPECT_EQ(batch.GetMode(), GLenum(GL_LINES));
    gRender.Flush();

    // Not centred: pos is the top-left corner in y-up coordinates.
    gRender.FillEllipse(vec2(0.0f, 10.0f), vec2(4.0f, 4.0f), kRedColor, false, 1);
    // The centre is half a size right of and below pos: (0 + 2, 10 - 2) = (2, 8). A triangle lists
    // two rim points and then the centre. With one segment both rim points are (4, 8), at angle 0
    // and after a full turn.
    positions({{4, 8}, {4, 8}, {2, 8}});
    gRender.Flush();
    EXPECT_EQ(gRender.GetCurrentShader(), gRender.mMaterialColored);
}

TEST_F(RenderBatchTest, FilledShapesAppearInTheFrame)
{
    // Here the last two values act as a size: the rectangle covers x 10 to 40 and y 10 to 30, so
    // (25, 20) is inside and (45, 20) outside. ZMesh::MapUV reads the same fields as a far corner.
    gRender.FillRectangle(ZRectF(10.0f, 10.0f, 30.0f, 20.0f), kRedColor);
    gRender.FillEllipse(vec2(150.0f, 150.0f), vec2(60.0f, 60.0f), kGreenColor, true, 32);
    gRender.FillTriangle(vec2(200, 10), vec2(250, 10), vec2(225, 60), kBlueColor);
    gRender.EndFrame();
    EXPECT_EQ(Pixel(25, 20), kRed);
    EXPECT_EQ(Pixel(45, 20), kBlack);
    EXPECT_EQ(Pixel(150, 150), kGreen);
    // The radius is 60 / 2 = 30, so 25 above the centre is still inside and 35 is not.
    EXPECT_EQ(Pixel(150, 175), kGreen);
    EXPECT_EQ(Pixel(150, 185), kBlack);
    EXPECT_EQ(Pixel(225, 20), kBlue);
}
