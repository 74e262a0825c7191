// ZBezierCurve: sampling, length, positions, normals and closest points on the polyline, the dirty
// rules, the point handles and the object JSON of the points.
#include "core/ObjectJson.h"
#include "core/ZTypeManager.h"
#include "scene/ZBezierCurve.h"
#include "support/MathPrinters.h"
#include "support/RenderTestFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{
// Returns an open curve along the x axis. With zero handles the cubic is its chord, traversed as x
// = 100(3t² - 2t³). It is not sampled yet, so a caller must run UpdateApproximation before reading
// the samples.
ptr<ZBezierCurve> StraightCurve()
{
    ptr<ZBezierCurve> curve(new ZBezierCurve());
    curve->AddPoint(ZBezierCurvePoint(vec2(0, 0), vec2(), vec2(), true));
    curve->AddPoint(ZBezierCurvePoint(vec2(100, 0), vec2(), vec2(), true));
    return curve;
}

class BezierCurveJson : public ::testing::Test
{
protected:
    // Reflection has to be registered before any test looks up members by name or goes through
    // JSON; once for the suite is enough.
    static void SetUpTestSuite() { ZTypeManager::Instance().ReflectAllTypes(); }
};
} // namespace

TEST(BezierCurve, NewCurveIsEmpty)
{
    ptr<ZBezierCurve> curve(new ZBezierCurve());
    EXPECT_EQ(curve->GetQuality(), 20);
    EXPECT_FALSE(curve->IsClosed());
    // -1 means nothing has been sampled, as distinct from the 0 of a curve whose points coincide.
    EXPECT_EQ(curve->GetLength(), -1.0f);
    EXPECT_EQ(curve->GetPositionAt(10), vec2(0, 0));
    EXPECT_EQ(curve->GetNormalAt(10), vec2(0, 0));
    // With no path to project on, the query point itself comes back.
    EXPECT_EQ(curve->GetClosestPoint(vec2(3, 4)), vec2(3, 4));
    curve->UpdateApproximation();
    EXPECT_TRUE(curve->GetApproximation().empty());
    // An update without points produces nothing and leaves the flag set.
    EXPECT_TRUE(curve->IsDirty());
}

TEST(BezierCurve, StraightCurveSamplingTable)
{
    ptr<ZBezierCurve> curve = StraightCurve();
    int signals = 0;
    // Subscribing after the points were added makes the counter cover only the rebuild and the
    // queries below.
    curve->mChangedSignal.Subscribe(&signals, [&signals](Any, const ZSignal::Arguments&) { ++signals; });
    curve->UpdateApproximation();
    EXPECT_EQ(signals, 1);
    const std::vector<vec2>& samples = curve->GetApproximation();
    // Stops the test here, because the indices below, samples.size() - 2 among them, need enough
    // samples.
    ASSERT_GE(samples.size(), 3u);
    EXPECT_EQ(samples[0], vec2(0, 0));
    // At quality 20 the first step is t = 0.05, so x = 100(3 · 0.0025 - 2 · 0.000125) = 0.725,
    // where even spacing would give 5.
    EXPECT_TRUE(ztest::Near(samples[1], vec2(0.725f, 0), 1e-4f)); // denser near the ends
    // The end point once, where the parameter first reaches it.
    EXPECT_EQ(samples[samples.size() - 1], vec2(100, 0));
    EXPECT_LT(samples[samples.size() - 2].x, 100.0f);
    for (size_t i = 1; i < samples.size(); ++i)
    {
        EXPECT_EQ(samples[i].y, 0.0f);
        // Strictly greater, so a repeated sample fails as well as a step backwards.
        EXPECT_GT(samples[i].x, samples[i - 1].x);
    }
    EXPECT_NEAR(curve->GetLength(), 100.0f, 1e-3f);

    // Distances run along the sampled line. 0.5 falls inside the first short piece (0 to 0.725),
    // and -10 continues the first piece backwards. The normal is the direction (1, 0) turned a
    // quarter to the left.
    struct Case
    {
        float distance;
        vec2 position;
        vec2 normal;
    } cases[] = {
        { 30, { 30, 0 }, { 0, 1 } },   { 0.5f, { 0.5f, 0 }, { 0, 1 } }, { -10, { -10, 0 }, { 0, 1 } },
        { 110, { 110, 0 }, { 0, 1 } }, // extended straight past the end
    };
    for (const Case& c : cases)
    {
        EXPECT_TRUE(ztest::Near(curve->GetPositionAt(c.distance), c.position, 1e-3f));
        EXPECT_TRUE(ztest::Near(curve->GetNormalAt(c.distance), c.normal, 1e-3f));
    }
    EXPECT_TRUE(ztest::Near(curve->GetClosestPoint(vec2(40, 7)), vec2(40, 0), 1e-3f));
    // Unlike GetPositionAt, the closest point is limited to the path: x = 130 gives the end, not
    // an extension of it.
    EXPECT_TRUE(ztest::Near(curve->GetClosestPoint(vec2(130, 7)), vec2(100, 0), 1e-3f)); // beyond the open end
    EXPECT_TRUE(ztest::Near(curve->GetClosestPoint(vec2(-5, -5)), vec2(0, 0), 1e-3f));
    EXPECT_EQ(signals, 1); // queries on a clean curve do not rebuild
}

