// Delaunay polygon nodes: the triangulated rectangle (empty, corners only, random points, a point
// set on one line, the 16-bit cap), when it is built anew, the light lookup and the fading colours.
#include "scene/DrawableTestFixture.h"

#include "core/ZClock.h"
#include "math/ZRandom.h"
#include "scene/ZDelaunayNode.h"
#include "support/DemoLevel.h"
#include "support/MathPrinters.h"

#include <cmath>
#include <vector>

namespace
{
class DelaunayNodeTest : public DrawableTest
{
protected:
    void SetUp() override
    {
        DrawableTest::SetUp();
        if (IsSkipped())
            return;
        ZClock::GetGlobal().Reset();
        mGenerator = GetRandomGenerator();
        mRoot = new ZNode2D();
        mNode = new ZDelaunayNode();
        mNode->SetSize(vec2(200, 100));
        mRoot->AttachChild(mNode.get());
    }
    void TearDown() override
    {
        ZClock::GetGlobal().Reset();
        // Builds draw from the shared generator; later tests see it as it was.
        GetRandomGenerator() = mGenerator;
        DrawableTest::TearDown();
    }

    // The summed area of the mesh's triangles, each taken with its sign made positive.
    float MeshArea() const
    {
        const std::vector<ZVertex>& v = mNode->GetMesh().GetVertices();
        float area = 0.0f;
        for (size_t i = 0; i + 2 < v.size(); i += 3)
        {
            const vec3 a = v[i].mPosition, b = v[i + 1].mPosition, c = v[i + 2].mPosition;
            area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2.0f;
        }
        return area;
    }

    std::mt19937 mGenerator;
    ptr<ZNode2D> mRoot;
    ptr<ZDelaunayNode> mNode;
};
} // namespace

TEST_F(DelaunayNodeTest, TriangulatesTheRectangle)
{
    EXPECT_EQ(mNode->GetName(), "ZDelaunayNode");
    mNode->Draw();
    EXPECT_EQ(mNode->GetMesh().GetVertexCount(), 0u) << "no points: nothing";

    mNode->SetPointsCount(-3);
    mNode->Draw();
    EXPECT_EQ(mNode->GetMesh().GetVertexCount(), 6u) << "the corners make two triangles";
    EXPECT_FLOAT_EQ(MeshArea(), 200.0f * 100.0f);

    mNode->SetPointsCount(10);
    mNode->Draw();
    const std::vector<ZVertex>& v = mNode->GetMesh().GetVertices();
    EXPECT_EQ(v.size(), 3u * (2 * 10 + 2));
    EXPECT_NEAR(MeshArea(), 200.0f * 100.0f, 0.05f);
    for (const ZVertex& vertex : v)
    {
        const vec3& p = vertex.mPosition;
        const bool corner = (p.x == 0 || p.x == 200) && (p.y == 0 || p.y == 100);
        EXPECT_TRUE(corner || (p.x >= 0.1f && p.x <= 199.9f && p.y >= 0.1f && p.y <= 99.9f)) << p;
        EXPECT_EQ(vertex.mColor, vec4(1, 1, 1, 1)) << "a new mesh starts from the node's colour";
    }
}

TEST_F(DelaunayNodeTest, PointsOnOneLineDrawNothing)
{
    for (const vec2& size : { vec2(0, 100), vec2(200, 0), vec2(0, 0) })
    {
        mNode->SetSize(size);
        mNode->SetPointsCount(-1);
        ASSERT_NO_THROW(mNode->Visit()) << size;
        EXPECT_EQ(mNode->GetMesh().GetVertexCount(), 0u);
    }
    gRender.Flush();
    EXPECT_EQ(Pixel(10, 10), kBlack);
}

TEST_F(DelaunayNodeTest, PointCountIsCappedForSixteenBitVertices)
{
    mNode->SetSize(vec2(1000, 1000));
    mNode->SetPointsCount(20000);
    mNode->Draw();
    EXPECT_EQ(mNode->GetMesh().GetVertexCount(), 3u * (2 * ZDelaunayNode::kMaxPoints + 2));
    EXPECT_LE(mNode->GetMesh().GetVertexCount(), 65535u);
    EXPECT_EQ(mNode->GetPointsCount(), 20000) << "the stored count is kept";
}

TEST_F(DelaunayNodeTest, RebuildsOnlyWhenSizeOrCountChange)
{
    mNode->SetPointsCount(10);
    mNode->Draw();
    const vec3 first = mNode->GetMesh().GetVertices()[0].mPosition;
    auto same = [&]() { return mNode->GetMesh().GetVertices()[0].mPosition == first; };
    mNode->Draw();
    EXPECT_TRUE(same());
    // Less than one part in a million, through the stored size: no rebuild.
    mNode->mSize = vec2(200.0001f, 100);
    mNode->Draw();
    EXPECT_TRUE(same());
    mNode->mLightRadius = 5;
    mNode->mFadeCoeff = 0;
    mNode->Draw();
    EXPECT_TRUE(same()) << "fields act without a rebuild";
    mNode->SetPointsCount(10);
    mNode->Draw();
    EXPECT_FALSE(same()) << "the same count draws a new point set";
}

