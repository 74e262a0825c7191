// The image-to-mesh generator: traced outlines, region order, merging, erasing, the faults that must
// not end a run, and the invariants of the triangulation (CGAL's diagonals may differ from any other
// triangulator's, so the tests check counts, areas and coverage, not index arrays).
#include "resources/ZImageMeshGenerator.h"
#include "support/CaptureOutput.h"
#include "support/MathPrinters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
using Polygon = ZImageMeshGenerator::Polygon;

struct Box
{
    int x, y, w, h;
};

// A transparent w × h image with the given boxes opaque.
ZImageData Image(int w, int h, const std::vector<Box>& boxes, uint8_t alpha = 255)
{
    ZImageData image(w, h, 4);
    for (const Box& b : boxes)
        for (int y = b.y; y < b.y + b.h; ++y)
            for (int x = b.x; x < b.x + b.w; ++x)
                image.SetPixel(x, y, 0x00102030u | uint32_t(alpha) << 24);
    return image;
}

ZImageMeshGenerator Generate(const ZImageData& image, float epsilon, float threshold = 0.0f)
{
    return ZImageMeshGenerator(image, ZRectF(0, 0, float(image.GetWidth()), float(image.GetHeight())), epsilon,
                               threshold);
}

double Area(const Polygon& p)
{
    double twice = 0;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        twice += double(p[j].x) * p[i].y - double(p[i].x) * p[j].y;
    return std::fabs(twice) / 2;
}

double TriangleArea(const vec2& a, const vec2& b, const vec2& c)
{
    return (double(b.x - a.x) * (c.y - a.y) - double(b.y - a.y) * (c.x - a.x)) / 2;
}

// The same closed ring of points, from any start and in either direction.
bool SameRing(Polygon actual, const Polygon& expected)
{
    if (actual.size() != expected.size())
        return false;
    for (int pass = 0; pass < 2; ++pass)
    {
        for (size_t shift = 0; shift < actual.size(); ++shift)
        {
            std::rotate(actual.begin(), actual.begin() + 1, actual.end());
            if (actual == expected)
                return true;
        }
        std::reverse(actual.begin(), actual.end());
    }
    return false;
}

// Checks the mesh against its outlines: one part per outline with n − 2 counter-clockwise triangles,
// the triangles' areas adding up to the outline's, every outline point a vertex, and the contour
// points holding the outlines in order.
void ExpectMeshCoversOutlines(const ZTriangleMesh2D& mesh, const std::vector<Polygon>& outlines)
{
    ASSERT_EQ(mesh.mPartTriangleCounts.size(), outlines.size());
    ASSERT_EQ(mesh.mIndices.size() % 3, 0u);
    size_t firstIndex = 0, firstVertex = 0;
    Polygon contour;
    for (size_t n = 0; n < outlines.size(); ++n)
    {
        const Polygon& outline = outlines[n];
        contour.insert(contour.end(), outline.begin(), outline.end());
        const int32_t triangles = mesh.mPartTriangleCounts[n];
        EXPECT_EQ(triangles, int32_t(outline.size()) - 2) << "outline " << n;
        double area = 0;
        size_t lastVertex = firstVertex;
        for (size_t i = firstIndex; i < firstIndex + size_t(triangles) * 3; i += 3)
        {
            for (size_t k = 0; k < 3; ++k)
            {
                ASSERT_LT(mesh.mIndices[i + k], mesh.mVertices.size());
                EXPECT_GE(mesh.mIndices[i + k], firstVertex) << "outline " << n << " reaches an earlier part";
                lastVertex = std::max<size_t>(lastVertex, mesh.mIndices[i + k] + 1);
            }
            const double a = TriangleArea(mesh.mVertices[mesh.mIndices[i]], mesh.mVertices[mesh.mIndices[i + 1]],
                                          mesh.mVertices[mesh.mIndices[i + 2]]);
            EXPECT_GT(a, 0.0) << "triangle " << i / 3 << " is not counter-clockwise";
            area += a;
        }
        EXPECT_NEAR(area, Area(outline), 1e-3) << "outline " << n;
        EXPECT_EQ(lastVertex - firstVertex, outline.size()) << "outline " << n;
        for (const vec2& p : outline)
            EXPECT_NE(std::find(mesh.mVertices.begin() + std::ptrdiff_t(firstVertex),
                                mesh.mVertices.begin() + std::ptrdiff_t(lastVertex), p),
                      mesh.mVertices.begin() + std::ptrdiff_t(lastVertex))
                << p << " of outline " << n << " is not a vertex";
        firstIndex += size_t(triangles) * 3;
        firstVertex = lastVertex;
    }
    EXPECT_EQ(firstIndex, mesh.mIndices.size());
    EXPECT_EQ(firstVertex, mesh.mVertices.size());
    EXPECT_EQ(mesh.mContourPoints, contour);
}
} // namespace