TEST(BezierCurve, HandlesBendThePathAndPositionsAreExact)
{
    ptr<ZBezierCurve> curve(new ZBezierCurve());
    // Handles are offsets from their point. A segment leaves its start along control A and arrives
    // at its end along control B, so the upper arc uses this point's (0, 40) and the next point's
    // (0, 40).
    curve->AddPoint(ZBezierCurvePoint(vec2(0, 0), vec2(0, 40), vec2(0, -40), true));
    curve->AddPoint(ZBezierCurvePoint(vec2(100, 0), vec2(0, -40), vec2(0, 40), true));
    // Both handles point up: the middle of the segment is at 3/4 of the handle height.
    EXPECT_TRUE(ztest::Near(curve->GetBezierPositionAt(0.5f), vec2(50, 30), 1e-3f));
    EXPECT_TRUE(ztest::Near(curve->GetBezierPositionAt(0.0f), vec2(0, 0), 1e-3f));
    EXPECT_TRUE(ztest::Near(curve->GetBezierPositionAt(1.0f), vec2(100, 0), 1e-3f)); // open: the last point
    EXPECT_EQ(curve->GetBezierPositionAt(-0.5f), vec2(0, 0));
    // The parameter is far beyond the range of an int, so it has to be limited before it can serve
    // as a segment index.
    EXPECT_EQ(curve->GetBezierPositionAt(1e20f), vec2(100, 0));
    curve->SetClosed(true);
    // Closed: parameter 1 starts the closing segment at the second point.
    EXPECT_TRUE(ztest::Near(curve->GetBezierPositionAt(1.0f), vec2(100, 0), 1e-3f));
    // The middle of the closing segment, which uses the second point's A and the first point's B,
    // both (0, -40): 0.75 · -40 = -30.
    EXPECT_TRUE(ztest::Near(curve->GetBezierPositionAt(1.5f), vec2(50, -30), 1e-3f));
    EXPECT_EQ(curve->GetBezierPositionAt(2.0f), vec2(0, 0));

    curve->UpdateApproximation();
    const std::vector<vec2>& samples = curve->GetApproximation();
    EXPECT_EQ(samples.back(), vec2(0, 0)); // a closed path ends at its first point
    // Each of the two arcs is longer than its chord of 100. They mirror each other, so a quarter
    // of the total length is the top of the upper arc.
    EXPECT_GT(curve->GetLength(), 200.0f);
    // The normal on the top arc points to the left of the direction of travel (up there).
    EXPECT_TRUE(ztest::Near(curve->GetNormalAt(curve->GetLength() * 0.25f), vec2(0, 1), 0.05f));
}

TEST(BezierCurve, PointsAtOnePlaceGiveOneSample)
{
    ptr<ZBezierCurve> curve(new ZBezierCurve());
    curve->AddPoint(ZBezierCurvePoint(vec2(5, 5)));
    curve->AddPoint(ZBezierCurvePoint(vec2(5, 5)));
    curve->UpdateApproximation();
    EXPECT_EQ(curve->GetApproximation(), (std::vector<vec2>{ { 5, 5 } }));
    // One sample is a valid result of length 0. Every distance then maps to that sample, and the
    // normal is zero because there is no direction to turn.
    EXPECT_EQ(curve->GetLength(), 0.0f);
    EXPECT_EQ(curve->GetPositionAt(3), vec2(5, 5));
    EXPECT_EQ(curve->GetNormalAt(3), vec2(0, 0));
    EXPECT_EQ(curve->GetClosestPoint(vec2(0, 0)), vec2(5, 5));
}

TEST(BezierCurve, DirtyRules)
{
    ptr<ZBezierCurve> curve = StraightCurve();
    curve->UpdateApproximation();
    // Quality is limited to 1..100: 0 becomes 1, and 500 below becomes 100. The updates in between
    // clear the flag, so each step starts from a clean curve.
    curve->SetQuality(0);
    EXPECT_EQ(curve->GetQuality(), 1);
    EXPECT_TRUE(curve->IsDirty());
    curve->UpdateApproximation();
    curve->SetQuality(500);
    EXPECT_EQ(curve->GetQuality(), 100);
    curve->UpdateApproximation();
    // Setting the values the curve already has must not mark it, or the check below fails.
    curve->SetQuality(100);
    curve->SetClosed(false);
    EXPECT_FALSE(curve->IsDirty());

    // Through the list directly: nothing is marked until an owned point changes.
    curve->GetPoints().push_back(ZBezierCurvePoint(vec2(200, 0)));
    EXPECT_FALSE(curve->IsDirty());
    curve->GetPoints().back().SetPosition(vec2(200, 50));
    EXPECT_FALSE(curve->IsDirty()); // that copy has no owner
    // This point came in through AddPoint, which made the curve its owner, so its setter can mark
    // the curve dirty.
    curve->GetPoints().front().SetPosition(vec2(0, 10));
    EXPECT_TRUE(curve->IsDirty());
}

