// ZIndexedPolygon: lazy processing, the change signal, editing rules, convex parts, queries and the
// debug outlines.
#include "core/ObjectJson.h"
#include "core/ZTypeManager.h"
#include "math/PolygonGeometry.h"
#include "scene/ZIndexedPolygon.h"
#include "support/CaptureOutput.h"
#include "support/MathPrinters.h"
#include "support/RenderTestFixture.h"

#include <gtest/gtest.h>

namespace
{
// The points go in one at a time through AddVertex, which drops a point too close to an existing
// one, so fixtures must space theirs well apart. Nothing is queried here, so the polygon comes
// back still unprocessed.
ptr<ZIndexedPolygon> MakePolygon(const std::vector<vec2>& points)
{
    ptr<ZIndexedPolygon> polygon(new ZIndexedPolygon());
    for (const vec2& p : points)
        polygon->AddVertex(p);
    return polygon;
}

// The counter's address serves as the subscription key and the handler writes through it, so the
// int must stay alive for as long as the polygon can signal.
int CountSignals(ZIndexedPolygon& polygon, int* counter)
{
    polygon.mChangedSignal.Subscribe(counter, [counter](Any, const ZSignal::Arguments&) { ++*counter; });
    return *counter;
}

class IndexedPolygonJson : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ZTypeManager::Instance().ReflectAllTypes(); }
};
} // namespace

TEST(IndexedPolygon, SquareProcessesOnceAtTheFirstQuery)
{
    ptr<ZIndexedPolygon> square = MakePolygon({ { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } });
    int signals = 0;
    CountSignals(*square, &signals);
    EXPECT_TRUE(square->IsDirty());
    EXPECT_EQ(signals, 0);

    EXPECT_EQ(square->GetConvexesCount(), 1);
    // The signal comes out of the processing that the query above set off, not out of the
    // AddVertex calls.
    EXPECT_EQ(signals, 1);
    ASSERT_EQ(square->GetPointConvexes().size(), 1u);
    EXPECT_EQ(square->GetPointConvexes()[0].size(), 4u);
    EXPECT_EQ(square->GetConvex(0), (std::vector<int>{ 0, 1, 2, 3 }));
    // A part index out of range, above or below, gives an empty list; it does not wrap as
    // GetVertex does.
    EXPECT_TRUE(square->GetConvex(5).empty());
    EXPECT_TRUE(square->GetConvex(-1).empty());
    // The square's y runs from 0 to 1 and the rectangle's second number is 1: it is the top edge,
    // not the bottom one.
    EXPECT_EQ(square->GetBounds(), ZRectF(0, 1, 1, 1));

    // Other kinds of query on an already processed polygon must not process it again, so the count
    // stays at 1.
    square->GetProcessedVertices();
    square->IsPointInside(vec2(0.5f, 0.5f));
    EXPECT_EQ(signals, 1);
    // Moving (1, 1) out to (2, 2) leaves the outline convex, so one part is still expected below.
    square->SetVertex(2, vec2(2, 2));
    EXPECT_EQ(signals, 1); // a change waits for the next query
    EXPECT_EQ(square->GetConvexesCount(), 1);
    EXPECT_EQ(signals, 2);
}

