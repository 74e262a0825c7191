// The renderer's state cache: unchanged values issue no GL call and no flush, the blend table,
// viewport conventions, clears, matrices, state stacks, texture units and the visibility test.
#include "support/GLCallCounter.h"
#include "support/RenderTestFixture.h"

#include "platform/ZPlatform.h"
#include "resources/ZTexture.h"

#include <functional>

// Each test sets state through gRender, then checks GL itself, by reading values back or by
// counting calls, so a cache that disagrees with the driver shows up.
class RenderStateTest : public RenderTest
{
protected:
    void TearDown() override
    {
        // The window size lives in the global platform object and one test changes it to 1000 by
        // 1000, so it is put back before the base class tears down. The check skips this when
        // there is no platform.
        if (gPlatform)
            gPlatform->SetWindowSize(ztest::HeadlessGL::kWidth, ztest::HeadlessGL::kHeight);
        RenderTest::TearDown();
    }

    // Only for names that yield a single value. GL_VIEWPORT or GL_SCISSOR_BOX write four integers
    // and would overrun the local, so those tests query into arrays of four.
    static GLint GetInt(GLenum name)
    {
        GLint value = 0;
        glGetIntegerv(name, &value);
        return value;
    }

    // Leaves three vertices waiting in the batch as a flush detector: a vertex count of 3
    // afterwards means nothing was flushed, 0 means the batch was drawn. The vertices' contents do
    // not matter.
    void PutPendingTriangle()
    {
        ZVertex v[3];
        gRender.DrawArrays(GL_TRIANGLES, v, 3);
    }
};

