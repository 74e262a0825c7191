// Shaders: every content shader compiles on this GL under both prefixes, uniform declaration and
// pruning, typed setters, failure reports, rebuilds, and the built-in shader set.
#include "support/RenderTestFixture.h"

#include "core/NotificationManager.h"
#include "core/ZFileSystem.h"
#include "render/ZShader.h"
#include "render/ZShaderUniformFloat.h"
#include "render/ZShaderUniformInt.h"
#include "support/CaptureOutput.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <set>

class ShaderTest : public RenderTest
{
protected:
    void TearDown() override
    {
        // Tests overwrite the version to choose a shader prefix. The renderer is global, so the
        // real value is put back even when a test stops early.
        gRender.mGLVersion = mSavedVersion;
        RenderTest::TearDown();
    }

    static GLint UniformInt(const ZShader& shader, const char* name)
    {
        // GL leaves the variable untouched when the query fails, so -99 tells a missing uniform
        // from one that holds 0. The value comes from GL, not from the copy stored in the shader.
        GLint value = -99;
        glGetUniformiv(shader.GetProgram(), glGetUniformLocation(shader.GetProgram(), name), &value);
        return value;
    }

    static GLuint CurrentProgram()
    {
        GLint current = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &current);
        return GLuint(current);
    }

    // Read while the fixture object is built, which gtest does anew for each test, so it's taken
    // before the test body can change the version.
    int mSavedVersion = gRender.GetGLVersion();
};

TEST_F(ShaderTest, EveryContentShaderCompilesUnderBothPrefixes)
{
    const std::filesystem::path folder = std::filesystem::path(ZORVANE_CONTENT_SOURCE_DIR) / "shaders";
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        const std::string file = entry.path().filename().string();
        const std::string extension = entry.path().extension().string();
        ASSERT_TRUE(extension == ".vp" || extension == ".fp") << file;
        // The ARM fetch variant is only ever chosen where the GL offers that extension.
        if (file == "texturedGrabARM.fp" && !gRender.HasExtension("GL_ARM_shader_framebuffer_fetch"))
            continue;
        const GLenum stage = extension == ".vp" ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER;
        // 320 selects the GLES3 prefix and 200 the GLES2 one. Both compile on the same ES 3
        // context, since a source without a #version line is taken as GLSL ES 1.00.
        for (int version : {320, 200})
        {
            SCOPED_TRACE(file + " at GL version " + std::to_string(version));
            gRender.mGLVersion = version;
            ZShader probe("probe");
            ztest::CaptureStdout capture;
            GLuint name = probe.LoadStage(stage, "shaders/" + file);
            std::string output = capture.Finish();
            EXPECT_NE(name, 0u) << output;
            EXPECT_NE(output.find("Shader compiled!\n"), std::string::npos) << output;
            // LoadStage returns the name of a GL shader object. No program takes it over here, so
            // the test has to delete it.
            glDeleteShader(name);
            ++checked;
        }
    }
    // Without this an empty folder would pass, as the loop would check nothing. Each file counts
    // twice, so 40 means at least 20 files.
    EXPECT_GE(checked, 40);

    // And every built-in program linked.
    for (const auto& entry : gRender.mShaders)
        EXPECT_TRUE(entry.second->IsLinked()) << entry.first;
}

TEST_F(ShaderTest, SourcesArePrefixedForTheGLVersion)
{
    // The version line goes in front of everything because GLSL allows only comments and blanks
    // before it. Any version from 300 up gets the same 300 es line, and lower ones get only the
    // define.
    EXPECT_EQ(ZShader::PrefixSource("body", 300), "#version 300 es\r\n#define GLES3\r\nbody");
    EXPECT_EQ(ZShader::PrefixSource("body", 320), "#version 300 es\r\n#define GLES3\r\nbody");
    EXPECT_EQ(ZShader::PrefixSource("body", 200), "#define GLES2\r\nbody");
    EXPECT_EQ(ZShader::PrefixSource("body", 1), "#define GLES2\r\nbody");
}