TEST(IndexedPolygon, EditingRules)
{
    ptr<ZIndexedPolygon> polygon = MakePolygon({ { 0, 0 } });
    polygon->GetConvexesCount();
    // Too close to an existing point: nothing changes, not even the dirty flag's reason.
    polygon->AddVertex(vec2(0.005f, 0));
    EXPECT_EQ(polygon->GetVerticesCount(), 1);
    polygon->AddVertex(vec2(2, 0));
    polygon->AddVertex(vec2(2, 2));
    polygon->AddVertex(vec2(0, 2));
    // GetVertex wraps its index in both directions: with four points, -1 is entry 3, while 4 and
    // -4 both come back to entry 0.
    EXPECT_EQ(polygon->GetVertex(-1), vec2(0, 2));
    EXPECT_EQ(polygon->GetVertex(4), vec2(0, 0));
    EXPECT_EQ(polygon->GetVertex(-4), vec2(0, 0));

    // InsertVertex does not wrap: with four points, 5 and -1 are refused and the outline stays as
    // it was.
    EXPECT_FALSE(polygon->InsertVertex(5, vec2(1, -1)));
    EXPECT_FALSE(polygon->InsertVertex(-1, vec2(1, -1)));
    EXPECT_TRUE(polygon->InsertVertex(1, vec2(1, -1)));
    EXPECT_EQ(polygon->GetProcessedVertices(),
              (std::vector<vec2>{ { 0, 0 }, { 1, -1 }, { 2, 0 }, { 2, 2 }, { 0, 2 } }));

    polygon->RemoveIndex(-1); // the last entry; its point goes at the next processing
    EXPECT_EQ(polygon->GetVerticesCount(), 5);
    // This query runs the processing that drops (0, 2), the point the outline no longer names.
    polygon->GetConvexesCount();
    EXPECT_EQ(polygon->GetVertices(), (std::vector<vec2>{ { 0, 0 }, { 1, -1 }, { 2, 0 }, { 2, 2 } }));

    // With false as the second argument the 0 does not limit the search. In the next call the
    // limit of 1 applies: the nearest point to (5, 5) is (2, 2), about 4.24 away, so the answer is
    // -1.
    EXPECT_EQ(polygon->GetClosestVertexIndex(vec2(2.1f, 2.1f), false, 0), 3);
    EXPECT_EQ(polygon->GetClosestVertexIndex(vec2(5, 5), true, 1), -1);

    polygon->Clear();
    EXPECT_EQ(polygon->GetConvexesCount(), 0);
    EXPECT_TRUE(polygon->GetPointConvexes().empty());
    EXPECT_EQ(polygon->GetVertex(3), vec2(0, 0)); // no points: no division by zero
    // Setting a vertex of an empty polygon is ignored and does not add one.
    polygon->SetVertex(0, vec2(1, 1));
    EXPECT_EQ(polygon->GetVerticesCount(), 0);
}

TEST(IndexedPolygon, LShapeDividesIntoConvexParts)
{
    ptr<ZIndexedPolygon> l = MakePolygon({ { 0, 0 }, { 2, 0 }, { 2, 1 }, { 1, 1 }, { 1, 2 }, { 0, 2 } });
    // The corner at (1, 1) turns inwards, so one convex part cannot cover the shape. The check
    // leaves the exact number of parts open.
    ASSERT_GE(l->GetConvexesCount(), 2);
    // Part indices refer to the processed points, which may include added cut points, so the limit
    // is that list's size and not the six points given.
    const size_t processed = l->GetProcessedVertices().size();
    for (int i = 0; i < l->GetConvexesCount(); ++i)
        for (int index : l->GetConvex(i))
            EXPECT_LT(static_cast<size_t>(index), processed);
    // The first point is in the upright arm. The second is within the bounding box but in the
    // missing corner, so a mere bounds test would fail here.
    EXPECT_TRUE(l->IsPointInside(vec2(0.5f, 1.5f)));
    EXPECT_FALSE(l->IsPointInside(vec2(1.5f, 1.5f)));
}

TEST(IndexedPolygon, CutPointsJoinTheOutline)
{
    // The notch's cut point (2, 0) lies on the bottom edge: it joins the processed outline there.
    ptr<ZIndexedPolygon> notch = MakePolygon({ { 0, 0 }, { 4, 0 }, { 4, 4 }, { 2, 1 }, { 0, 4 } });
    EXPECT_EQ(notch->GetConvexesCount(), 2);
    ASSERT_EQ(notch->GetProcessedVertices().size(), 6u);
    // Cut points are appended after the five given points, which keep their indices. Only the
    // outline order below places entry 5 between 0 and 1.
    EXPECT_EQ(notch->GetProcessedVertices()[5], vec2(2, 0));
    EXPECT_EQ(notch->GetProcessedIndexes(), (std::vector<int>{ 0, 5, 1, 2, 3, 4 }));

    // A cut point inside the outline that lies on the line through an edge, beyond that edge's end,
    // stays off the outline: the processed outline keeps its shape.
    const std::vector<vec2> star{ { 2, -0.5f }, { 0.75f, -0.5f }, { 2, -4.25f }, { 0.5f, -3.25f }, { -0.25f, -1 },
                                  { -2.5f, -2 },  { -4, -2 },       { -4.25f, 0 }, { -3.5f, 2 },     { -1.5f, 1.75f },
                                  { -1.5f, 4 },   { 0.5f, 3 },      { 1, 1.5f },   { 3, 2.25f },     { 1, 0.25f } };
    ptr<ZIndexedPolygon> polygon = MakePolygon(star);
    EXPECT_GE(polygon->GetConvexesCount(), 2);
    EXPECT_GT(polygon->GetProcessedVertices().size(), star.size()) << "the fixture makes cut points";
    // A cut point spliced in beyond an edge's end would make the outline double back on itself.
    EXPECT_FALSE(polygon->HasCrossingEdges());
    // The expected answers come from the outline as given. (1.5, -0.4) lies just above the edge at
    // y = -0.5, and (-0.5, -0.4) just above the continuation of that edge past its end at x =
    // 0.75.
    for (const vec2& p : { vec2(0, 0), vec2(1.5f, -0.4f), vec2(-0.5f, -0.4f), vec2(2.5f, 1), vec2(0, -4) })
        EXPECT_EQ(polygon->IsPointInside(p), IsPointInPolygon(star, p)) << p;
}

