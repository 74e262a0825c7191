// Each material and built-in shader draws its test shape in the expected colour.
#include "support/RenderTestFixture.h"

#include "render/ZShader.h"

#include <cstdlib>

namespace
{
// A small texture of one colour per half: left and right, as RGBA bytes.
GLuint MakeTexture(GLenum format, int width, int height, const std::vector<uint8_t>& pixels)
{
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // Rows of one-byte texels need not be a multiple of four bytes long, which is the row
    // alignment GL assumes by default.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(format), width, height, 0, format, GL_UNSIGNED_BYTE, pixels.data());
    // Nearest filtering keeps the two halves from blending into each other. The default minifying
    // filter also expects mipmaps, without which the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    return name;
}

// Colours are written 0xRRGGBBAA. Shifting from the top byte down yields R, G, B, A in memory
// order on any machine.
GLuint TwoHalves(uint32_t left, uint32_t right)
{
    std::vector<uint8_t> pixels;
    for (uint32_t c : {left, right})
        for (int shift : {24, 16, 8, 0})
            pixels.push_back(uint8_t(c >> shift));
    return MakeTexture(GL_RGBA, 2, 1, pixels);
}

::testing::AssertionResult Near(uint32_t actual, uint32_t expected, int tolerance = 2)
{
    // Compares channel by channel, so that a rounding step in one channel cannot carry into
    // another as it would in a comparison of whole numbers.
    for (int shift : {24, 16, 8, 0})
    {
        const int a = int((actual >> shift) & 0xFF), e = int((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance)
        {
            char text[64];
            std::snprintf(text, sizeof(text), "0x%08X, expected 0x%08X", actual, expected);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

const vec4 kWhite(1.0f, 1.0f, 1.0f, 1.0f);
} // namespace

// Adds texture clean-up and a standard quad to the render fixture. Tests probe (60, 60) for the
// left half of the quad, (180, 60) for the right half and (20, 20) for the untouched background.
class MaterialTest : public RenderTest
{
protected:
    void TearDown() override
    {
        // Units are reset before the textures they may refer to are deleted, and the base class
        // comes last because the deletions still make GL calls.
        gRender.ResetTextureUnits();
        for (GLuint name : mTextures)
            glDeleteTextures(1, &name);
        RenderTest::TearDown();
    }

    // Takes over the texture until TearDown and returns its name, so it can wrap the call that
    // creates it.
    GLuint Keep(GLuint name)
    {
        mTextures.push_back(name);
        return name;
    }

    // The quad (40, 40)-(200, 200) with uv 0..1; the left half of a two-texel texture covers x < 120.
    void DrawQuad(ZShader* shader, const vec4& color)
    {
        gRender.SetShader(shader);
        std::vector<ZVertex> quad = Quad(40.0f, 40.0f, 200.0f, 200.0f, color);
        for (ZVertex& v : quad)
            v.mNormal = vec3(v.mTexCoord.x, v.mTexCoord.y, 0.0f);
        gRender.DrawArrays(GL_TRIANGLES, quad.data(), 6);
        // Drawing has to be submitted before a test reads pixels back.
        gRender.Flush();
    }

    std::vector<GLuint> mTextures;
};

TEST_F(MaterialTest, ColouredMaterialDrawsTheVertexColour)
{
    DrawQuad(gRender.mMaterialColored, vec4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(Pixel(60, 60), kRed);
    EXPECT_EQ(Pixel(20, 20), kBlack);
}

TEST_F(MaterialTest, TexturedMaterialTintsTheTextureOnUnitZero)
{
    gRender.BindTextureId(Keep(TwoHalves(0x00FF00FFu, 0xFFFFFFFFu)), 0);
    DrawQuad(gRender.mMaterialTextured, kWhite);
    EXPECT_EQ(Pixel(60, 60), kGreen);
    EXPECT_EQ(Pixel(180, 60), 0xFFFFFFFFu);
    // The same quad is drawn over the first one. The tint multiplies per channel, so green turns
    // black and white turns blue.
    DrawQuad(gRender.mMaterialTextured, vec4(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_EQ(Pixel(60, 60), kBlack) << "green times blue";
    EXPECT_EQ(Pixel(180, 60), kBlue);
}

TEST_F(MaterialTest, SolidTexturedMaterialKeepsOnlyOpaqueTexels)
{
    // The left texel is red with alpha 0, so black there means it was discarded and not merely
    // drawn in a dark colour.
    gRender.BindTextureId(Keep(TwoHalves(0xFF000000u, 0xFF0000FFu)), 0);
    DrawQuad(gRender.mMaterialTexturedSolid, kWhite);
    EXPECT_EQ(Pixel(60, 60), kBlack) << "a transparent texel is discarded";
    EXPECT_EQ(Pixel(180, 60), kRed);
}

TEST_F(MaterialTest, FontMaterialTakesCoverageFromTheAlphaChannel)
{
    gRender.BindTextureId(Keep(MakeTexture(GL_ALPHA, 2, 1, {0, 255})), 0);
    // Needed for coverage to matter: with blending, an alpha of 0 leaves the background in place.
    gRender.SetBlendMode(ZBlendMode::Normal);
    DrawQuad(gRender.mMaterialFont, vec4(0.0f, 0.0f, 1.0f, 1.0f));
    // The mask drops the alpha byte, so only the colour is compared.
    EXPECT_EQ(Pixel(60, 60) & 0xFFFFFF00u, 0u) << "no coverage leaves the frame as it was";
    EXPECT_EQ(Pixel(180, 60), kBlue);
}

TEST_F(MaterialTest, SelectedShaderHighlightsTheTexture)
{
    gRender.BindTextureId(Keep(TwoHalves(0xFFFFFFFFu, 0x000000FFu)), 0);
    DrawQuad(gRender.mShaderTexturedSelected, kWhite);
    // mix(colour, (1, 0.85, 0.3), 0.35)
    EXPECT_TRUE(Near(Pixel(60, 60), 0xFFF2C1FFu));
    EXPECT_TRUE(Near(Pixel(180, 60), 0x594A1BFFu));
}

TEST_F(MaterialTest, DistanceFieldShaderCutsAtTheMiddleValue)
{
    // The two values lie on either side of the middle of the byte range, 127.5, so one texel is
    // cut away and the other is drawn in full.
    gRender.BindTextureId(Keep(MakeTexture(GL_ALPHA, 2, 1, {100, 160})), 0);
    gRender.SetBlendMode(ZBlendMode::Normal);
    DrawQuad(gRender.mShaderSdf, vec4(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(Pixel(60, 60) & 0xFFFFFF00u, 0u) << "outside the edge";
    EXPECT_EQ(Pixel(180, 60), kGreen) << "inside the edge";
}

TEST_F(MaterialTest, FillableSpriteShowsTexelsUpToTheFillValue)
{
    ZShader* fillable = gRender.GetShader("FillableSprite");
    ASSERT_NE(fillable, nullptr);
    // Made before binding: making a texture binds it on the active unit behind the renderer.
    const GLuint main = Keep(TwoHalves(0xFF0000FFu, 0xFF0000FFu));
    // Gradient: 0.2 on the left, 0.8 on the right.
    const GLuint gradient = Keep(TwoHalves(0x333333FFu, 0xCCCCCCFFu));
    gRender.BindTextureId(main, 0);
    gRender.BindTextureId(gradient, 1);
    gRender.SetBlendMode(ZBlendMode::Normal);
    struct Case
    {
        float fill;
        bool left, right;
    };
    // The gradient is 0.2 on the left and 0.8 on the right: a fill of 0 reaches neither, 0.5
    // reaches only the left, and 1 reaches both.
    for (const Case& c : {Case{0.0f, false, false}, Case{0.5f, true, false}, Case{1.0f, true, true}})
    {
        SCOPED_TRACE(c.fill);
        // Without this the red of an earlier case would still show where the current one draws
        // nothing.
        gRender.Clear(GL_COLOR_BUFFER_BIT);
        // Selected before its uniforms are set, since GL writes uniforms to the program in use;
        // DrawQuad then selects the same shader again.
        gRender.SetShader(fillable);
        fillable->SetUniformFloat("fillValue", c.fill);
        fillable->SetUniformFloat("minGradient", 0.0f);
        fillable->SetUniformFloat("maxGradient", 1.0f);
        DrawQuad(fillable, kWhite);
        EXPECT_EQ(Pixel(60, 60), c.left ? kRed : kBlack);
        EXPECT_EQ(Pixel(180, 60), c.right ? kRed : kBlack);
    }
    // The shader is obtained from gRender and not made for this test, so the range used above is
    // not left in it.
    fillable->SetUniformFloat("maxGradient", 0.0f);
}

TEST_F(MaterialTest, GrabShaderOverlaysTheSpriteOnWhatIsDrawn)
{
    if (!gRender.IsFramebufferFetchSupported())
        GTEST_SKIP() << "the no-fetch form reads a screen grab, which frame buffers provide";
    // A quarter grey gives the overlay something to work on. The clear colour returns to black
    // right after, so that later clears are not grey.
    gRender.SetClearColor(0.25f, 0.25f, 0.25f, 1.0f);
    gRender.Clear(GL_COLOR_BUFFER_BIT);
    gRender.SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // White over dark grey doubles it; black over dark grey goes to black.
    gRender.BindTextureId(Keep(TwoHalves(0xFFFFFFFFu, 0x000000FFu)), 0);
    gRender.SetBlendMode(ZBlendMode::Normal);
    DrawQuad(gRender.mShaderTexturedGrab, kWhite);
    // Doubling the background gives 2 * 0.25 = 0.5, which is about 0x80.
    EXPECT_TRUE(Near(Pixel(60, 60), 0x808080FFu));
    EXPECT_TRUE(Near(Pixel(180, 60), 0x000000FFu));
    EXPECT_TRUE(Near(Pixel(20, 20), 0x404040FFu)) << "outside the sprite";
}