TEST(BezierCurve, SymmetricHandles)
{
    ZBezierCurvePoint point;
    // A default point is symmetric: writing one handle sets the other to its negative.
    point.SetControlA(vec2(10, 5));
    EXPECT_EQ(point.GetControlB(), vec2(-10, -5));
    point.SetSymmetric(false);
    point.SetControlB(vec2(1, 1));
    EXPECT_EQ(point.GetControlA(), vec2(10, 5));
    // Switching symmetry back on rebuilds B from A, so the (1, 1) written to B is lost.
    point.SetSymmetric(true);
    EXPECT_EQ(point.GetControlB(), vec2(-10, -5));
}

TEST_F(BezierCurveJson, ReflectedPointListChecksIndicesAndMarksNothing)
{
    ptr<ZBezierCurve> curve = StraightCurve();
    curve->UpdateApproximation();
    // A copy, not a reference; otherwise the later comparison would check the samples against
    // themselves.
    const std::vector<vec2> drawn = curve->GetApproximation();
    // The reflected member refers to the curve's own list, so the calls below show up in
    // GetPoints().
    Any points = Any(curve.get()).GetMember("mPoints");
    const auto call = [&points](const char* method, std::vector<Any> args = {}) {
        return points.GetMember(method).InvokeWithArgs(args);
    };

    // Appending through the list leaves the drawn curve as it was until something marks it dirty.
    call("PushBack", { Any(ZBezierCurvePoint(vec2(200, 50))) });
    EXPECT_EQ(AnyCast<size_t>(call("Size")), 3u);
    EXPECT_FALSE(curve->IsDirty());
    EXPECT_EQ(curve->GetApproximation(), drawn);
    call("Set", { Any(1), Any(ZBezierCurvePoint(vec2(100, 20))) });
    EXPECT_EQ(curve->GetPoints()[1].GetPosition(), vec2(100, 20));
    EXPECT_FALSE(curve->IsDirty());

    // Indices from scripts are checked: outside the list nothing changes.
    for (int index : { -1, 3, 1000 })
    {
        // With three points, 0 to 2 are valid. 3 is the first index past the end, and -1 would
        // turn into a huge value if it were converted to unsigned unchecked.
        EXPECT_THROW(call("At", { Any(index) }), std::runtime_error) << index;
        EXPECT_THROW(call("Set", { Any(index), Any(ZBezierCurvePoint()) }), std::runtime_error) << index;
        EXPECT_THROW(call("Erase", { Any(index) }), std::runtime_error) << index;
    }
    // Erasing the first point moves the other two down. Their values also show that the refused
    // calls changed nothing.
    call("Erase", { Any(0) });
    ASSERT_EQ(curve->GetPoints().size(), 2u);
    EXPECT_EQ(curve->GetPoints()[0].GetPosition(), vec2(100, 20));
    EXPECT_EQ(curve->GetPoints()[1].GetPosition(), vec2(200, 50));
}

TEST_F(BezierCurveJson, KeepsNonSymmetricHandles)
{
    ptr<ZBezierCurve> curve(new ZBezierCurve());
    // Quality and closed both differ from the defaults of 20 and open, so a member lost on the way
    // is noticed.
    curve->SetQuality(7);
    curve->SetClosed(true);
    // B is deliberately not the negative of A. If reading mirrored the handles, B would come back
    // as (-3, -4).
    curve->AddPoint(ZBezierCurvePoint(vec2(1, 2), vec2(3, 4), vec2(5, -6), false));
    curve->AddPoint(ZBezierCurvePoint(vec2(10, 0), vec2(0, 2), vec2(0, -2), true));
    const std::string json = SerializeToJson(Any(curve.get()));
    EXPECT_NE(json.find("\"deque<ZBezierCurvePoint>\""), std::string::npos);

    const Any read = DeserializeFromJson(json);
    ZBezierCurve* back = AnyCast<ZBezierCurve*>(read);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetQuality(), 7);
    EXPECT_TRUE(back->IsClosed());
    ASSERT_EQ(back->GetPoints().size(), 2u);
    const ZBezierCurvePoint& first = back->GetPoints()[0];
    EXPECT_EQ(first.GetPosition(), vec2(1, 2));
    EXPECT_EQ(first.GetControlA(), vec2(3, 4));
    EXPECT_EQ(first.GetControlB(), vec2(5, -6));
    EXPECT_FALSE(first.IsSymmetric());
    EXPECT_TRUE(back->GetPoints()[1].IsSymmetric());
    // The points must belong to the new curve, since a point without an owner cannot mark it dirty
    // when edited.
    for (const ZBezierCurvePoint& point : back->GetPoints())
        EXPECT_EQ(point.GetOwner(), back);
    EXPECT_TRUE(back->IsDirty());
}