TEST(ImageMeshGenerator, ASinglePixelTracesItsFourCornersAndTwoTriangles)
{
    const ZImageData image = Image(16, 16, {{5, 5, 1, 1}});
    const ZImageMeshGenerator generator = Generate(image, 0.0f);
    ASSERT_EQ(generator.GetOutlines().size(), 1u);
    EXPECT_TRUE(SameRing(generator.GetOutlines()[0], {{5, 6}, {6, 6}, {6, 5}, {5, 5}}))
        << ::testing::PrintToString(generator.GetOutlines()[0]);
    ExpectMeshCoversOutlines(generator.GetMesh(), generator.GetOutlines());
    // The generator erased only its own copy.
    EXPECT_EQ(image.GetPixel(5, 5) >> 24, 255u);
}

TEST(ImageMeshGenerator, RegionsComeOutLargestFirstThenInScanOrder)
{
    // In scan order: a 2 × 2 box, a 10 × 10 box, a 3 × 3 box.
    const ZImageData image = Image(40, 40, {{1, 1, 2, 2}, {20, 5, 10, 10}, {2, 30, 3, 3}});
    const ZImageMeshGenerator generator = Generate(image, 0.0f);
    const auto& outlines = generator.GetOutlines();
    ASSERT_EQ(outlines.size(), 3u);
    EXPECT_TRUE(SameRing(outlines[0], {{20, 15}, {30, 15}, {30, 5}, {20, 5}})) << ::testing::PrintToString(outlines[0]);
    EXPECT_DOUBLE_EQ(Area(outlines[1]), 4.0);
    EXPECT_DOUBLE_EQ(Area(outlines[2]), 9.0);
    ExpectMeshCoversOutlines(generator.GetMesh(), outlines);
}

TEST(ImageMeshGenerator, GrownOutlinesEraseWhatTheyCoverAndMergeWhereTheyOverlap)
{
    struct Case
    {
        const char* name;
        std::vector<Box> boxes;
        float epsilon;
        size_t outlines;
        double firstArea;
    } cases[] = {
        // Not grown: three pixels apart they stay two outlines.
        {"apart", {{5, 5, 10, 10}, {18, 5, 10, 10}}, 0.0f, 2, 100.0},
        // Grown by 2 each side: the second box's pixels lie outside the first's outline, so it is traced
        // on its own, and the two grown outlines overlap: one outline, the union of both.
        {"merged", {{5, 5, 10, 10}, {18, 5, 10, 10}}, 2.0f, 1, 27.0 * 14.0},
        // A stray pixel one pixel away lies inside the first grown outline and is erased with it.
        {"swallowed", {{5, 5, 10, 10}, {16, 8, 1, 1}}, 2.0f, 1, 14.0 * 14.0},
    };
    for (const Case& c : cases)
    {
        const ZImageMeshGenerator generator = Generate(Image(40, 30, c.boxes), c.epsilon);
        ASSERT_EQ(generator.GetOutlines().size(), c.outlines) << c.name;
        EXPECT_NEAR(Area(generator.GetOutlines()[0]), c.firstArea, 1e-3) << c.name;
        ExpectMeshCoversOutlines(generator.GetMesh(), generator.GetOutlines());
    }
}

TEST(ImageMeshGenerator, HolesAreDropped)
{
    // A 20 × 20 frame with a 10 × 10 hole.
    ZImageData image = Image(30, 30, {{5, 5, 20, 20}});
    for (int y = 10; y < 20; ++y)
        for (int x = 10; x < 20; ++x)
            image.SetPixel(x, y, 0);
    const ZImageMeshGenerator generator = Generate(image, 0.0f);
    ASSERT_EQ(generator.GetOutlines().size(), 1u);
    EXPECT_DOUBLE_EQ(Area(generator.GetOutlines()[0]), 400.0);
    ExpectMeshCoversOutlines(generator.GetMesh(), generator.GetOutlines());
}