TEST_F(RenderStateTest, CachedSettersIssueNoCallAndNoFlushWhenUnchanged)
{
    struct Case
    {
        const char* name;
        std::function<void()> set;
    };
    // The values themselves are arbitrary. Each setter runs twice with the same arguments, and
    // only the second run is measured.
    const Case cases[] = {
        {"blend mode", [] { gRender.SetBlendMode(ZBlendMode::Additive); }},
        {"blend switch", [] { gRender.SetBlendEnabled(true); }},
        {"depth test", [] { gRender.SetDepthTest(true); }},
        {"depth write", [] { gRender.SetDepthWrite(true); }},
        {"colour mask", [] { gRender.SetColorMask(false); }},
        {"depth function", [] { gRender.SetDepthFunc(GL_LEQUAL); }},
        {"shader", [] { gRender.SetShader(gRender.mMaterialTextured); }},
        {"viewport", [] { gRender.SetViewport(10, 20, 100, 50); }},
        {"viewport within tolerance", [] { gRender.SetViewport(10, 20, 100, 50); }},
        {"scissor", [] { gRender.SetScissor(5, 6, 70, 80); }},
        {"texture name", [] { gRender.BindTextureId(12345, 2); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The first call may really change the state and so may flush. It has to come before the
        // triangle is queued and before counting starts.
        c.set();
        PutPendingTriangle();
        GLCallCounter counter;
        c.set();
        EXPECT_EQ(counter.Total(), 0) << counter.Describe();
        EXPECT_EQ(gRender.GetBatch().GetVertexCount(), 3u) << "the batch was flushed";
        // Empties the batch for the next case. If its first call changed nothing, the old triangle
        // would stay and the count would be 6 instead of 3.
        gRender.Flush();
    }
    // Takes the arbitrary texture name off unit 2 again.
    gRender.BindTextureId(0, 2);
}

TEST_F(RenderStateTest, RealChangesFlushAndIssueTheirCall)
{
    struct Case
    {
        const char* name;
        std::function<void()> change;
        const char* entry;
    };
    // Each value must differ from the state in force when its case runs, including what earlier
    // cases left behind, or the setter would rightly issue nothing. The scissor test is the
    // exception: it reaches GL even when the value is the same.
    const Case cases[] = {
        {"blend mode", [] { gRender.SetBlendMode(ZBlendMode::Lighten); }, "BlendEquation"},
        {"depth test", [] { gRender.SetDepthTest(true); }, "Enable"},
        {"depth write", [] { gRender.SetDepthWrite(true); }, "DepthMask"},
        {"colour mask", [] { gRender.SetColorMask(false); }, "ColorMask"},
        {"depth function", [] { gRender.SetDepthFunc(GL_GREATER); }, "DepthFunc"},
        {"shader", [] { gRender.SetShader(gRender.mMaterialFont); }, "UseProgram"},
        {"viewport", [] { gRender.SetViewport(1, 2, 30, 40); }, "Viewport"},
        {"scissor", [] { gRender.SetScissor(3, 4, 50, 60); }, "Scissor"},
        {"scissor test, never cached", [] { gRender.SetScissorTest(false); }, "Disable"},
        {"texture", [] { gRender.BindTextureId(777, 1); }, "BindTexture"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PutPendingTriangle();
        // Counting starts after the triangle is queued, so a DrawArrays seen here comes from the
        // flush inside the setter.
        GLCallCounter counter;
        c.change();
        // At least one, because a setter may issue its entry point more than once. The draw below
        // is held to exactly one, so the batch may not be flushed twice.
        EXPECT_GE(counter.Count(c.entry), 1) << counter.Describe();
        EXPECT_EQ(counter.Count("DrawArrays"), 1) << "the pending triangle was drawn first";
        EXPECT_EQ(gRender.GetBatch().GetVertexCount(), 0u);
    }
    // Removes the arbitrary texture name and turns colour writes back on. With the mask off, later
    // draws would leave no colour in the framebuffer.
    gRender.BindTextureId(0, 1);
    gRender.SetColorMask(true);
}

TEST_F(RenderStateTest, BlendModesSetTheTableEquationAndFunction)
{
    struct Case
    {
        ZBlendMode mode;
        GLint equation, source, destination;
    };
    // GL ignores the blend factors for GL_MIN and GL_MAX, so the GL_ONE pairs of Darken and
    // Lighten do not affect the picture; they are checked as state only.
    const Case cases[] = {
        {ZBlendMode::Normal, GL_FUNC_ADD, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
        {ZBlendMode::Premultiplied, GL_FUNC_ADD, GL_ONE, GL_ONE_MINUS_SRC_ALPHA},
        {ZBlendMode::Additive, GL_FUNC_ADD, GL_SRC_ALPHA, GL_ONE},
        {ZBlendMode::Multiply, GL_FUNC_ADD, GL_ZERO, GL_SRC_COLOR},
        {ZBlendMode::Darken, GL_MIN, GL_ONE, GL_ONE},
        {ZBlendMode::Lighten, GL_MAX, GL_ONE, GL_ONE},
        {ZBlendMode::Overlay, GL_FUNC_ADD, GL_DST_COLOR, GL_ONE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(int(c.mode));
        gRender.SetBlendMode(c.mode);
        // SetBlendMode must switch blending on by itself; the test never calls SetBlendEnabled.
        EXPECT_TRUE(glIsEnabled(GL_BLEND));
        EXPECT_EQ(GetInt(GL_BLEND_EQUATION_RGB), c.equation);
        EXPECT_EQ(GetInt(GL_BLEND_SRC_RGB), c.source);
        EXPECT_EQ(GetInt(GL_BLEND_DST_RGB), c.destination);
    }
    // NoBlend switches blending off and leaves the last mode's equation in GL.
    gRender.SetBlendMode(ZBlendMode::Darken);
    // Darken goes first because its GL_MIN differs from GL's default equation, GL_FUNC_ADD.
    // Finding GL_MIN afterwards proves that NoBlend left the equation alone.
    gRender.SetBlendMode(ZBlendMode::NoBlend);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(GetInt(GL_BLEND_EQUATION_RGB), GL_MIN);
    EXPECT_EQ(gRender.GetBlendMode(), ZBlendMode::NoBlend);
}

TEST_F(RenderStateTest, ViewportCountsFromTheTopOfTheWindowAndTheScissorFollows)
{
    // The flip uses the window height, so the size must be set before the viewports. A round 1000
    // keeps the expected values easy to check.
    gPlatform->SetWindowSize(1000, 1000);
    struct Case
    {
        // y counts from the top and glY from the bottom: glY = window height - y - h. For y = 10
        // and h = 100 that is 1000 - 10 - 100 = 890.
        int y, h, glY;
    };
    for (const Case& c : {Case{0, 1000, 0}, Case{10, 100, 890}, Case{900, 100, 0}})
    {
        SCOPED_TRACE(c.y);
        gRender.SetViewport(7, c.y, 50, c.h);
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[0], 7);
        EXPECT_EQ(viewport[1], c.glY);
        EXPECT_EQ(viewport[3], c.h);
        GLint scissor[4] = {};
        glGetIntegerv(GL_SCISSOR_BOX, scissor);
        // No SetScissor is called here: setting the viewport moves the scissor box to the same
        // rectangle.
        EXPECT_EQ(scissor[1], c.glY);
        // The getter reports the rectangle as the caller gave it, counted from the top, while GL
        // holds the flipped one: 10 against 890 in the second case.
        EXPECT_EQ(gRender.GetScissor(), ZRectF(7.0f, float(c.y), 50.0f, float(c.h)));
    }
    // These are the sizes of the last case, 50 by 100.
    EXPECT_EQ(gRender.GetViewportWidth(), 50);
    EXPECT_EQ(gRender.GetViewportHeight(), 100);
}

TEST_F(RenderStateTest, OffScreenTargetsFlipWithTheirOwnHeight)
{
    // As the water does: viewport first, then the 128-high target is bound.
    gRender.SetViewport(0, 0, 128, 128);
    // Changing the target height must send the current viewport and scissor again, because the
    // flip computed for the window no longer fits. Here it becomes 128 - 0 - 128 = 0.
    gRender.SetRenderTargetHeight(128);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[1], 0) << "inside the target, not at window height - 128";
    GLint scissor[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, scissor);
    EXPECT_EQ(scissor[1], 0);

    // With the target bound, the flip uses its height: 128 - 28 - 100 = 0.
    gRender.SetViewport(0, 28, 100, 100);
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[1], 0);

    // Back on the window the same rectangle counts from the window's top again.
    gRender.SetRenderTargetHeight(0);
    // A height of 0 stands for the window. No SetViewport follows, so the new y can only come from
    // SetRenderTargetHeight sending the rectangle again.
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[1], ztest::HeadlessGL::kHeight - 28 - 100);
}

TEST_F(RenderStateTest, ClearingDepthWorksWhileDepthWritesAreOff)
{
    gRender.SetDepthWrite(true);
    // The first clear fills the depth buffer with 0.25 while writes are on, so the second clear
    // has an old value to replace.
    glClearDepthf(0.25f);
    gRender.Clear(GL_DEPTH_BUFFER_BIT);
    gRender.SetDepthWrite(false);
    glClearDepthf(1.0f);
    // GL applies the depth mask to clears as well. Clear therefore has to enable depth writes for
    // its own call and then restore them, in GL and in the cache.
    gRender.Clear(GL_DEPTH_BUFFER_BIT);
    // Starts as the opposite of the expected value, so a query that wrote nothing would fail the
    // test.
    GLboolean mask = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    EXPECT_EQ(mask, GL_FALSE);
    EXPECT_FALSE(gRender.GetDepthWrite());

    // A quad at depth 0.5 passes GL_LESS only if the depth buffer holds 1, not 0.25.
    gRender.SetDepthTest(true);
    std::vector<ZVertex> quad = Quad(0.0f, 0.0f, 50.0f, 50.0f, vec4(1.0f, 0.0f, 0.0f, 1.0f));
    for (ZVertex& v : quad)
        v.mPosition.z = 0.0f;
    gRender.DrawArrays(GL_TRIANGLES, quad.data(), 6);
    // DrawArrays only queues the quad; the flush draws it before the pixel is read.
    gRender.Flush();
    EXPECT_EQ(Pixel(25, 25), kRed);
    gRender.SetDepthTest(false);
}

TEST_F(RenderStateTest, TheCombinedMatrixIsProjectionTimesViewTimesModel)
{
    const mat4x4 model = mat4x4::MakeTranslation(1.0f, 2.0f, 0.0f);
    const mat4x4 view = mat4x4::MakeScale(2.0f, 2.0f, 1.0f);
    const mat4x4 projection = mat4x4::MakeTranslation(0.0f, 0.0f, 5.0f);
    // The matrices are set in an order other than that of the product, so the result must not
    // depend on the order of the calls.
    gRender.SetMatrix(ZMatrixType::View, view);
    gRender.SetMatrix(ZMatrixType::Projection, projection);
    gRender.SetMatrix(ZMatrixType::Model, model);
    EXPECT_EQ(gRender.GetMatrix(ZMatrixType::MVP), projection * view * model);
    // The origin goes to (1, 2, 0) by the model, (2, 4, 0) by the view and (2, 4, 5) by the
    // projection. With model and view swapped it would end at (1, 2, 5).
    EXPECT_EQ(gRender.GetMatrix(ZMatrixType::MVP).TransformPoint(vec3(0.0f, 0.0f, 0.0f)), vec3(2.0f, 4.0f, 5.0f));

    // Translate applies after the existing model transform.
    gRender.SetMatrix(ZMatrixType::Model, mat4x4::MakeScale(3.0f, 3.0f, 1.0f));
    gRender.Translate(vec3(1.0f, 0.0f, 0.0f));
    // Scaling gives (3, 3, 0) and the move then gives (4, 3, 0). Moving first and scaling after
    // would give (6, 3, 0).
    EXPECT_EQ(gRender.GetMatrix(ZMatrixType::Model).TransformPoint(vec3(1.0f, 1.0f, 0.0f)), vec3(4.0f, 3.0f, 0.0f));

    // A reset combined matrix is recomputed by the next query.
    gRender.ResetMatrix(ZMatrixType::MVP);
    EXPECT_NE(gRender.GetMatrix(ZMatrixType::MVP), mat4x4());
    // A type outside the enumeration yields the identity matrix instead of reading past the stored
    // ones.
    EXPECT_EQ(gRender.GetMatrix(static_cast<ZMatrixType>(9)), mat4x4());
}

TEST_F(RenderStateTest, StacksRestoreThroughTheSetters)
{
    // Set before the push, so that the saved rectangle can be told from one that merely follows
    // the viewport.
    gRender.SetScissor(1, 2, 3, 4);
    gRender.PushState(ZRenderState::Scissor);
    gRender.PushState(ZRenderState::Viewport);
    gRender.PushState(ZRenderState::Shader);
    gRender.PushState(ZRenderState::Model);
    gRender.SetScissor(10, 20, 30, 40);
    gRender.SetViewport(0, 0, 64, 64);
    gRender.SetShader(gRender.mMaterialFont);
    gRender.SetMatrix(ZMatrixType::Model, mat4x4::MakeTranslation(9.0f, 9.0f, 9.0f));

    PutPendingTriangle();
    GLCallCounter counter;
    // The model is popped first, while the triangle is still pending; the next pop changes the
    // shader and has to draw it.
    gRender.PopState(ZRenderState::Model);
    EXPECT_EQ(counter.Total(), 0) << "a model pop neither flushes nor calls GL";
    EXPECT_EQ(gRender.GetMatrix(ZMatrixType::Model), mat4x4());
    gRender.PopState(ZRenderState::Shader);
    EXPECT_EQ(gRender.GetCurrentShader(), gRender.mMaterialColored);
    EXPECT_EQ(counter.Count("UseProgram"), 1);
    // The total is still one draw: the shader pop flushed the triangle.
    EXPECT_EQ(counter.Count("DrawArrays"), 1);
    gRender.PopState(ZRenderState::Viewport);
    EXPECT_EQ(gRender.GetViewportWidth(), ztest::HeadlessGL::kWidth);
    EXPECT_GE(counter.Count("Viewport"), 1);
    // The scissor must be popped after the viewport. Restoring a viewport goes through its setter,
    // which also overwrites the scissor rectangle.
    gRender.PopState(ZRenderState::Scissor);
    EXPECT_EQ(gRender.GetScissor(), ZRectF(1.0f, 2.0f, 3.0f, 4.0f));

    // Pops without a push leave everything as it is.
    counter.Reset();
    // The four pushes above have been matched by now, so popping must find the stacks empty and
    // change nothing.
    for (int kind = 0; kind <= 7; ++kind)
        gRender.PopState(static_cast<ZRenderState>(kind));
    EXPECT_EQ(counter.Total(), 0);
    EXPECT_EQ(gRender.GetScissor(), ZRectF(1.0f, 2.0f, 3.0f, 4.0f));
}

TEST_F(RenderStateTest, TextureUnitsBindOnceAndIgnoreBadUnits)
{
    GLCallCounter counter;
    gRender.BindTextureId(41, 3);
    EXPECT_EQ(Stats().mTextureBinds, 1u);
    EXPECT_EQ(counter.Count("ActiveTexture"), 1);
    gRender.BindTextureId(41, 3);
    EXPECT_EQ(Stats().mTextureBinds, 1u);
    // Units 4 and -1 are out of range and ignored: the bind count stays at 1 and unit 3 keeps its
    // texture.
    gRender.BindTextureId(41, 4);
    gRender.BindTextureId(41, -1);
    EXPECT_EQ(Stats().mTextureBinds, 1u);
    EXPECT_EQ(gRender.GetBoundTextureId(3), 41u);

    gRender.UnbindTextureId(41);
    EXPECT_EQ(gRender.GetBoundTextureId(3), 0u);
    // Unbinding leaves unit 0 selected, although the texture was on unit 3. Code that relies on
    // the active unit must not expect the old one.
    EXPECT_EQ(gRender.mActiveTextureUnit, GLenum(GL_TEXTURE0));
    EXPECT_EQ(Stats().mTextureBinds, 1u) << "unbinding counts no binds";
}

TEST_F(RenderStateTest, UnbindingATextureNeitherFlushesNorCountsAndSelectsUnitZero)
{
    ptr<ZTexture> texture = ZTexture::Create();
    gRender.BindTextureId(41, 2);
    gRender.BindTexture(texture.get(), 2);
    // These two must hold first, or the checks after UnbindTexture could pass without it having
    // done anything.
    ASSERT_EQ(gRender.mTextureUnits[2].mTexture, texture.get());
    ASSERT_EQ(gRender.mActiveTextureUnit, GLenum(GL_TEXTURE2));
    // The two binds above have already been counted, so the later comparison needs this starting
    // value.
    const auto binds = Stats().mTextureBinds;

    GLCallCounter counter;
    gRender.UnbindTexture(texture.get());
    EXPECT_EQ(gRender.mTextureUnits[2].mTexture, nullptr);
    EXPECT_EQ(gRender.GetBoundTextureId(2), 0u);
    EXPECT_EQ(gRender.mActiveTextureUnit, GLenum(GL_TEXTURE0));
    EXPECT_EQ(Stats().mTextureBinds, binds) << "unbinding counts no binds";
    EXPECT_EQ(counter.Count("BindTexture"), 1);
    EXPECT_EQ(counter.Count("DrawElements") + counter.Count("DrawArrays"), 0) << "unbinding does not flush";
}

TEST_F(RenderStateTest, VisibilityOfPointsAgainstTheViewport)
{
    auto box = [](float x0, float y0, float x1, float y1) {
        return std::vector<vec3>{{x0, y0, 0.0f}, {x0, y1, 0.0f}, {x1, y1, 0.0f}, {x1, y0, 0.0f}};
    };
    struct Case
    {
        const char* name;
        std::vector<vec3> points;
        bool visible;
    };
    // When the box spans the viewport, none of its corners lies inside, so testing corners one by
    // one would miss it; the extent of the points has to be compared. World y grows upwards, so
    // negative y is below.
    const Case cases[] = {
        {"inside", box(10, 10, 20, 20), true},
        {"overlapping an edge", box(-10, -10, 5, 5), true},
        {"spanning the whole viewport", box(-100, -100, 400, 400), true},
        {"entirely to the right", box(300, 10, 400, 20), false},
        {"entirely below", box(10, -50, 20, -10), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(gRender.IsVisible(c.points.data(), int(c.points.size())), c.visible);
    }

    // An offset viewport (an editor panel) sees the same world through its own rectangle.
    gRender.SetViewport(100, 30, 256, 256);
    // In plain numbers 10 to 20 lies outside a rectangle starting at (100, 30), so comparing world
    // coordinates directly with the viewport would reject this box.
    std::vector<vec3> inside = box(10, 10, 20, 20);
    EXPECT_TRUE(gRender.IsVisible(inside.data(), 4));

    ZBoundingBox spanning(vec2(-1000.0f, -1000.0f), vec2(1000.0f, 1000.0f));
    EXPECT_TRUE(gRender.IsRectVisible(spanning));
    // Its y range overlaps the viewport; only x, from -50 to -20, puts it outside.
    ZBoundingBox aside(vec2(-50.0f, 0.0f), vec2(-20.0f, 10.0f));
    EXPECT_FALSE(gRender.IsRectVisible(aside));

    Stats().DisableVisibilityChecks = true;
    std::vector<vec3> far = box(5000, 5000, 5001, 5001);
    EXPECT_TRUE(gRender.IsVisible(far.data(), 4));
    // The same points are rejected once the switch is off, so it was the switch that made them
    // visible.
    Stats().DisableVisibilityChecks = false;
    EXPECT_FALSE(gRender.IsVisible(far.data(), 4));
}

TEST_F(RenderStateTest, PointsThatDoNotProjectDoNotMakeABoxVisible)
{
    // A projection whose w is 0 at x = 0: the first point cannot be projected. The remaining
    // points lie to the right of the viewport, so the box must not count from the origin.
    float values[16] = {1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0};
    // The array is column-major, so its fourth value makes w equal to x. With identity view and
    // model, the last two points divide by 1 and keep y at 3 and 5, beyond the clip range of -1 to
    // 1.
    gRender.SetMatrix(ZMatrixType::Projection, mat4x4(values));
    std::vector<vec3> points = {{0.0f, 0.0f, 0.0f}, {1.0f, 3.0f, 0.0f}, {1.0f, 5.0f, 0.0f}};
    // Starts true, so the false below must have been written by ProjectToScreen.
    bool ok = true;
    gRender.ProjectToScreen(points[0], &ok);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(gRender.IsVisible(points.data(), 3));
}