class BezierCurveDraw : public RenderTest
{
};

TEST_F(BezierCurveDraw, ClosedCurveDrawsBackToItsFirstPoint)
{
    ptr<ZNode2D> root(new ZNode2D());
    ptr<ZBezierCurve> curve(new ZBezierCurve());
    curve->AddPoint(ZBezierCurvePoint(vec2(0, 0)));
    curve->AddPoint(ZBezierCurvePoint(vec2(160, 0)));
    curve->AddPoint(ZBezierCurvePoint(vec2(0, 160)));
    // Moves the corners to (40, 40), (200, 40) and (40, 200) on screen, which the pixel checks
    // below use.
    curve->SetPosition(vec3(40, 40, 0));
    curve->SetColor(ZColor(1, 0, 0, 1));
    root->AttachChild(curve);

    // Open: the two sides, not the closing one.
    root->Visit();
    gRender.Flush();
    // The side follows x + y = 240 and passes (120, 120). A short span is searched because the
    // exact pixel depends on rasterization.
    EXPECT_GE(CountPixels(118, 120, 122, 120, kRed), 1) << "the side from (200, 40) to (40, 200)";
    EXPECT_GE(CountPixels(120, 38, 120, 42, kRed), 1) << "the bottom side";
    EXPECT_EQ(CountPixels(36, 120, 44, 120, kRed), 0) << "no closing side yet";
    EXPECT_EQ(Pixel(80, 80), kBlack);

    // Without clearing, the open curve's pixels would remain and could hide a side missing from
    // the second draw.
    gRender.Clear(GL_COLOR_BUFFER_BIT);
    // No explicit update follows: the change marks the curve dirty and drawing samples it again.
    curve->SetClosed(true);
    root->Visit();
    gRender.Flush();
    EXPECT_GE(CountPixels(36, 120, 44, 120, kRed), 1) << "the closing side along x = 40";
    EXPECT_EQ(Pixel(80, 80), kBlack) << "a curve draws lines, not a fill";
    EXPECT_EQ(gRender.GetMatrix(ZMatrixType::Model), mat4x4()) << "the model matrix is restored";
}

TEST_F(BezierCurveDraw, DebugDrawingShowsTheChordsAndTheSamples)
{
    // Black lines, the faint chord included, can only be told apart on a light background.
    gRender.SetClearColor(1, 1, 1, 1);
    gRender.Clear(GL_COLOR_BUFFER_BIT);
    ptr<ZBezierCurve> curve(new ZBezierCurve());
    // Both handles point up by 80: the middle of the arc lies 60 above the chord.
    curve->AddPoint(ZBezierCurvePoint(vec2(0, 0), vec2(0, 80), vec2(0, -80), false));
    curve->AddPoint(ZBezierCurvePoint(vec2(176, 0), vec2(0, -80), vec2(0, 80), false));
    curve->SetPosition(vec3(40, 100, 0));
    // DrawDebug is called directly instead of through Visit, so the matrix must first take in the
    // new position.
    curve->UpdateMatrixIfNeeded();
    curve->DrawDebug();
    gRender.Flush();
    // Without blending the written colour shows as it is: the chord black at 0.3 alpha, the
    // approximation opaque black.
    const uint32_t chord = Pixel(128, 100) == 0xFFFFFFFFu ? Pixel(128, 99) : Pixel(128, 100);
    // The chord lies at y = 100, on the border between pixel rows 99 and 100, so the row that is
    // not white was taken. The upper three bytes are the colour, the lowest is alpha: 0.3 · 255 =
    // 76.5, hence 77 within 1.
    EXPECT_EQ(chord & 0xFFFFFF00u, 0u);
    EXPECT_NEAR(static_cast<int>(chord & 0xFFu), 77, 1);
    // The arc's middle is at 100 + 0.75 · 80 = 160, and the chord's middle at x = 40 + 176 / 2 =
    // 128.
    EXPECT_GE(CountPixels(128, 158, 128, 162, kBlack), 1) << "the top of the arc";
    EXPECT_EQ(Pixel(128, 130), 0xFFFFFFFFu) << "between the chord and the arc";
    EXPECT_EQ(gRender.GetMatrix(ZMatrixType::Model), mat4x4()) << "the model matrix is restored";
}
