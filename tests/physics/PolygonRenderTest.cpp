// ZComponentPolygonRender: the fill mesh from a collider polygon's convex parts, its rebuilds through
// the polygon's signal, recolouring, and its pixels.
#include "core/ObjectJson.h"
#include "core/ZFileUtils.h"
#include "core/ZTypeManager.h"
#include "physics/ZCollider2D.h"
#include "physics/components/ZComponentPolygonRender.h"
#include "support/RenderTestFixture.h"
#include "support/MathPrinters.h"

#include <gtest/gtest.h>

namespace
{
ptr<ZIndexedPolygonColliderBase> Collider(const std::vector<vec2>& points)
{
    ptr<ZIndexedPolygonColliderBase> collider(new ZIndexedPolygonColliderBase());
    for (const vec2& p : points)
        collider->GetIndexedPolygon()->AddVertex(p);
    return collider;
}
} // namespace

TEST(PolygonRender, SquareGivesOneFan)
{
    ptr<ZIndexedPolygonColliderBase> square = Collider({ { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } });
    ptr<ZComponentPolygonRender> fill(new ZComponentPolygonRender());
    EXPECT_EQ(fill->GetName(), "PolygonRender");
    square->AddComponent(fill.get());
    EXPECT_EQ(fill->GetMesh().GetVertexCount(), 4u);
    EXPECT_EQ(fill->GetMesh().GetIndices(), (std::vector<uint16_t>{ 0, 1, 2, 0, 2, 3 }));
}

TEST(PolygonRender, LShapeGivesAFanPerPartAndFollowsThePolygon)
{
    ptr<ZIndexedPolygonColliderBase> l = Collider({ { 0, 0 }, { 2, 0 }, { 2, 1 }, { 1, 1 }, { 1, 2 }, { 0, 2 } });
    ptr<ZComponentPolygonRender> fill(new ZComponentPolygonRender());
    l->AddComponent(fill.get());
    // Two quads, one after the other, sharing no vertex.
    EXPECT_EQ(fill->GetMesh().GetVertexCount(), 8u);
    EXPECT_EQ(fill->GetMesh().GetIndices(), (std::vector<uint16_t>{ 0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7 }));

    // A moved point shows at the polygon's next processing, not before.
    // Filling the notch makes one convex part of six points.
    l->GetIndexedPolygon()->SetVertex(3, vec2(2, 2));
    EXPECT_EQ(fill->GetMesh().GetVertexCount(), 8u);
    l->GetIndexedPolygon()->GetConvexesCount();
    EXPECT_EQ(fill->GetMesh().GetVertexCount(), 6u);

    // Removed: later changes no longer rebuild it.
    const uint32_t count = fill->GetMesh().GetVertexCount();
    l->RemoveComponent(fill.get());
    l->GetIndexedPolygon()->Clear();
    l->GetIndexedPolygon()->GetConvexesCount();
    EXPECT_EQ(fill->GetMesh().GetVertexCount(), count);
}

TEST(PolygonRender, NoColliderOrNoPartsDrawNothing)
{
    ptr<ZNode2D> plain(new ZNode2D());
    ptr<ZComponentPolygonRender> fill(new ZComponentPolygonRender());
    plain->AddComponent(fill.get());
    EXPECT_EQ(fill->GetMesh().GetVertexCount(), 0u);
    fill->OnDraw(0);

    ptr<ZIndexedPolygonColliderBase> bowTie = Collider({ { 0, 0 }, { 2, 2 }, { 2, 0 }, { 0, 2 } });
    ptr<ZComponentPolygonRender> other(new ZComponentPolygonRender());
    bowTie->AddComponent(other.get());
    EXPECT_EQ(other->GetMesh().GetVertexCount(), 0u);
}