TEST_F(DelaunayNodeTest, FacetsFadeTowardsTheLight)
{
    ptr<ZNode2D> light(new ZNode2D());
    light->SetUniqueName("light");
    light->SetColor(ZColor(1, 0, 0, 0.5f));
    light->SetPosition(vec3(1000, 1000, 0));
    mRoot->AttachChild(light.get());
    mNode->SetPointsCount(-1);
    mNode->SetColor(ZColor(0, 0, 1, 1));
    mNode->Draw();
    EXPECT_EQ(mNode->GetLight(), light.get());

    // Far from every centroid: each step moves the colour by t = dt * fade towards (0, 0, 0, L.a).
    // Frames of 1/30 second count as 1/60.
    ZClock::GetGlobal().Advance(1.0f / 30.0f);
    mNode->mFadeCoeff = 6;
    mNode->Draw();
    const float t = 6.0f / 60.0f;
    vec4 c = mNode->GetMesh().GetVertices()[0].mColor;
    EXPECT_NEAR(c.z, 1.0f - t, 1e-5f);
    EXPECT_NEAR(c.w, 1.0f - t + 0.5f * t, 1e-5f);
    EXPECT_EQ(mNode->GetMesh().GetVertices()[2].mColor, c) << "one flat colour per facet";

    // Right on a facet's centroid: full intensity of the light's colour.
    const std::vector<ZVertex>& v = mNode->GetMesh().GetVertices();
    const vec3 centroid = (v[0].mPosition + v[1].mPosition + v[2].mPosition) * (1.0f / 3.0f);
    light->SetPosition(mNode->LocalToWorld(centroid));
    mNode->mFadeCoeff = 60;
    mNode->Draw();
    c = mNode->GetMesh().GetVertices()[0].mColor;
    EXPECT_NEAR(c.x, 1.0f, 1e-5f);
    EXPECT_NEAR(c.z, 0.0f, 1e-5f);
    EXPECT_NEAR(c.w, 0.5f, 1e-5f);

    // A fade rate of 0 freezes the colours; a build still starts them from the node's colour.
    mNode->mFadeCoeff = 0;
    light->SetPosition(vec3(1000, 1000, 0));
    mNode->Draw();
    EXPECT_EQ(mNode->GetMesh().GetVertices()[0].mColor, c);
    mNode->SetPointsCount(-1);
    mNode->Draw();
    EXPECT_EQ(mNode->GetMesh().GetVertices()[0].mColor, vec4(0, 0, 1, 1));

    // Another name while the light is attached changes nothing; a detached light is looked up again.
    ptr<ZNode2D> other(new ZNode2D());
    other->SetUniqueName("other");
    mRoot->AttachChild(other.get());
    mNode->mLightName = "@other";
    mNode->Draw();
    EXPECT_EQ(mNode->GetLight(), light.get());
    mRoot->DetachChild(light.get());
    mNode->Draw();
    EXPECT_EQ(mNode->GetLight(), other.get());

    // No light at all: the node's own colour.
    mNode->mLightName = "@nobody";
    mRoot->DetachChild(other.get());
    mNode->Draw();
    EXPECT_EQ(mNode->GetLight(), nullptr);
    EXPECT_EQ(mNode->GetMesh().GetVertices()[0].mColor, vec4(0, 0, 1, 1));
}

TEST_F(DelaunayNodeTest, DrawsFlatColouredFacetsInNodeSpace)
{
    mNode->SetPointsCount(8);
    mNode->SetColor(ZColor(0, 1, 0, 1));
    mNode->SetPosition(vec3(20, 20, 0));
    mNode->SetSize(vec2(100, 100));
    mRoot->Update(0);
    mRoot->Visit();
    gRender.Flush();
    // The points run from (0, 0) to (w, h) of the node's own space, y up.
    const vec3 inside = mNode->LocalToWorld(vec3(50, 50, 0));
    EXPECT_EQ(Pixel(static_cast<int>(inside.x), static_cast<int>(inside.y)), kGreen);
    const vec3 outside = mNode->LocalToWorld(vec3(150, 50, 0));
    EXPECT_EQ(Pixel(static_cast<int>(outside.x), static_cast<int>(outside.y)), kBlack);

    Any read = DeserializeFromJson(SerializeToJson(Any(mNode.get())));
    auto* back = AnyCast<ZDelaunayNode*>(read);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetPointsCount(), 8);
    EXPECT_EQ(back->mLightName, "@light");
    EXPECT_FLOAT_EQ(back->mLightRadius, 30.0f);
    EXPECT_FLOAT_EQ(back->mFadeCoeff, 1.5f);
}

TEST_F(DelaunayNodeTest, DemoFacetsAreLitByTheStar)
{
    Any loaded = ztest::LoadDemoLevel();
    auto* root = AnyCast<ZNode2D*>(loaded);
    ASSERT_NE(root, nullptr);
    auto* facets = dynamic_cast<ZDelaunayNode*>(root->FindNode("root/facets"));
    ASSERT_NE(facets, nullptr);
    // Drawn alone: the level's other nodes (its emitter among them) never run.
    facets->Draw();
    EXPECT_EQ(facets->GetMesh().GetVertexCount(), 3u * (2 * 90 + 2));
    ASSERT_NE(facets->GetLight(), nullptr);
    EXPECT_EQ(facets->GetLight()->GetParent(), root->FindNode("root/star"));
}
