// The software ETC2 decoder against the GL's own decode of the same blocks: the blocks are uploaded as
// compressed textures, copied texel by texel into an RGBA8 frame buffer and read back.
#include "resources/ZETCDecoder.h"
#include "support/HeadlessGL.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
// Saves the GL bindings this test touches and puts them back, so the renderer's state cache stays true.
class SavedBindings
{
public:
    // Unit 0 is made active before the texture query because GL_TEXTURE_BINDING_2D reports the
    // binding of the active unit, and unit 0 is the one DecodeWithGL binds to. The unit that was
    // active before has already been read into mActive by then.
    SavedBindings()
    {
        glGetIntegerv(GL_CURRENT_PROGRAM, &mProgram);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &mActive);
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &mTexture);
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &mFramebuffer);
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &mVertexArray);
        glGetIntegerv(GL_VIEWPORT, mViewport);
        mBlend = glIsEnabled(GL_BLEND);
        mDepth = glIsEnabled(GL_DEPTH_TEST);
        mScissor = glIsEnabled(GL_SCISSOR_TEST);
    }
    // The texture goes back first, while unit 0 is still active, and then the saved unit is
    // selected. Swapping those two lines would bind the unit 0 texture to some other unit. In
    // DecodeWithGL this runs after the temporary objects are deleted, and replacing the current
    // program here also lets GL free the one marked for deletion.
    ~SavedBindings()
    {
        glUseProgram(static_cast<GLuint>(mProgram));
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(mTexture));
        glActiveTexture(static_cast<GLenum>(mActive));
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(mFramebuffer));
        glBindVertexArray(static_cast<GLuint>(mVertexArray));
        glViewport(mViewport[0], mViewport[1], mViewport[2], mViewport[3]);
        (mBlend ? glEnable : glDisable)(GL_BLEND);
        (mDepth ? glEnable : glDisable)(GL_DEPTH_TEST);
        (mScissor ? glEnable : glDisable)(GL_SCISSOR_TEST);
    }

private:
    GLint mProgram = 0, mActive = 0, mTexture = 0, mFramebuffer = 0, mVertexArray = 0;
    GLint mViewport[4] = {};
    GLboolean mBlend = GL_FALSE, mDepth = GL_FALSE, mScissor = GL_FALSE;
};

// A compile error is reported with the shader source but does not stop the run; the shader name is
// returned either way and the caller must delete it.
GLuint Compile(GLenum type, const char* source)
{
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    EXPECT_TRUE(ok) << source;
    return shader;
}