TEST_F(ShaderTest, UniformsTheProgramLacksAreDroppedWhenLocated)
{
    ZShader shader("probe");
    shader.SetSources("shaders/textured.vp", "shaders/textured.fp");
    // Declared on purpose although textured.fp has no such uniform, to give Build something to
    // prune.
    shader.AddUniformInt("vGrabPassTexture");
    shader.AddUniformInt("vTexture");
    shader.AddUniformMatrix4("vMVPMatrix");
    ZShaderUniformParameter* pruned = shader.GetUniform("vGrabPassTexture");
    ztest::CaptureStdout capture;
    // Links the program and then looks up each declared name. A name without a location leaves the
    // shader's table, so three declarations end as two uniforms.
    shader.Build();
    std::string output = capture.Finish();
    ASSERT_NE(pruned, nullptr);
    EXPECT_EQ(pruned->GetName(), "vGrabPassTexture") << "a pruned parameter stays alive for its holders";
    EXPECT_NE(output.find("Detected uniform: 'vMVPMatrix', type: 'GL_FLOAT_MAT4', mapped type: 'mat4x4'\n"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("Detected uniform: 'vTexture', type: 'GL_SAMPLER_2D', mapped type: 'ZTexture'\n"),
              std::string::npos)
        << output;
    EXPECT_EQ(shader.GetUniform("vGrabPassTexture"), nullptr);
    ASSERT_NE(shader.GetUniform("vTexture"), nullptr);
    EXPECT_EQ(shader.GetUniform("vTexture")->GetOwner(), &shader);
    EXPECT_EQ(shader.GetUniformCount(), 2u);

    // The values read back below come from GL's program, and glUniform calls act on the program in
    // use, so the shader is made current before setting them.
    shader.Use();
    // Setting a name that was pruned must do nothing, so callers needn't know which uniforms a
    // program kept.
    shader.SetUniformInt("vGrabPassTexture", 1);
    shader.SetUniformInt("vTexture", 2);
    EXPECT_EQ(UniformInt(shader, "vTexture"), 2);
    // A setter of another type is ignored.
    shader.SetUniformFloat("vTexture", 3.0f);
    shader.SetUniformFloat2("vTexture", 3.0f, 4.0f);
    EXPECT_EQ(shader.GetUniform("vTexture")->AsInt()->GetValue(), 2);
    EXPECT_EQ(UniformInt(shader, "vTexture"), 2);
    // The static form has to accept null, which is what GetUniform returns for an unknown or
    // pruned name.
    ZShader::SetUniformFloatOn(nullptr, 1.0f);
    ZShader::SetUniformFloatOn(shader.GetUniform("vTexture"), 1.0f);
    EXPECT_EQ(UniformInt(shader, "vTexture"), 2);
    shader.Unuse();
    // The probe is about to be destroyed and GL has been switched away from it. Clearing the
    // renderer's record keeps the next SetShader from taking the coloured material for already
    // selected and skipping it.
    gRender.mShader = nullptr;
    gRender.SetShader(gRender.mMaterialColored);
}

TEST_F(ShaderTest, DeclaringANameAgainKeepsTheSecondParameter)
{
    ZShader shader("probe");
    shader.AddUniformInt("fillValue");
    // A caller holding the first declaration keeps a live parameter until the shader goes.
    ZShaderUniformParameter* first = shader.GetUniform("fillValue");
    // The same name with another type replaces the table entry, so the count stays at 1, while the
    // first parameter object keeps its int type and its value.
    shader.AddUniformFloat("fillValue");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetName(), "fillValue");
    ASSERT_NE(first->AsInt(), nullptr);
    EXPECT_EQ(first->AsInt()->GetValue(), 0);
    ASSERT_NE(shader.GetUniform("fillValue"), nullptr);
    EXPECT_NE(shader.GetUniform("fillValue")->AsFloat(), nullptr);
    EXPECT_EQ(shader.GetUniform("fillValue")->AsInt(), nullptr);
    // No Build has run, so the new parameter has no location yet.
    EXPECT_EQ(shader.GetUniform("fillValue")->GetLocation(), -1);
    EXPECT_EQ(shader.GetUniformCount(), 1u);
}

TEST_F(ShaderTest, BuildWithoutSourcesDoesNothing)
{
    ZShader shader("probe");
    ztest::CaptureStdout capture;
    shader.Build();
    EXPECT_EQ(capture.Finish(), "");
    EXPECT_EQ(shader.GetProgram(), 0u);
}

