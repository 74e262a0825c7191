// Water surfaces: the initial state in the float target (in a window that is not 128 pixels high), the
// clear colour and the renderer's cached state left as they were, drawing only with depth testing, the
// ping-pong of the two targets and the plain-node object JSON.
#include "scene/DrawableTestFixture.h"

#include "render/ZShader.h"
#include "scene/ZWaterSurface.h"

#include <array>

namespace
{
class WaterSurfaceTest : public DrawableTest
{
protected:
    // The state texel (x, y) of a target, y from the bottom of the image.
    static std::array<float, 4> Texel(ZFrameBufferObject* target, int x, int y)
    {
        std::array<float, 4> texel{};
        GLint previous = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        glBindFramebuffer(GL_FRAMEBUFFER, target->GetFramebuffer());
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_FLOAT, texel.data());
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
        return texel;
    }

    static void ExpectTexel(ZFrameBufferObject* target, int x, int y, std::array<float, 4> expected)
    {
        const std::array<float, 4> texel = Texel(target, x, y);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(texel[size_t(i)], expected[size_t(i)], 1e-6f) << "texel " << x << ", " << y << " channel " << i;
    }

    static std::array<GLint, 4> GLViewport()
    {
        std::array<GLint, 4> v{};
        glGetIntegerv(GL_VIEWPORT, v.data());
        return v;
    }
};
} // namespace

TEST_F(WaterSurfaceTest, FrontTargetStartsRedWithAGreenDiscInTheMiddle)
{
    ASSERT_NE(ZEGLContext::ReadPixel(0, 0), 0u) << "the frame is 256 pixels high, not 128";
    gRender.SetClearColor(0.25f, 0.5f, 0.75f, 1.0f);
    gRender.SetShader(gRender.mMaterialTextured);
    gRender.SetBlendMode(ZBlendMode::Additive);
    const std::array<GLint, 4> viewport = GLViewport();

    ptr<ZWaterSurface> water(new ZWaterSurface());
    ZFrameBufferObject* front = water->GetFront();
    ASSERT_TRUE(front->IsValid());
    EXPECT_TRUE(front->IsFloatFormat());
    EXPECT_EQ(front->GetWidth(), 128);
    for (const auto& corner : { std::array<int, 2>{ 0, 0 }, { 127, 0 }, { 0, 127 }, { 127, 127 }, { 66, 64 } })
        ExpectTexel(front, corner[0], corner[1], { 1.0f, 0.0f, 0.0f, 1.0f });
    for (const auto& centre : { std::array<int, 2>{ 63, 63 }, { 64, 64 }, { 63, 64 }, { 64, 63 } })
        ExpectTexel(front, centre[0], centre[1], { 0.0f, 0.15f, 0.0f, 1.0f });

    // GL and the renderer's cache are as they were.
    GLfloat clear[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_FLOAT_EQ(clear[0], 0.25f);
    EXPECT_FLOAT_EQ(clear[2], 0.75f);
    EXPECT_EQ(GLViewport(), viewport);
    EXPECT_EQ(gRender.GetViewportHeight(), 256);
    EXPECT_EQ(gRender.GetCurrentShader(), gRender.mMaterialTextured);
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    EXPECT_EQ(GLuint(program), gRender.mMaterialTextured->GetProgram());
    EXPECT_EQ(gRender.GetBlendMode(), ZBlendMode::Additive);
    EXPECT_EQ(ZFrameBufferObject::GetBoundFramebuffer(), 0u);
    EXPECT_EQ(gRender.GetRenderTargetHeight(), 256) << "the window's";

    // Drawing into the window afterwards still lands in the window.
    gRender.SetBlendMode(ZBlendMode::NoBlend);
    gRender.SetShader(gRender.mMaterialColored);
    const std::vector<ZVertex> quad = Quad(10, 10, 20, 20, vec4(0, 1, 0, 1));
    gRender.DrawArrays(GL_TRIANGLES, quad.data(), 6);
    gRender.Flush();
    EXPECT_EQ(Pixel(15, 15), kGreen);
}

TEST_F(WaterSurfaceTest, DrawsOnlyWithDepthTestingAndSwapsTheTargets)
{
    ptr<ZWaterSurface> water(new ZWaterSurface());
    ZFrameBufferObject* first = water->GetFront();
    gRender.SetDepthTest(false);
    water->Visit();
    EXPECT_EQ(water->GetFront(), first) << "no step without depth testing";
    ExpectTexel(first, 64, 64, { 0.0f, 0.15f, 0.0f, 1.0f });

    gRender.SetDepthTest(true);
    gRender.SetShader(gRender.mMaterialColored);
    water->Visit();
    gRender.Flush();
    ZFrameBufferObject* second = water->GetFront();
    EXPECT_NE(second, first);
    // One step of the update shader: red carried over, the disc's height spreading to its neighbours.
    ExpectTexel(second, 10, 10, { 1.0f, 0.0f, 0.0f, 1.0f });
    const std::array<float, 4> centre = Texel(second, 64, 64);
    EXPECT_LT(centre[1], 0.15f);
    EXPECT_GT(Texel(second, 65, 64)[1] + Texel(second, 62, 64)[1], 0.0f);
    // The old state is kept in the other target.
    ExpectTexel(first, 64, 64, { 0.0f, 0.15f, 0.0f, 1.0f });

    water->Visit();
    gRender.Flush();
    EXPECT_EQ(water->GetFront(), first) << "two draws come back to the first target";
    EXPECT_EQ(gRender.GetCurrentShader(), gRender.mMaterialColored);
    gRender.SetDepthTest(false);

    // The renderer's texture cache tells the truth about unit 0.
    GLint bound = 0;
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(GLuint(bound), gRender.GetBoundTextureId(0));
}

TEST_F(WaterSurfaceTest, UpdateDoesNothingAndJsonStoresAPlainNode)
{
    ptr<ZWaterSurface> water(new ZWaterSurface());
    water->SetName("newWater");
    water->SetPosition(vec3(5.0f, 6.0f, 0.0f));
    auto* child = new ZNode2D();
    water->AttachChild(child);
    child->SetPosition(vec3(1.0f, 0.0f, 0.0f));
    water->Update(0.1f);
    EXPECT_TRUE(child->mMatrixDirty) << "children get no update from it";
    EXPECT_EQ(water->GetMesh().GetVertexCount(), 16384u);
    EXPECT_EQ(water->GetMesh().GetIndexCount(), 96774u);

    Any back = DeserializeFromJson(SerializeToJson(MakeObjectValue(water.get())));
    ZNode2D* read = AnyCast<ZNode2D*>(back);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetMetaData(), GetMetaData<ZNode2D>());
    EXPECT_EQ(read->GetName(), "newWater");
    EXPECT_EQ(read->GetPosition(), vec3(5.0f, 6.0f, 0.0f));
}

TEST_F(WaterSurfaceTest, NoSceneFileCanAskForOneByName)
{
    ztest::CaptureStdout capture;
    Any read = DeserializeFromJson(R"({ "Type": "ZWaterSurface", "Name": "pond" })");
    EXPECT_EQ(capture.Finish(), "[ERR] Deserializer: Unable to deserialize object of unexisting type: 'ZWaterSurface'\n");
    EXPECT_FALSE(read.HasBox());
}