// Draws every texel of the bound compressed texture into an RGBA8 target of the same size and reads it
// back top row first, as image rows are stored.
std::vector<uint8_t> DecodeWithGL(GLenum format, const std::vector<uint8_t>& blocks, int width, int height)
{
    // Declared before any GL call that changes state, so the destructor restores the bindings on
    // return, after the deletions below.
    SavedBindings saved;
    // One triangle covers the whole viewport without a vertex buffer: vertex ids 0, 1 and 2 give
    // (-1,-1), (3,-1) and (-1,3), and clipping cuts it to the square.
    const char* vs = "#version 300 es\n"
                     "void main() {\n"
                     "  vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID >> 1) * 4 - 1));\n"
                     "  gl_Position = vec4(p, 0.0, 1.0);\n"
                     "}\n";
    // texelFetch reads one texel with no filtering or coordinate scaling. A fragment centre such
    // as (5.5, 2.5) truncates to texel (5, 2), so target pixel and source texel match one to one.
    const char* fs = "#version 300 es\n"
                     "precision highp float;\n"
                     "uniform highp sampler2D uTexture;\n"
                     "out vec4 color;\n"
                     "void main() { color = texelFetch(uTexture, ivec2(gl_FragCoord.xy), 0); }\n";
    GLuint program = glCreateProgram();
    GLuint v = Compile(GL_VERTEX_SHADER, vs), f = Compile(GL_FRAGMENT_SHADER, fs);
    glAttachShader(program, v);
    glAttachShader(program, f);
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    EXPECT_TRUE(linked);

    GLuint texture = 0, target = 0, framebuffer = 0, vao = 0;
    glActiveTexture(GL_TEXTURE0);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // GL rejects the upload with an error if the byte count does not agree with the format and
    // size, which the glGetError check below turns into a test failure.
    glCompressedTexImage2D(GL_TEXTURE_2D, 0, format, width, height, 0, static_cast<GLsizei>(blocks.size()),
                           blocks.data());
    // SavedBindings does not hold pixel-store state, so the alignment is put back by hand to 4,
    // the GL default.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "compressed upload";
    // The default minifying filter expects mipmaps. With level 0 alone the texture would be
    // incomplete and the fetch would not return its texels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenTextures(1, &target);
    glBindTexture(GL_TEXTURE_2D, target);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));

    // Creating the target replaced the binding on unit 0. Without this line the shader would
    // sample the texture it is drawing into.
    glBindTexture(GL_TEXTURE_2D, texture);
    glGenVertexArrays(1, &vao);
    // An empty vertex array of its own keeps attribute arrays enabled elsewhere out of this draw.
    glBindVertexArray(vao);
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "uTexture"), 0);
    // Blending would alter the decoded values, and the depth or scissor test could drop fragments;
    // the comparison needs exact bytes for the full target.
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    glDrawArrays(GL_TRIANGLES, 0, 3);

    std::vector<uint8_t> bottomUp(size_t(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);

    glDeleteVertexArrays(1, &vao);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &target);
    glDeleteTextures(1, &texture);
    glDeleteProgram(program);
    glDeleteShader(v);
    glDeleteShader(f);

    // Texel row 0 of the texture is the first row of blocks; gl_FragCoord row 0 is the bottom of the
    // target, so the read-back rows are already in block order.
    return bottomUp;
}

// A fixed pseudo-random stream: random bits exercise every mode (individual, differential, T, H, planar).
std::vector<uint8_t> RandomBytes(size_t n, uint32_t seed)
{
    // A linear congruential generator whose 32-bit state wraps by unsigned overflow. The top byte
    // is taken because the low bits of such a generator repeat after short periods. The same seed
    // gives the same bytes on every run, so a failure can be reproduced.
    std::vector<uint8_t> bytes(n);
    uint32_t state = seed;
    for (auto& b : bytes)
    {
        state = state * 1664525u + 1013904223u;
        b = static_cast<uint8_t>(state >> 24);
    }
    return bytes;
}

// Byte 0 ends up in bits 63..56 and byte 7 in bits 7..0, whatever the host's byte order; the
// shifts in ModeOf count on this.
uint64_t BE64(const uint8_t* p)
{
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v = (v << 8) | p[i];
    return v;
}

// Returns 0 for individual, 1 for differential, 2 for T, 3 for H and 4 for planar. With bit 33
// set, the first channel whose base plus delta leaves 0..31 picks the mode, so red must be tested
// before green and green before blue. A red base of 30 with delta 3 gives 33, hence T.
int ModeOf(const uint8_t* colourBlock)
{
    uint64_t b = BE64(colourBlock);
    if (!((b >> 33) & 1))
        return 0;
    int r = int((b >> 59) & 31), dr = int((b >> 56) & 7), g = int((b >> 51) & 31), dg = int((b >> 48) & 7);
    int bl = int((b >> 43) & 31), db = int((b >> 40) & 7);
    // Reads a three-bit field as two's complement: 3 stays 3, 4 becomes -4 and 7 becomes -1.
    auto s = [](int v) { return v >= 4 ? v - 8 : v; };
    if (r + s(dr) < 0 || r + s(dr) > 31)
        return 2;
    if (g + s(dg) < 0 || g + s(dg) > 31)
        return 3;
    if (bl + s(db) < 0 || bl + s(db) > 31)
        return 4;
    return 1;
}

class ETCDecoderAgainstGL : public ztest::HeadlessGLTest
{
};
} // namespace