TEST_F(ShaderTest, MissingAndBrokenFilesAreReportedAndLeaveAnUnlinkedShader)
{
    ztest::MountedRoots roots;
    // Only the broken file is written. The first case relies on missing.fp not being there.
    roots.content.Put("shaders/broken.fp", "void main() { this is not glsl }\n");
    // GL keeps an error flag until it's read, and each call returns one. Draining them first means
    // that the check after the loop sees only errors raised in this test.
    while (glGetError() != GL_NO_ERROR)
    {
    }

    struct Case
    {
        const char* fragment;
        const char* message;
    };
    const Case cases[] = {
        {"shaders/missing.fp", "Can not open shader source file: 'shaders/missing.fp'\n"},
        {"shaders/broken.fp", "Shader compilation error: "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fragment);
        ZShader shader("probe");
        shader.SetSources("shaders/colored.vp", c.fragment);
        shader.AddUniformMatrix4("vMVPMatrix");
        ztest::CaptureStdout capture;
        shader.Build();
        std::string output = capture.Finish();
        EXPECT_NE(output.find(std::string("Loading shader: '") + c.fragment + "'\n"), std::string::npos) << output;
        EXPECT_NE(output.find(c.message), std::string::npos) << output;
        EXPECT_FALSE(shader.IsLinked());
        EXPECT_EQ(shader.GetUniformCount(), 0u) << "no location is found in a program that did not link";
        // The matrix was dropped along with the failed link, so this must have no effect. A GL
        // error caused by it would show in the check after the loop.
        shader.SetUniformMatrix4("vMVPMatrix", &mat4x4::Identity);

        // Never made current, and the renderer's record stays what GL has.
        gRender.SetShader(gRender.mMaterialColored);
        // Must leave the coloured program current. Asking GL to use a program that isn't linked
        // raises GL_INVALID_OPERATION.
        shader.Use();
        EXPECT_EQ(CurrentProgram(), gRender.mMaterialColored->GetProgram());
        gRender.SetShader(&shader);
        EXPECT_NE(gRender.mShader, &shader);
        // Two results are accepted: no shader recorded and program 0, or a recorded shader whose
        // program is the current one. What may not happen is that the record and GL disagree,
        // because later draws would then use the wrong program.
        EXPECT_EQ(CurrentProgram(), gRender.mShader ? gRender.mShader->GetProgram() : 0u);
        gRender.SetShader(gRender.mMaterialColored);
        EXPECT_EQ(CurrentProgram(), gRender.mMaterialColored->GetProgram());
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "a failed stage is not attached";
}

TEST_F(ShaderTest, ARebuildSendsTheStoredValuesToTheNewProgram)
{
    ZShader shader("probe");
    shader.SetSources("shaders/FillableSprite.vp", "shaders/FillableSprite.fp");
    shader.AddUniformInt("gradientTexture");
    shader.AddUniformFloat("fillValue");
    shader.Build();
    shader.Use();
    shader.SetUniformInt("gradientTexture", 1);
    shader.SetUniformFloat("fillValue", 0.75f);
    const GLuint first = shader.GetProgram();

    // Uniforms of a newly linked program start at zero, so the 1 and 0.75 read back below can only
    // come from values that the shader stored and sent again.
    shader.Build();
    EXPECT_NE(shader.GetProgram(), first);
    EXPECT_EQ(UniformInt(shader, "gradientTexture"), 1);
    GLfloat fill = 0.0f;
    glGetUniformfv(shader.GetProgram(), glGetUniformLocation(shader.GetProgram(), "fillValue"), &fill);
    EXPECT_FLOAT_EQ(fill, 0.75f);
    // The program that was in use is handed over to the new one.
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(GLuint(current), shader.GetProgram());
    // GL puts off deleting a program while it's in use. The old name is therefore gone only if
    // Build made the new program current as well as deleting the old one.
    EXPECT_FALSE(glIsProgram(first));
    shader.Unuse();
    gRender.mShader = nullptr;
    gRender.SetShader(gRender.mMaterialColored);
}

TEST_F(ShaderTest, TheGrabShaderFileFollowsTheFetchExtensions)
{
    const std::set<std::string> saved = gRender.mExtensions;
    struct Case
    {
        std::set<std::string> extensions;
        const char* file;
    };
    // The last case offers both extensions and expects the ARM file, so ARM takes precedence over
    // EXT.
    const Case cases[] = {
        {{}, "shaders/texturedGrab.fp"},
        {{"GL_EXT_shader_framebuffer_fetch"}, "shaders/texturedGrabEXT.fp"},
        {{"GL_ARM_shader_framebuffer_fetch", "GL_EXT_shader_framebuffer_fetch"}, "shaders/texturedGrabARM.fp"},
    };
    for (const Case& c : cases)
    {
        gRender.mExtensions = c.extensions;
        EXPECT_EQ(gRender.GetGrabFragmentPath(), c.file);
    }
    // Put back before the checks below, which compare the grab shader built at start-up with what
    // this GL really offers.
    gRender.mExtensions = saved;

    ZShader* grab = gRender.GetShader("texturedGrab");
    ASSERT_EQ(grab, gRender.mShaderTexturedGrab);
    EXPECT_EQ(grab->GetFragmentPath(), gRender.GetGrabFragmentPath());
    // Compares two truths: the grab texture uniform is absent exactly when framebuffer fetch is
    // supported. With fetch the shader reads the destination colour directly, and the unused
    // uniform is pruned.
    EXPECT_EQ(grab->GetUniform("vGrabPassTexture") == nullptr, gRender.IsFramebufferFetchSupported());
}

TEST_F(ShaderTest, TheBuiltInShadersAreRegisteredByName)
{
    struct Case
    {
        const char* name;
        ZShader* field;
        bool hasTexture;
    };
    const Case cases[] = {
        {"matTextured", gRender.mMaterialTextured, true},
        {"matTexturedSolid", gRender.mMaterialTexturedSolid, true},
        {"matColored", gRender.mMaterialColored, false},
        {"matFont", gRender.mMaterialFont, true},
        {"texturedSelected", gRender.mShaderTexturedSelected, true},
        {"sdf", gRender.mShaderSdf, true},
        {"texturedGrab", gRender.mShaderTexturedGrab, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.field, nullptr);
        EXPECT_EQ(gRender.GetShader(c.name), c.field);
        EXPECT_EQ(c.field->GetName(), c.name);
        EXPECT_EQ(c.field->GetUniform("vTexture") != nullptr, c.hasTexture);
        EXPECT_NE(c.field->GetUniform("vMVPMatrix"), nullptr);
    }
    EXPECT_EQ(gRender.GetShader("nothing"), nullptr);

    // The fillable sprite's shader is not batchable: selecting it again still flushes.
    ZShader* fillable = gRender.GetShader("FillableSprite");
    ASSERT_NE(fillable, nullptr);
    EXPECT_FALSE(fillable->IsBatchable());
    for (const char* uniform : {"mainTexture", "gradientTexture", "fillValue", "minGradient", "maxGradient"})
        EXPECT_NE(fillable->GetUniform(uniform), nullptr) << uniform;
    EXPECT_EQ(fillable->GetUniform("gradientTexture")->AsInt()->GetValue(), 1);
    gRender.SetShader(fillable);
    // Default vertices will do, as only the number pending in the batch matters.
    ZVertex v[3];
    gRender.DrawArrays(GL_TRIANGLES, v, 3);
    gRender.SetShader(fillable);
    EXPECT_EQ(gRender.GetBatch().GetVertexCount(), 0u);
    gRender.DrawArrays(GL_TRIANGLES, v, 3);
    // Changing to another shader flushes the three vertices drawn with the fillable one. If it
    // didn't, the final count would be 6 instead of 3.
    gRender.SetShader(gRender.mMaterialColored);
    gRender.DrawArrays(GL_TRIANGLES, v, 3);
    gRender.SetShader(gRender.mMaterialColored);
    EXPECT_EQ(gRender.GetBatch().GetVertexCount(), 3u) << "a batchable shader set again does not flush";
}

TEST_F(ShaderTest, ContextRecreatedRebuildsTheShadersWhichStillDraw)
{
    const GLuint before = gRender.mMaterialColored->GetProgram();
    ZShader* fillable = gRender.GetShader("FillableSprite");
    ASSERT_NE(fillable, nullptr);
    ztest::CaptureStdout capture;
    // Stands in for a lost context: the real one stays alive, and the listeners rebuild the
    // shaders before Notify returns, as the checks right after it need.
    NotificationManager::Instance().Notify("ContextRecreated", Any());
    std::string output = capture.Finish();
    EXPECT_NE(output.find("Reloading shader: 'shaders/colored.vp', 'shaders/colored.fp'\n"), std::string::npos);
    EXPECT_NE(gRender.mMaterialColored->GetProgram(), before);
    EXPECT_TRUE(gRender.mMaterialColored->IsLinked());
    // A sampler set once at start-up keeps its unit.
    EXPECT_EQ(UniformInt(*fillable, "gradientTexture"), 1);

    // The coloured material was current: drawing with it goes on to work.
    std::vector<ZVertex> quad = Quad(10.0f, 10.0f, 30.0f, 30.0f, vec4(1.0f, 0.0f, 0.0f, 1.0f));
    // No SetShader comes first, so the red pixel appears only if the rebuild left the new program
    // current with its matrix set.
    gRender.DrawArrays(GL_TRIANGLES, quad.data(), 6);
    gRender.Flush();
    EXPECT_EQ(Pixel(20, 20), kRed);
}