TEST(ImageMeshGenerator, AnOpaquePixelInTheUnsampledLastColumnDoesNotEndTheScan)
{
    // The first opaque pixel in scan order lies in the last column, which the trace never samples.
    for (const Box& stray : {Box{9, 0, 1, 1}, Box{0, 9, 10, 1}})
    {
        const ZImageMeshGenerator generator = Generate(Image(10, 10, {stray, {3, 3, 3, 3}}), 0.0f);
        ASSERT_EQ(generator.GetOutlines().size(), 1u) << stray.x << "," << stray.y;
        EXPECT_DOUBLE_EQ(Area(generator.GetOutlines()[0]), 9.0);
    }
}

TEST(ImageMeshGenerator, CurvedShapesAreSimplifiedGrownClippedAndTriangulated)
{
    // A disc of radius 20 and a smaller one, traced with many steps.
    ZImageData image(100, 60, 4);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100; ++x)
            if (std::hypot(x - 30.0, y - 30.0) < 20.0 || std::hypot(x - 80.0, y - 20.0) < 8.0)
                image.SetPixel(x, y, 0xff0000ffu);
    struct Case
    {
        float epsilon;
        size_t outlines;
    } cases[] = {{0.0f, 2}, {1.0f, 2}, {4.0f, 2}, {20.0f, 1}};
    for (const Case& c : cases)
    {
        const ZImageMeshGenerator generator = Generate(image, c.epsilon);
        const auto& outlines = generator.GetOutlines();
        ASSERT_EQ(outlines.size(), c.outlines) << "epsilon " << c.epsilon;
        // Grown outlines cover the disc and stay inside the image.
        EXPECT_GE(Area(outlines[0]), 3.0 * 20 * 20 * 0.9) << "epsilon " << c.epsilon;
        for (const Polygon& outline : outlines)
            for (const vec2& p : outline)
            {
                EXPECT_GE(p.x, 0.0f);
                EXPECT_GE(p.y, 0.0f);
                EXPECT_LE(p.x, 100.0f);
                EXPECT_LE(p.y, 60.0f);
            }
        if (c.epsilon >= 1.0f)
        {
            EXPECT_LT(outlines[0].size(), 40u) << "epsilon " << c.epsilon << " did not simplify";
        }
        ExpectMeshCoversOutlines(generator.GetMesh(), outlines);
    }
}

TEST(ImageMeshGenerator, AnEpsilonBeyondHalfTheImageGrowsToTheWholeImage)
{
    // Simplification is held to half the smaller side (10); the growth still takes all 100 pixels, and
    // the clip to the image leaves its rectangle.
    ZImageData image(40, 20, 4);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            if (std::hypot(x - 10.0, y - 10.0) < 6.0)
                image.SetPixel(x, y, 0xff000000u);
    const ZImageMeshGenerator generator = Generate(image, 100.0f);
    ASSERT_EQ(generator.GetOutlines().size(), 1u);
    EXPECT_TRUE(SameRing(generator.GetOutlines()[0], {{0, 0}, {40, 0}, {40, 20}, {0, 20}}))
        << ::testing::PrintToString(generator.GetOutlines()[0]);
    ExpectMeshCoversOutlines(generator.GetMesh(), generator.GetOutlines());
}

TEST(ImageMeshGenerator, OnlyAlphaAboveTheThresholdCounts)
{
    struct Case
    {
        uint8_t alpha;
        float threshold;
        size_t outlines;
    } cases[] = {{0, 0.0f, 0}, {1, 0.0f, 1}, {100, 100.0f, 0}, {100, 99.5f, 1}, {255, 255.0f, 0}};
    for (const Case& c : cases)
    {
        const ZImageMeshGenerator generator = Generate(Image(12, 12, {{2, 2, 5, 5}}, c.alpha), 0.0f, c.threshold);
        EXPECT_EQ(generator.GetOutlines().size(), c.outlines) << int(c.alpha) << " over " << c.threshold;
        if (c.outlines == 0)
        {
            EXPECT_TRUE(generator.GetMesh().mVertices.empty());
            EXPECT_TRUE(generator.GetMesh().mIndices.empty());
            EXPECT_TRUE(generator.GetMesh().mContourPoints.empty());
        }
    }
}