TEST_F(ETCDecoderAgainstGL, RGBA8EACBlocksMatchTexelForTexel)
{
    const int width = 64, height = 64;
    std::vector<uint8_t> blocks = RandomBytes(ETC2RGBA8ImageSize(width, height), 12345);
    // A 16-byte block holds alpha in its first 8 bytes and colour in the last 8, hence the offset
    // of 8. The counts make the test fail if a changed seed or size no longer produces some mode.
    int modes[5] = {};
    for (size_t i = 0; i < blocks.size(); i += 16)
        ++modes[ModeOf(blocks.data() + i + 8)];
    for (int m = 0; m < 5; ++m)
        ASSERT_GT(modes[m], 0) << "fixture must cover colour mode " << m;

    std::vector<uint8_t> ours(size_t(width) * height * 4);
    ASSERT_TRUE(DecodeETC2Image(ours.data(), blocks.data(), blocks.size(), width, height));
    std::vector<uint8_t> theirs = DecodeWithGL(GL_COMPRESSED_RGBA8_ETC2_EAC, blocks, width, height);
    // Reporting stops after ten differing pixels, so a decoder that is wrong throughout does not
    // print 4096 failures.
    int mismatches = 0;
    for (int y = 0; y < height && mismatches < 10; ++y)
        for (int x = 0; x < width && mismatches < 10; ++x)
        {
            const uint8_t* a = ours.data() + (size_t(y) * width + x) * 4;
            const uint8_t* b = theirs.data() + (size_t(y) * width + x) * 4;
            if (std::memcmp(a, b, 4) != 0)
            {
                ++mismatches;
                // The block is found from the pixel: (10, 5) lies in block column 2 of row 1, so
                // block 1 * 16 + 2 = 18, whose colour half starts at byte 18 * 16 + 8 = 296.
                ADD_FAILURE() << "pixel " << x << "," << y << " (colour mode "
                              << ModeOf(blocks.data() + ((y / 4) * (width / 4) + x / 4) * 16 + 8) << "): ours "
                              << int(a[0]) << " " << int(a[1]) << " " << int(a[2]) << " " << int(a[3]) << ", GL "
                              << int(b[0]) << " " << int(b[1]) << " " << int(b[2]) << " " << int(b[3]);
            }
        }
}

// This format has 8-byte blocks with no alpha half, so the colour decoder is called block by block
// with its punch-through argument set. ModeOf is not used here, because bit 33 now means opaque
// instead of choosing differential mode.
TEST_F(ETCDecoderAgainstGL, PunchThroughBlocksMatchTexelForTexel)
{
    const int width = 32, height = 32;
    std::vector<uint8_t> blocks = RandomBytes(size_t(width / 4) * (height / 4) * 8, 777);
    std::vector<uint8_t> theirs = DecodeWithGL(GL_COMPRESSED_RGB8_PUNCHTHROUGH_ALPHA1_ETC2, blocks, width, height);
    int mismatches = 0;
    for (int by = 0; by < height / 4; ++by)
        for (int bx = 0; bx < width / 4; ++bx)
        {
            uint8_t rgb[48], alpha[16];
            DecodeETC2Block(BE64(blocks.data() + (size_t(by) * (width / 4) + bx) * 8), rgb, alpha, true);
            // The limit ends the comparing, not the outer loops: later blocks are still decoded
            // but no longer checked.
            for (int k = 0; k < 16 && mismatches < 10; ++k)
            {
                // Pixels inside a block run down the columns: k = 6 is column 1, row 2.
                int x = bx * 4 + k / 4, y = by * 4 + k % 4;
                const uint8_t* b = theirs.data() + (size_t(y) * width + x) * 4;
                // Colour and alpha come back in separate arrays and are joined in the read-back's
                // RGBA order. The colour of transparent pixels is compared too, so both sides must
                // agree on black there.
                const uint8_t a[4] = {rgb[k * 3], rgb[k * 3 + 1], rgb[k * 3 + 2], alpha[k]};
                if (std::memcmp(a, b, 4) != 0)
                {
                    ++mismatches;
                    ADD_FAILURE() << "pixel " << x << "," << y << ": ours " << int(a[0]) << " " << int(a[1]) << " "
                                  << int(a[2]) << " " << int(a[3]) << ", GL " << int(b[0]) << " " << int(b[1])
                                  << " " << int(b[2]) << " " << int(b[3]);
                }
            }
        }
}