TEST(IndexedPolygon, ClockwiseSquareAndTheDecomposeSwitch)
{
    ptr<ZIndexedPolygon> square = MakePolygon({ { 0, 0 }, { 0, 1 }, { 1, 1 }, { 1, 0 } });
    // The points were given clockwise. Decomposition works on the reversed order, 3, 2, 1, 0,
    // which runs counter-clockwise; the points themselves keep their indices.
    EXPECT_EQ(square->GetProcessedIndexes(), (std::vector<int>{ 3, 2, 1, 0 }));

    square->SetDecomposeEnabled(false);
    EXPECT_EQ(square->GetConvexesCount(), 1); // the parts stay until the next change
    // Writing the value the vertex already has still counts as a change, so the next query
    // processes again, this time without decomposition and with the order as given.
    square->SetVertex(0, vec2(0, 0));
    EXPECT_EQ(square->GetProcessedIndexes(), (std::vector<int>{ 0, 1, 2, 3 }));
    EXPECT_EQ(square->GetConvexesCount(), 0);
    square->SetDecomposeEnabled(true);
    // Unlike switching off, switching on marks the polygon dirty at once, so no edit is needed to
    // get the parts back.
    EXPECT_TRUE(square->IsDirty());
    EXPECT_EQ(square->GetConvexesCount(), 1);
}

TEST(IndexedPolygon, BowTieAndSmallOutlinesHaveNoParts)
{
    // The edges (0, 0) to (2, 2) and (2, 0) to (0, 2) cross at (1, 1).
    ptr<ZIndexedPolygon> bowTie = MakePolygon({ { 0, 0 }, { 2, 2 }, { 2, 0 }, { 0, 2 } });
    EXPECT_EQ(bowTie->GetConvexesCount(), 0);
    EXPECT_TRUE(bowTie->HasCrossingEdges());

    ptr<ZIndexedPolygon> two = MakePolygon({ { 0, 0 }, { 2, 2 } });
    int signals = 0;
    CountSignals(*two, &signals);
    EXPECT_EQ(two->GetConvexesCount(), 0);
    EXPECT_FALSE(two->IsPointInside(vec2(1, 1)));
    // Two points are too few to process: the queries answer with nothing, the polygon stays dirty
    // and no signal goes out.
    EXPECT_TRUE(two->IsDirty());
    EXPECT_EQ(signals, 0);
}

TEST(IndexedPolygon, InsideTestAndClosestPoint)
{
    ptr<ZIndexedPolygon> square = MakePolygon({ { -1, -1 }, { 1, -1 }, { 1, 1 }, { -1, 1 } });
    EXPECT_TRUE(square->IsPointInside(vec2(0, 0)));
    EXPECT_FALSE(square->IsPointInside(vec2(0, 2)));
    // A quad whose top edge lies at y = 0 encloses the points below it.
    ptr<ZIndexedPolygon> below = MakePolygon({ { 0, -2 }, { 2, -2 }, { 2, 0 }, { 0, 0 } });
    EXPECT_TRUE(below->IsPointInside(vec2(1, -1)));

    vec2 closest;
    int a = -1;
    int b = -1;
    ASSERT_TRUE(square->GetClosestPoint(vec2(0, -3), closest, a, b, false));
    // The nearest point is the foot on the bottom edge, not a corner; a and b receive the indices
    // of that edge's two ends.
    EXPECT_EQ(closest, vec2(0, -1));
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    ptr<ZIndexedPolygon> one = MakePolygon({ { 0, 0 } });
    EXPECT_FALSE(one->GetClosestPoint(vec2(0, -3), closest, a, b, false));
}

