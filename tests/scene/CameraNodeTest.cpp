// Camera nodes: the lens properties and the projection they give, the eye and up vector that follow
// the node and its ancestors, the property table scenes and scripts see, and the editor frustum.
#include "support/RenderTestFixture.h"

#include "core/ObjectJson.h"
#include "core/ZMetaProperty.h"
#include "core/ZTypeManager.h"
#include "scene/ZCameraNode.h"


#include <cmath>
#include <string>
#include <vector>

namespace
{
class CameraNodeTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ZTypeManager::Instance().ReflectAllTypes(); }
};

void ExpectVec(const vec3& a, const vec3& b, float tol = 1e-5f)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}
} // namespace

TEST_F(CameraNodeTest, DefaultsAndPropertyTable)
{
    ptr<ZCameraNode> camera(new ZCameraNode());
    EXPECT_EQ(camera->GetName(), "ZCameraNode");
    EXPECT_TRUE(camera->IsAnchorPercent());
    EXPECT_EQ(camera->GetAnchor(), vec2(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(camera->GetNearPlane(), 0.1f);
    EXPECT_FLOAT_EQ(camera->GetFarPlane(), 1000.0f);
    EXPECT_FLOAT_EQ(camera->GetFOV(), 130.0f);
    EXPECT_EQ(camera->GetProjectionName(), "Perspective");
    EXPECT_TRUE(camera->GetSaveDirection());

    const ZMetaData* meta = camera->GetMetaData();
    const ZMetaData* base = ::GetMetaData<ZNode2D>();
    std::vector<std::string> own;
    for (size_t i = base->GetPropertyCount(); i < meta->GetPropertyCount(); ++i)
        own.push_back(meta->GetPropertyByIndex(i)->GetName());
    const std::vector<std::string> expected = { "Eye",      "SaveDirection", "FlightMode", "Up",
                                                "Target",   "NearPlane",     "FarPlane",   "Projection",
                                                "FOV",      "Width",         "Height" };
    EXPECT_EQ(own, expected);

    // The projection names are exact; any other text keeps the projection.
    for (const char* ignored : { "perspective", "ortho", "", "Orthographic" })
    {
        camera->SetProjectionName("Ortho");
        camera->SetProjectionName(ignored);
        EXPECT_EQ(camera->GetProjection(), ZCameraNode::kOrtho) << ignored;
    }
    camera->SetProjectionName("Perspective");
    EXPECT_EQ(camera->GetProjection(), ZCameraNode::kPerspective);
}

TEST_F(CameraNodeTest, FieldOfViewIsHorizontal)
{
    ZCameraNode camera;
    camera.SetWidth(1920);
    camera.SetHeight(1080);
    camera.SetFOV(90);
    camera.SetNearPlane(1);
    camera.SetFarPlane(101);
    camera.UpdateProjection();
    const mat4x4& p = camera.GetProjectionMatrix();
    EXPECT_NEAR(p[0], 1.0f, 1e-5f);
    EXPECT_NEAR(p[5], 1920.0f / 1080.0f, 1e-4f);
    EXPECT_FLOAT_EQ(p[10], 102.0f / -100.0f);
    EXPECT_FLOAT_EQ(p[11], -1.0f);
    EXPECT_FLOAT_EQ(p[14], 2.0f * 101.0f / -100.0f);
    EXPECT_EQ(p[15], 0.0f);

    camera.SetProjectionName("Ortho");
    camera.SetWidth(200);
    camera.SetHeight(100);
    camera.UpdateProjection();
    EXPECT_FLOAT_EQ(p[0], 2.0f / 200.0f);
    EXPECT_FLOAT_EQ(p[5], 2.0f / 100.0f);
    EXPECT_FLOAT_EQ(p[10], -2.0f / 100.0f);
    EXPECT_FLOAT_EQ(p[14], -102.0f / 100.0f);
    EXPECT_EQ(p[12], 0.0f) << "centred on the eye";
    EXPECT_FLOAT_EQ(p[15], 1.0f);
}

TEST_F(CameraNodeTest, DegenerateLensKeepsTheLastProjection)
{
    struct Case
    {
        const char* projection;
        float width, height, zNear, zFar;
    };
    for (const Case& c : { Case{ "Perspective", 0, 100, 1, 10 }, Case{ "Perspective", 100, 0, 1, 10 },
                           Case{ "Perspective", 100, 100, 5, 5 }, Case{ "Ortho", 0, 100, 1, 10 },
                           Case{ "Ortho", 100, -3, 1, 10 }, Case{ "Ortho", 100, 100, 7, 7 } })
    {
        ZCameraNode camera;
        camera.SetProjectionName(c.projection);
        camera.UpdateProjection();
        const mat4x4 before = camera.GetProjectionMatrix();
        camera.SetWidth(c.width);
        camera.SetHeight(c.height);
        camera.SetNearPlane(c.zNear);
        camera.SetFarPlane(c.zFar);
        camera.UpdateProjection();
        const mat4x4& after = camera.GetProjectionMatrix();
        for (int i = 0; i < 16; ++i)
        {
            EXPECT_TRUE(std::isfinite(after[i])) << c.projection << " " << i;
            EXPECT_EQ(after[i], before[i]) << c.projection << " " << c.width << "x" << c.height << " " << i;
        }
    }
}

TEST_F(CameraNodeTest, EyeAndTargetFollowTheNode)
{
    ptr<ZCameraNode> camera(new ZCameraNode());
    camera->SetPosition(vec3(10, 20, 50));
    ExpectVec(camera->GetEye(), vec3(10, 20, 50));
    ExpectVec(camera->GetTarget(), vec3(10, 20, 0));
    ExpectVec(camera->GetPosition(), vec3(10, 20, 50));

    // Without a parent the update moves the eye but leaves the target alone.
    camera->SetTarget(vec3(1, 2, 3));
    camera->mPosition = vec3(30, 40, 60);
    camera->Update(0.1f);
    ExpectVec(camera->GetEye(), vec3(30, 40, 60));
    ExpectVec(camera->GetTarget(), vec3(1, 2, 3));
    // The node's own position, never the eye.
    ExpectVec(camera->GetPosition(), vec3(30, 40, 60));

    // Under a parent the eye is the parent's world point, and the target follows below it.
    ptr<ZNode2D> parent(new ZNode2D());
    parent->SetPosition(vec3(100, 0, 0));
    parent->AttachChild(camera.get());
    camera->Update(0.1f);
    ExpectVec(camera->GetEye(), vec3(130, 40, 60));
    ExpectVec(camera->GetTarget(), vec3(130, 40, 0));
    camera->SetSaveDirection(false);
    camera->SetPosition(vec3(0, 0, 10));
    ExpectVec(camera->GetEye(), vec3(100, 0, 10));
    ExpectVec(camera->GetTarget(), vec3(130, 40, 0));

    // UpdateProjection looks from the eye at the target; flight mode leaves the orientation alone.
    camera->SetTarget(vec3(100, 0, 0));
    camera->UpdateProjection();
    ExpectVec(camera->GetForward(), vec3(0, 0, -1));
    camera->SetFlightMode(true);
    camera->SetTarget(vec3(200, 0, 10));
    camera->SetWidth(50);
    camera->UpdateProjection();
    ExpectVec(camera->GetForward(), vec3(0, 0, -1));
    EXPECT_NE(camera->GetProjectionMatrix()[5], 0.0f);
}

TEST_F(CameraNodeTest, UpVectorFollowsTheRotationChain)
{
    ptr<ZNode2D> grand(new ZNode2D());
    ptr<ZNode2D> parent(new ZNode2D());
    ptr<ZCameraNode> camera(new ZCameraNode());
    grand->AttachChild(parent.get());
    parent->AttachChild(camera.get());
    camera->Update(0);
    EXPECT_EQ(camera->GetUpVector(), vec3(0, 1, 0));

    struct Case
    {
        float grand, parent, own;
        vec3 up;
    };
    for (const Case& c : { Case{ 0, 90, 0, vec3(1, 0, 0) }, Case{ 0, 0, -90, vec3(-1, 0, 0) },
                           Case{ 45, 45, 90, vec3(0, -1, 0) }, Case{ 30, 0, 0, vec3(0.5f, 0.866f, 0) } })
    {
        grand->SetRotation(c.grand);
        parent->SetRotation(c.parent);
        camera->SetRotation(c.own);
        camera->Update(0);
        const vec3 up = camera->GetUpVector();
        // Components are rounded to thousandths before normalising: exact zeros, no -4e-8.
        EXPECT_NEAR(up.x, c.up.x, 1e-3f) << c.parent;
        EXPECT_NEAR(up.y, c.up.y, 1e-3f) << c.parent;
        EXPECT_EQ(up.z, 0.0f);
        EXPECT_NEAR(up.Length(), 1.0f, 1e-6f);
        if (c.up.y == 0.0f)
        {
            EXPECT_EQ(up.y, 0.0f);
        }
    }
}

TEST_F(CameraNodeTest, ObjectJsonRoundTrip)
{
    ptr<ZCameraNode> camera(new ZCameraNode());
    camera->SetPosition(vec3(5, 6, 70));
    camera->SetFOV(60);
    camera->SetProjectionName("Ortho");
    camera->SetFlightMode(true);
    camera->SetUpVector(vec3(1, 0, 0));
    const std::string text = SerializeToJson(Any(camera.get()));
    Any read = DeserializeFromJson(text);
    auto* back = AnyCast<ZCameraNode*>(read);
    ASSERT_NE(back, nullptr);
    EXPECT_FLOAT_EQ(back->GetFOV(), 60.0f);
    EXPECT_EQ(back->GetProjection(), ZCameraNode::kOrtho);
    EXPECT_TRUE(back->GetFlightMode());
    EXPECT_EQ(back->GetUpVector(), vec3(1, 0, 0));
    ExpectVec(back->GetEye(), vec3(5, 6, 70));
    ExpectVec(back->GetTarget(), vec3(5, 6, 0));
    EXPECT_EQ(SerializeToJson(read), text);
}

TEST_F(CameraNodeTest, FrustumMeetsTheScenePlaneOnlyWhenItLooksAtIt)
{
    ZCameraNode camera;
    camera.SetFOV(90);
    camera.SetWidth(200);
    camera.SetHeight(100);
    camera.SetNearPlane(1);
    camera.SetFarPlane(100);
    // The volume starts at the node's corner; without a size that is the anchor point, the eye.
    camera.SetSize(vec2(0, 0));
    camera.SetPosition(vec3(10, 0, 50));
    ZCameraNode::Frustum f = camera.ComputeFrustum();
    ExpectVec(f.mApex, vec3(10, 0, 50));
    // tan(45) = 1 across; tan(v) = 1 / aspect = 0.5 up and down.
    ExpectVec(f.mFar[0], vec3(-90, -50, -50), 1e-3f);
    ExpectVec(f.mFar[2], vec3(110, 50, -50), 1e-3f);
    ExpectVec(f.mNear[1], vec3(9, 0.5f, 49), 1e-4f);
    ASSERT_TRUE(f.mMeetsPlane);
    // The side edges run along the view rays: at z = 0 they are 50 units out across, 25 up.
    ExpectVec(f.mOnPlane[0], vec3(-40, -25, 0), 1e-3f);
    ExpectVec(f.mOnPlane[3], vec3(60, -25, 0), 1e-3f);

    // Below the plane, looking further down: the lines exist, the plane area does not.
    camera.SetPosition(vec3(0, 0, -50));
    EXPECT_FALSE(camera.ComputeFrustum().mMeetsPlane);
    // A far plane short of the scene plane: no area either.
    camera.SetPosition(vec3(0, 0, 500));
    EXPECT_FALSE(camera.ComputeFrustum().mMeetsPlane);

    camera.SetProjectionName("Ortho");
    camera.SetPosition(vec3(0, 0, 50));
    f = camera.ComputeFrustum();
    ASSERT_TRUE(f.mMeetsPlane);
    ExpectVec(f.mOnPlane[2], vec3(100, 50, 0), 1e-4f);
    ExpectVec(f.mNear[0], vec3(-100, -50, 49), 1e-4f);
}

class CameraNodeDraw : public RenderTest
{
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        if (IsSkipped())
            return;
        // Seen from above: x and y in pixels, z from -200 to 200 inside the clip volume.
        gRender.SetMatrix(ZMatrixType::Projection, mat4x4::MakeOrtho(0, 256, 0, 256, -200, 200));
    }

    static bool Near(int x, int y, uint32_t color) { return Pixel(x, y) == color || Pixel(x, y - 1) == color; }
};

TEST_F(CameraNodeDraw, SelectedCameraShowsItsVolumeAndTheSceneItSees)
{
    // 90 degrees across a square lens: the far plane 100 away spans +-100, the scene plane 50 away
    // spans +-50 around the eye.
    ptr<ZCameraNode> camera(new ZCameraNode());
    camera->SetSize(vec2(0, 0));
    camera->SetFOV(90);
    camera->SetNearPlane(1);
    camera->SetFarPlane(100);
    camera->SetPosition(vec3(128, 128, 50));
    camera->Visit();
    gRender.Flush();
    EXPECT_EQ(Pixel(128, 78), kBlack) << "not selected: nothing";

    camera->SetSelected(true);
    gRender.SetMatrix(ZMatrixType::Model, mat4x4::MakeTranslation(30, 30, 0));
    camera->Visit();
    gRender.Flush();
    EXPECT_EQ(gRender.GetMatrix(ZMatrixType::Model), mat4x4::Identity) << "the camera draws in world space";
    EXPECT_FALSE(gRender.GetDepthTest());
    EXPECT_TRUE(Near(128, 28, kRed)) << "far rectangle";
    EXPECT_TRUE(Near(128, 78, kBlue)) << "the scene plane's quadrilateral";
    EXPECT_TRUE(Near(128, 178, kBlue));

    // Below the plane the side edges run away from it: the volume is drawn, the quadrilateral is not.
    gRender.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    camera->SetPosition(vec3(128, 128, -50));
    camera->Visit();
    gRender.Flush();
    EXPECT_TRUE(Near(128, 28, kRed));
    EXPECT_FALSE(Near(128, 78, kBlue));
}