TEST(PolygonRender, ColliderDestroyedFirst)
{
    ptr<ZComponentPolygonRender> fill(new ZComponentPolygonRender());
    {
        ptr<ZIndexedPolygonColliderBase> square = Collider({ { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } });
        square->AddComponent(fill.get());
    }
    fill->Rebuild();
    EXPECT_EQ(fill->GetMesh().GetVertexCount(), 4u);
}

TEST(PolygonRender, ColliderPolygonTravelsInObjectJson)
{
    ZTypeManager::Instance().ReflectAllTypes();
    ptr<ZIndexedPolygonColliderBase> l = Collider({ { 0, 0 }, { 2, 0 }, { 2, 1 }, { 1, 1 }, { 1, 2 }, { 0, 2 } });
    EXPECT_EQ(l->GetName(), "newCollider2D");
    l->AddComponent(new ZComponentPolygonRender());
    const Any read = DeserializeFromJson(SerializeToJson(Any(l.get())));
    auto* back = AnyCast<ZIndexedPolygonColliderBase*>(read);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetIndexedPolygon()->GetVertices(), l->GetIndexedPolygon()->GetVertices());
    // The component attaches once the whole node is read, so it fills the polygon read with it.
    auto* fill = dynamic_cast<ZComponentPolygonRender*>(back->GetComponent("PolygonRender"));
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->GetMesh().GetVertexCount(), 8u);
}

TEST(PolygonRender, DemoHillIsFilled)
{
    ztest::HeadlessGL::MountContent();
    ZTypeManager::Instance().ReflectAllTypes();
    std::string text;
    ASSERT_TRUE(ReadFile("scenes/demo.zsc", text));
    const Any loaded = DeserializeFromJson(text);
    auto* root = AnyCast<ZNode2D*>(loaded);
    ASSERT_NE(root, nullptr);
    auto* hill = dynamic_cast<ZIndexedPolygonColliderBase*>(root->FindNode("root/hill"));
    ASSERT_NE(hill, nullptr);
    EXPECT_GE(hill->GetIndexedPolygon()->GetConvexesCount(), 3); // two dips between three bumps
    auto* fill = dynamic_cast<ZComponentPolygonRender*>(hill->GetComponent("PolygonRender"));
    ASSERT_NE(fill, nullptr);
    EXPECT_GT(fill->GetMesh().GetTriangleCount(), 6u);
}

class PolygonRenderDraw : public RenderTest
{
};

TEST_F(PolygonRenderDraw, FillsThePolygonInTheDisplayedColour)
{
    ptr<ZNode2D> root(new ZNode2D());
    // A triangle in the collider's local space, y up from its top-left corner.
    ptr<ZIndexedPolygonColliderBase> triangle = Collider({ { 0, 0 }, { 120, 0 }, { 0, 120 } });
    triangle->SetPosition(vec3(60, 60, 0));
    triangle->SetColor(ZColor(0, 1, 0, 1));
    root->AttachChild(triangle);
    ptr<ZComponentPolygonRender> fill(new ZComponentPolygonRender());
    triangle->AddComponent(fill.get());

    root->Visit();
    gRender.Flush();
    EXPECT_EQ(Pixel(80, 80), kGreen);
    EXPECT_EQ(Pixel(70, 160), kGreen);
    EXPECT_EQ(Pixel(150, 150), kBlack); // beyond the hypotenuse
    EXPECT_EQ(Pixel(50, 80), kBlack);

    // A colour change shows at the next draw without a rebuild.
    triangle->SetColor(ZColor(0, 0, 1, 1));
    root->Visit();
    gRender.Flush();
    EXPECT_EQ(Pixel(80, 80), kBlue);

    // Moved out of the view, the fill is not handed to the batch at all.
    EXPECT_GT(Stats().mBatchedVertices, 0u);
    Stats().ResetCounters();
    triangle->SetPosition(vec3(1000, 1000, 0));
    root->Visit();
    gRender.Flush();
    EXPECT_EQ(Stats().mBatchedVertices, 0u);
    EXPECT_EQ(Pixel(80, 80), kBlue) << "nothing drawn over the last frame";
}