TEST_F(IndexedPolygonJson, RoundTripAndHostileIndices)
{
    ptr<ZIndexedPolygon> square = MakePolygon({ { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } });
    square->SetSafeRadius(0.5f);
    square->GetConvexesCount();
    const std::string json = SerializeToJson(Any(square.get()));
    EXPECT_NE(json.find("\"mPointConvexes\""), std::string::npos);

    const Any read = DeserializeFromJson(json);
    ZIndexedPolygon* back = AnyCast<ZIndexedPolygon*>(read);
    ASSERT_TRUE(back);
    // An object read from JSON starts dirty even though its parts were in the text, so the next
    // query works them out again.
    EXPECT_TRUE(back->IsDirty());
    EXPECT_FLOAT_EQ(back->GetSafeRadius(), 0.5f);
    EXPECT_EQ(back->GetVertices(), square->GetVertices());
    EXPECT_EQ(back->GetConvexesCount(), 1);

    // Outline entries naming points that do not exist are dropped with one logged line.
    const Any hostile = DeserializeFromJson(R"({"Type": "ZIndexedPolygon", "mVertices": {"Type": "vector<vec2>",
        "Elements": [{"Type": "vec2", "x": 0.0, "y": 0.0}, {"Type": "vec2", "x": 1.0, "y": 0.0},
        {"Type": "vec2", "x": 1.0, "y": 1.0}]},
        "mIndexes": {"Type": "vector<int>", "Elements": [0, 7, 1, -3, 2]}})");
    ZIndexedPolygon* bad = AnyCast<ZIndexedPolygon*>(hostile);
    ASSERT_TRUE(bad);
    ztest::CaptureStdout capture;
    // Of the entries 0, 7, 1, -3, 2 the ones naming 7 and -3 go, the negative one without
    // wrapping. That leaves the triangle 0, 1, 2, which is one part.
    EXPECT_EQ(bad->GetConvexesCount(), 1);
    vec2 closest;
    int a = 0;
    int b = 0;
    // A second query inside the same capture shows that the message is not logged again.
    EXPECT_TRUE(bad->GetClosestPoint(vec2(0.5f, -1), closest, a, b, false));
    const std::string output = capture.Finish();
    EXPECT_EQ(output, "[ERR] ZIndexedPolygon: dropped 2 outline indices outside its 3 points\n");
}

class IndexedPolygonDraw : public RenderTest
{
protected:
    // A one-pixel line lands on either side of a pixel edge: look one pixel around.
    static bool AnyNear(int x, int y, uint32_t color) { return CountPixels(x - 1, y - 1, x + 1, y + 1, color) > 0; }
};

TEST_F(IndexedPolygonDraw, DebugOutlineInGreenAndPartsInBlue)
{
    // An L whose two convex parts meet along the diagonal from (40, 40) to (120, 120).
    ptr<ZIndexedPolygon> l = MakePolygon({ { 40, 40 }, { 200, 40 }, { 200, 120 }, { 120, 120 }, { 120, 200 }, { 40, 200 } });
    l->SetDecomposeEnabled(false);
    l->DrawDebug();
    gRender.Flush();
    EXPECT_TRUE(AnyNear(40, 160, kGreen)) << "the closing edge, from the last point to the first";
    EXPECT_TRUE(AnyNear(160, 120, kGreen));
    EXPECT_FALSE(AnyNear(80, 80, kBlue)) << "no parts while decomposition is off";

    gRender.Clear(GL_COLOR_BUFFER_BIT);
    l->SetDecomposeEnabled(true);
    // Nothing has queried the polygon since the switch, so DrawDebug itself has to bring the parts
    // up to date before drawing them.
    l->DrawDebug();
    gRender.Flush();
    ASSERT_EQ(l->GetConvexesCount(), 2);
    EXPECT_TRUE(AnyNear(80, 80, kBlue)) << "the edge the two parts share";
    EXPECT_EQ(Pixel(170, 80), kBlack) << "outlines only";
}