TEST(ImageMeshGenerator, ARectangleAwayFromTheOriginGivesOutlinesRelativeToIt)
{
    const ZImageData image = Image(40, 40, {{25, 22, 4, 3}});
    const ZImageMeshGenerator generator(image, ZRectF(20, 20, 20, 20), 0.0f, 0.0f);
    ASSERT_EQ(generator.GetOutlines().size(), 1u);
    EXPECT_TRUE(SameRing(generator.GetOutlines()[0], {{5, 5}, {5, 2}, {9, 2}, {9, 5}}))
        << ::testing::PrintToString(generator.GetOutlines()[0]);

    // Nothing opaque inside the rectangle: nothing at all.
    const ZImageMeshGenerator outside(image, ZRectF(0, 0, 20, 20), 0.0f, 0.0f);
    EXPECT_TRUE(outside.GetOutlines().empty());
}

TEST(ImageMeshGenerator, AnImageWithoutAlphaOrPixelsGivesNothing)
{
    ztest::CaptureStdout capture;
    const ZImageMeshGenerator rgb = Generate(ZImageData(8, 8, 3), 0.0f);
    const ZImageMeshGenerator empty = Generate(ZImageData(0, 0, 4), 0.0f);
    const std::string output = capture.Finish();
    EXPECT_TRUE(rgb.GetOutlines().empty());
    EXPECT_TRUE(empty.GetOutlines().empty());
    EXPECT_EQ(output, "[ERR] ImageMesh: an image of 3 channels has no alpha to trace; no mesh is made\n");
}

TEST(ImageMeshGenerator, OutlinesThatCannotBeTriangulatedAreLeftWithoutTrianglesAndALine)
{
    ZTriangleMesh2D mesh;
    ztest::CaptureStdout capture;
    // A bow tie crosses itself.
    EXPECT_FALSE(ZImageMeshGenerator::AppendOutline(mesh, {{0, 0}, {10, 10}, {10, 0}, {0, 10}}));
    std::string output = capture.Finish();
    EXPECT_EQ(output.rfind("[ERR] ImageMesh: an outline of 4 points could not be triangulated (", 0), 0u) << output;
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1);
    EXPECT_TRUE(mesh.mIndices.empty());
    EXPECT_TRUE(mesh.mPartTriangleCounts.empty());
    EXPECT_EQ(mesh.mContourPoints.size(), 4u);

    // The next outline is triangulated as usual.
    const Polygon square{{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    EXPECT_TRUE(ZImageMeshGenerator::AppendOutline(mesh, square));
    EXPECT_EQ(mesh.mPartTriangleCounts, std::vector<int32_t>{2});
    EXPECT_EQ(mesh.mContourPoints.size(), 8u);
}

TEST(ImageMeshGenerator, MeshesStopShortOfTheSixteenBitIndexRange)
{
    const Polygon square{{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    ZTriangleMesh2D mesh;
    mesh.mVertices.resize(65531);
    // 65,531 + 4 = 65,535 vertices: the last index, 65,534, still fits.
    ASSERT_TRUE(ZImageMeshGenerator::AppendOutline(mesh, square));
    ASSERT_EQ(mesh.mIndices.size(), 6u);
    EXPECT_EQ(*std::max_element(mesh.mIndices.begin(), mesh.mIndices.end()), 65534);
    EXPECT_EQ(*std::min_element(mesh.mIndices.begin(), mesh.mIndices.end()), 65531);

    ztest::CaptureStdout capture;
    EXPECT_FALSE(ZImageMeshGenerator::AppendOutline(mesh, square));
    EXPECT_EQ(capture.Finish(),
              "[ERR] ImageMesh: an outline of 4 points would take the mesh past 65535 vertices; it is not triangulated\n");
    EXPECT_EQ(mesh.mVertices.size(), 65535u);
    EXPECT_EQ(mesh.mIndices.size(), 6u);
    EXPECT_EQ(mesh.mContourPoints.size(), 8u);
}
