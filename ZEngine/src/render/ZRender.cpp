// The renderer: state cache, matrices and stacks, frames, start-up and the built-in shaders.
#include "render/ZRender.h"

#include "core/NotificationManager.h"
#include "core/RegisterType.h"
#include "platform/ZPlatform.h"
#include "render/ZEngineStats.h"
#include "render/ZGLDispatch.h"
#include "render/ZMaterialColored.h"
#include "render/ZMaterialFont.h"
#include "render/ZMaterialTextured.h"
#include "render/ZMaterialTexturedSolid.h"
#include "render/ZRenderBatch.h"
#include "render/ZShader.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

// Keeps a copy of the GL state in front of the driver and sends geometry through a batch. A cached
// switch returns early when nothing changes; otherwise it flushes the batch, so queued draws go
// out under the old state, then updates the copy and GL. Shape helpers select the coloured
// material and end in DrawArrays or DrawElements, which offer the geometry to the batch and fall
// back to DrawDirect. The batch's flush comes back through the same two functions. InitState must
// have created the vertex array and buffers before anything is drawn, and Init needs a current GL
// context for its shaders.
ZRender gRender;

namespace
{
// Serves as the comparison value in ScreenProjection and as the fallback GetMatrix returns by
// reference, so it needs static lifetime.
const mat4x4 kIdentity;

// The renderer's notion of an unchanged rectangle component: relative difference below 1e-6.
bool SameComponent(float current, float next)
{
    // Dividing by the new value makes the tolerance relative, and 1 stands in when it is zero to
    // avoid a division by zero. For example, 800 against 801 gives about 0.00125 and counts as a
    // change.
    float base = next == 0.0f ? 1.0f : next;
    return std::fabs((current - next) / base) < 1e-6f;
}

// Lets SetViewport and SetScissor, which take whole pixels, recognise the float rectangle they
// stored earlier.
bool SameRect(const ZRectF& rect, int x, int y, int w, int h)
{
    return SameComponent(rect.Position().x, float(x)) && SameComponent(rect.Position().y, float(y)) &&
           SameComponent(rect.Size().x, float(w)) && SameComponent(rect.Size().y, float(h));
}

// Without a platform the size is 0, so callers need no null test of their own.
int WindowWidth()
{
    return gPlatform ? gPlatform->GetWindowWidth() : 0;
}

int WindowHeight()
{
    return gPlatform ? gPlatform->GetWindowHeight() : 0;
}

GLboolean GLBool(bool value)
{
    return value ? GL_TRUE : GL_FALSE;
}
} // namespace

// The global gRender is constructed during static initialization, before a GL context can be
// expected, so GL calls belong in InitState or Init and not here.
ZRender::ZRender() : mBatch(std::make_unique<ZRenderBatch>(*this))
{
}

// Defined here because destroying the owned batch needs the complete ZRenderBatch type, which this
// file includes.
ZRender::~ZRender() = default;

ZMetaData* ZRender::GetMetaData() const
{
    // The leading :: is needed: inside the class the plain name finds this member and hides the
    // free template.
    return ::GetMetaData<ZRender>();
}

void ZRender::Reflect(ZMetaData& meta)
{
    meta.AddConstructor<ZRender>().AddBase<ZObject, ZRender>();
}

namespace
{
// The variable exists for its initializer, which registers the type during static initialization.
const bool sRenderRegistered = [] {
    RegisterType<ZRender>("ZRender", &ZRender::Reflect);
    return true;
}();
} // namespace

// ---------------------------------------------------------------------------------------------
// Start-up

void ZRender::InitState()
{
    glGenVertexArrays(1, &mVertexArray);
    glGenBuffers(1, &mVertexBuffer);
    glGenBuffers(1, &mIndexBuffer);

    // The order matters: glVertexAttribPointer stores the buffer bound at that moment in the bound
    // vertex array. Both must be bound first, and DrawDirect later gets the whole layout back by
    // binding the vertex array.
    glBindVertexArray(mVertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, mVertexBuffer);
    // The offsets follow from the field sizes: 3 floats end at byte 12, 2 more at 20, 4 more at 36
    // and the last 3 at 48. Reordering or resizing the fields of ZVertex means changing these
    // numbers, and the attribute indices must match the shaders' inputs.
    const GLsizei stride = sizeof(ZVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(20));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(36));
    // The vertex array is released first, so the unbinding that follows does not alter what it
    // recorded.
    glBindVertexArray(0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    gGL.Disable(GL_CULL_FACE);
    gGL.Disable(GL_DITHER);
    gGL.ClearColor(mClearColor.r, mClearColor.g, mClearColor.b, mClearColor.a);
    Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // The cached values are written straight to GL. The setters would compare them with the same
    // cache, find no difference and return without a GL call.
    mBlendEnabled ? gGL.Enable(GL_BLEND) : gGL.Disable(GL_BLEND);
    mDepthTest ? gGL.Enable(GL_DEPTH_TEST) : gGL.Disable(GL_DEPTH_TEST);
    gGL.DepthMask(GLBool(mDepthWrite));
    gGL.ColorMask(GLBool(mColorMask), GLBool(mColorMask), GLBool(mColorMask), GLBool(mColorMask));
    gGL.DepthFunc(mDepthFunc);
    if (mBlendMode != ZBlendMode::NoBlend)
        ApplyBlendFunction(mBlendMode);

    ResetTextureUnits();
    gGL.ActiveTexture(GL_TEXTURE0);
    mActiveTextureUnit = GL_TEXTURE0;
}

std::string ZRender::GetGrabFragmentPath() const
{
    // Reads mExtensions, so Init must have filled it; with an empty set both tests fail and the
    // plain shader is chosen. ARM wins when both extensions are present.
    if (HasExtension("GL_ARM_shader_framebuffer_fetch"))
        return "shaders/texturedGrabARM.fp";
    if (HasExtension("GL_EXT_shader_framebuffer_fetch"))
        return "shaders/texturedGrabEXT.fp";
    return "shaders/texturedGrab.fp";
}

ZShader* ZRender::KeepBuiltIn(ZShader* shader)
{
    // Built-in shaders live as long as the program: they stay reachable from this list, which is
    // never destroyed, so that nothing at exit runs after the notification tables are gone.
    static std::vector<ZShader*>* sBuiltIns = new std::vector<ZShader*>();
    // Returns its argument so that creating and keeping a shader fit in one expression.
    sBuiltIns->push_back(shader);
    return shader;
}

// Leaves the new program current, because setting uniform values needs that. The caller adds its
// uniforms, calls LocateUniforms, sets start values and ends with Unuse.
ZShader* ZRender::BuildShader(const std::string& name, const std::string& vertex, const std::string& fragment)
{
    ZShader* shader = KeepBuiltIn(new ZShader(name));
    shader->SetSources(vertex, fragment);
    shader->Build();
    shader->Use();
    return shader;
}

void ZRender::Init()
{
    ResetTextureUnits();

    // glGetString can return null, for instance without a current context, and null must not reach
    // %s; hence the empty strings below.
    const char* vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* shading = reinterpret_cast<const char*>(glGetString(GL_SHADING_LANGUAGE_VERSION));
    std::printf("GL vendor: %s\n", vendor ? vendor : "");
    std::printf("GL version: %s\n", version ? version : "");
    std::printf("GL shaders version: %s\n", shading ? shading : "");
    std::printf("GL extensions:\n");

    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // Core profiles return null for this query. The set then stays empty and HasExtension answers
    // false for any name.
    if (extensions)
    {
        std::printf("Supported extensions:\n");
        std::istringstream stream(extensions);
        std::string name;
        // Extraction splits at white space, so a trailing blank in the list yields no empty name.
        while (stream >> name)
        {
            std::printf("- %s\n", name.c_str());
            mExtensions.insert(name);
        }
    }
    // Must test the same two extensions as GetGrabFragmentPath: the flag decides whether the
    // chosen fragment shader is given a grab texture sampler.
    mFramebufferFetch =
        HasExtension("GL_ARM_shader_framebuffer_fetch") || HasExtension("GL_EXT_shader_framebuffer_fetch");

    // The screen-grab shader: framebuffer fetch when the GL has it, else the grab texture on unit 1.
    ZShader* grab = BuildShader("texturedGrab", "shaders/texturedGrab.vp", GetGrabFragmentPath());
    if (!mFramebufferFetch)
        grab->AddUniformInt("vGrabPassTexture");
    // Uniforms are declared before LocateUniforms and given values after it, while the program is
    // still current.
    grab->AddUniformInt("vTexture");
    grab->AddUniformMatrix4("vMVPMatrix");
    grab->AddUniformFloat2("vScreenSize");
    grab->LocateUniforms();
    // A sampler uniform holds a texture unit number, not a texture name: 0 for the sprite's
    // texture here, and 1 for the grabbed screen when there is no framebuffer fetch.
    grab->SetUniformInt("vTexture", 0);
    if (!mFramebufferFetch)
        grab->SetUniformInt("vGrabPassTexture", 1);
    // This is just the size at start-up; UpdateGrabScreenSize refreshes it when the shader is
    // selected or the viewport changes.
    grab->SetUniformFloat2("vScreenSize", float(WindowWidth()), float(WindowHeight()));
    grab->Unuse();
    mShaderTexturedGrab = grab;

    mMaterialTextured = KeepBuiltIn(new ZMaterialTextured());
    mMaterialTextured->Setup();
    mMaterialTexturedSolid = KeepBuiltIn(new ZMaterialTexturedSolid());
    mMaterialTexturedSolid->Setup();
    mMaterialColored = KeepBuiltIn(new ZMaterialColored());
    mMaterialColored->Setup();
    mMaterialFont = KeepBuiltIn(new ZMaterialFont());
    mMaterialFont->Setup();

    // Walks the addresses of the two members so that the same steps fill both. The slot picks the
    // name and the name gives the paths: mShaderSdf loads shaders/sdf.vp and shaders/sdf.fp.
    for (ZShader** slot : {&mShaderTexturedSelected, &mShaderSdf})
    {
        const std::string name = slot == &mShaderSdf ? "sdf" : "texturedSelected";
        ZShader* shader = BuildShader(name, "shaders/" + name + ".vp", "shaders/" + name + ".fp");
        shader->AddUniformInt("vTexture");
        shader->AddUniformMatrix4("vMVPMatrix");
        shader->LocateUniforms();
        shader->Unuse();
        *slot = shader;
    }

    // Registered under their own names for GetShader. Names must differ, since a later entry
    // replaces an earlier one with the same key.
    for (ZShader* shader : {mShaderTexturedGrab, mMaterialTextured, mMaterialTexturedSolid, mShaderTexturedSelected,
                            mMaterialColored, mMaterialFont, mShaderSdf})
        mShaders[shader->GetName()] = shader;

    // Has no member of its own and is reached through GetShader("FillableSprite").
    ZShader* fillable = BuildShader("FillableSprite", "shaders/FillableSprite.vp", "shaders/FillableSprite.fp");
    fillable->AddUniformInt("mainTexture");
    fillable->AddUniformInt("gradientTexture");
    fillable->AddUniformFloat("fillValue");
    fillable->AddUniformFloat("minGradient");
    fillable->AddUniformFloat("maxGradient");
    fillable->AddUniformMatrix4("vMVPMatrix");
    fillable->LocateUniforms();
    fillable->SetUniformInt("mainTexture", 0);
    fillable->SetUniformInt("gradientTexture", 1);
    fillable->SetUniformFloat("fillValue", 0.0f);
    fillable->SetUniformFloat("minGradient", 0.0f);
    fillable->SetUniformFloat("maxGradient", 0.0f);
    fillable->Unuse();
    // The fill value and gradient limits are uniforms and so apply to a whole draw call. Marked
    // non-batchable, the shader makes SetShader flush even when it is already current, so a caller
    // that selects it again before changing a uniform gets its earlier sprites drawn with the old
    // values.
    fillable->SetBatchable(false);
    mShaders[fillable->GetName()] = fillable;

    // The programs were switched with raw GL above; the cache must not believe one is current.
    mShader = nullptr;
    SetShader(mMaterialColored);
    SetBlendMode(ZBlendMode::Normal);
}

bool ZRender::HasExtension(const char* name) const
{
    // A null name counts as not supported.
    return name && mExtensions.count(name) != 0;
}

int ZRender::GetGLVersion()
{
    // Zero means not asked yet. Failure is stored as 1, which also stops further queries, so the
    // first call has to wait until a context is current.
    if (mGLVersion != 0)
        return mGLVersion;
    const char* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!text)
    {
        mGLVersion = 1;
        return mGLVersion;
    }
    // Skips the ten characters that OpenGL ES puts before its number. The text "OpenGL ES 3.2"
    // then reads as 3 and 2 and gives 320, while a desktop "4.6.0" gives 460.
    if (std::strncmp(text, "OpenGL ES ", 10) == 0)
        text += 10;
    char* end = nullptr;
    long major = std::strtol(text, &end, 10);
    // strtol leaves end at the start when it finds no digits. Text such as "OpenGL ES-CM 1.1",
    // which lacks the exact prefix, ends up here and yields 1.
    if (end == text || *end != '.')
    {
        mGLVersion = 1;
        return mGLVersion;
    }
    // Parsing stops at the first non-digit, so a release number or vendor text after the minor
    // version is ignored.
    long minor = std::strtol(end + 1, &end, 10);
    mGLVersion = static_cast<int32_t>(major * 100 + minor * 10);
    std::printf("Detected GL version: %d\n", mGLVersion);
    return mGLVersion;
}

ZShader* ZRender::GetShader(const std::string& name) const
{
    // Uses find and not operator[], which would insert a null entry for an unknown name and is not
    // available in a const method.
    auto it = mShaders.find(name);
    return it == mShaders.end() ? nullptr : it->second;
}

// ---------------------------------------------------------------------------------------------
// Frames

void ZRender::BeginFrame()
{
    // The counters are cleared before the observers run, so whatever they draw counts toward the
    // new frame.
    ZEngineStats::Instance()->ResetCounters();
    NotificationManager::Instance().Notify("OnFrameStart", Any());
}

void ZRender::EndFrame()
{
    // Observers are told before the flush, so anything they queue still belongs to this frame.
    NotificationManager::Instance().Notify("OnFrameEnd", Any());
    Flush();
    ++mFrameCount;
}

void ZRender::Flush()
{
    mBatch->Flush();
}

// ---------------------------------------------------------------------------------------------
// Viewport and scissor

int ZRender::GetRenderTargetHeight() const
{
    // Zero stands for drawing to the window, whose height is then asked for afresh on each call.
    return mRenderTargetHeight > 0 ? mRenderTargetHeight : WindowHeight();
}

void ZRender::SetRenderTargetHeight(int height)
{
    // Negative heights become 0 before the comparison, so -1 and 0 both mean the window and
    // switching between them costs nothing.
    height = height > 0 ? height : 0;
    if (height == mRenderTargetHeight)
        return;
    Flush();
    mRenderTargetHeight = height;
    // The stored rectangles have not changed, but their GL positions depend on the target height.
    // SetViewport and SetScissor would return early here, so both are sent directly.
    ApplyViewportAndScissor();
}

void ZRender::ApplyViewportAndScissor()
{
    // Stored rectangles count y downward from the top while GL counts upward from the bottom. With
    // a target 720 high, a rectangle at y 100 and 200 high starts at 720 - 100 - 200 = 420 for GL.
    const int targetHeight = GetRenderTargetHeight();
    const int vx = int(mViewportRect.Position().x), vy = int(mViewportRect.Position().y);
    const int vw = int(mViewportRect.Size().x), vh = int(mViewportRect.Size().y);
    gGL.Viewport(vx, targetHeight - vy - vh, vw, vh);
    const int sx = int(mScissorRect.Position().x), sy = int(mScissorRect.Position().y);
    const int sw = int(mScissorRect.Size().x), sh = int(mScissorRect.Size().y);
    gGL.Scissor(sx, targetHeight - sy - sh, sw, sh);
}

void ZRender::SetViewport(int x, int y, int w, int h)
{
    // An unchanged viewport returns before the scissor is touched, so a narrower scissor set in
    // between survives.
    if (SameRect(mViewportRect, x, y, w, h))
        return;
    Flush();
    mViewportRect = ZRectF(float(x), float(y), float(w), float(h));
    gGL.Viewport(x, GetRenderTargetHeight() - y - h, w, h);
    // A new viewport also resets the scissor to the same area. A caller that wants a smaller
    // scissor must set it afterwards.
    SetScissor(x, y, w, h);
    UpdateGrabScreenSize();
    UpdateGrabTarget();
}

void ZRender::SetViewportRect(const ZRectI& rect)
{
    SetViewport(rect.GetX(), rect.GetY(), rect.GetWidth(), rect.GetHeight());
}

void ZRender::SetScissor(int x, int y, int w, int h)
{
    if (SameRect(mScissorRect, x, y, w, h))
        return;
    Flush();
    mScissorRect = ZRectF(float(x), float(y), float(w), float(h));
    // Same flip from top-down to bottom-up as for the viewport. The rectangle takes effect while
    // SetScissorTest has the test switched on.
    gGL.Scissor(x, GetRenderTargetHeight() - y - h, w, h);
}

void ZRender::SetScissorTest(bool on)
{
    // This switch is not cached: each call flushes and reaches GL, even when it repeats the
    // current setting.
    Flush();
    on ? gGL.Enable(GL_SCISSOR_TEST) : gGL.Disable(GL_SCISSOR_TEST);
}

// ---------------------------------------------------------------------------------------------
// Matrices and state stacks

void ZRender::SetMatrix(ZMatrixType type, const mat4x4& m)
{
    switch (type)
    {
    case ZMatrixType::Model:
        // A model change does not flush, unlike view and projection, so moving from object to
        // object does not break up the batch.
        mModelMatrix = m;
        break;
    case ZMatrixType::View:
        // Flushed before the assignment, because queued draws must go out with the view they were
        // issued under; the projection case does the same.
        Flush();
        mViewMatrix = m;
        break;
    case ZMatrixType::Projection:
        Flush();
        mProjectionMatrix = m;
        break;
    // The combined matrix cannot be set from here; it is derived from the other three and rebuilt
    // by UpdateMVP.
    default:
        break;
    }
    mMVPDirty = true;
}

// Returns a reference to the live member, so a caller that wants to restore a matrix later must
// copy it. Asking for the combined matrix may recompute it, which is why the method is not const.
const mat4x4& ZRender::GetMatrix(ZMatrixType type)
{
    switch (type)
    {
    case ZMatrixType::Model:
        return mModelMatrix;
    case ZMatrixType::View:
        return mViewMatrix;
    case ZMatrixType::Projection:
        return mProjectionMatrix;
    case ZMatrixType::MVP:
        UpdateMVP();
        return mMVPMatrix;
    }
    return kIdentity;
}

void ZRender::ResetMatrix(ZMatrixType type)
{
    switch (type)
    {
    case ZMatrixType::Model:
        mModelMatrix = mat4x4();
        break;
    case ZMatrixType::View:
        Flush();
        mViewMatrix = mat4x4();
        break;
    case ZMatrixType::Projection:
        Flush();
        mProjectionMatrix = mat4x4();
        break;
    case ZMatrixType::MVP:
        Flush();
        mMVPMatrix = mat4x4();
        break;
    }
    mMVPDirty = true;
}

void ZRender::Translate(const vec3& t)
{
    // *= applies its right operand after the matrix on the left, so the shift comes after the
    // existing model transform. On a model scaled by 2, a translation of 10 moves the result by
    // 10, not 20.
    mModelMatrix *= mat4x4::MakeTranslation(t.x, t.y, t.z);
    mMVPDirty = true;
}

void ZRender::UpdateMVP()
{
    if (!mMVPDirty)
        return;
    // Points pass through model, view and projection in this order. The product is formed on
    // demand, so several matrix changes between two draws cost one rebuild.
    mat4x4 mvp = mModelMatrix;
    mvp *= mViewMatrix;
    mvp *= mProjectionMatrix;
    mMVPMatrix = mvp;
    mMVPDirty = false;
}

// Saves the cached values without flushing or calling GL. Each kind has its own stack, so pushes
// of different kinds need not be nested.
void ZRender::PushState(ZRenderState kind)
{
    switch (kind)
    {
    case ZRenderState::Shader:
        mShaderStack.push_back(mShader);
        break;
    case ZRenderState::Model:
        mModelStack.push_back(mModelMatrix);
        break;
    case ZRenderState::View:
        mViewStack.push_back(mViewMatrix);
        break;
    case ZRenderState::Projection:
        mProjectionStack.push_back(mProjectionMatrix);
        break;
    case ZRenderState::MVP:
        // The saved product must reflect the current matrices, so pending changes are folded in
        // first.
        UpdateMVP();
        mMVPStack.push_back(mMVPMatrix);
        break;
    case ZRenderState::Scissor:
        mScissorStack.push_back(mScissorRect);
        break;
    case ZRenderState::Viewport:
        mViewportStack.push_back(mViewportRect);
        break;
    }
}

// A pop without a matching push leaves the state as it is.
void ZRender::PopState(ZRenderState kind)
{
    switch (kind)
    {
    case ZRenderState::Shader:
        if (mShaderStack.empty())
            return;
        {
            // The shader may be null if none was current at the push; SetShader then leaves no
            // program in use.
            ZShader* shader = mShaderStack.back();
            mShaderStack.pop_back();
            SetShader(shader);
        }
        break;
    case ZRenderState::Model:
        if (mModelStack.empty())
            return;
        mModelMatrix = mModelStack.back();
        mModelStack.pop_back();
        mMVPDirty = true;
        break;
    case ZRenderState::View:
        if (mViewStack.empty())
            return;
        // Placed after the empty test, so an unmatched pop does not flush.
        Flush();
        mViewMatrix = mViewStack.back();
        mViewStack.pop_back();
        mMVPDirty = true;
        break;
    case ZRenderState::Projection:
        if (mProjectionStack.empty())
            return;
        Flush();
        mProjectionMatrix = mProjectionStack.back();
        mProjectionStack.pop_back();
        mMVPDirty = true;
        break;
    case ZRenderState::MVP:
        if (mMVPStack.empty())
            return;
        mMVPMatrix = mMVPStack.back();
        mMVPStack.pop_back();
        break;
    case ZRenderState::Scissor:
        if (mScissorStack.empty())
            return;
        {
            ZRectF r = mScissorStack.back();
            mScissorStack.pop_back();
            // Restored through the setter, which skips equal rectangles, flushes and flips y. The
            // stored values came from whole numbers, so the conversion to int does not cut
            // anything off.
            SetScissor(int(r.Position().x), int(r.Position().y), int(r.Size().x), int(r.Size().y));
        }
        break;
    case ZRenderState::Viewport:
        if (mViewportStack.empty())
            return;
        {
            ZRectF r = mViewportStack.back();
            mViewportStack.pop_back();
            // Restoring a different viewport overwrites the scissor too. When both were pushed,
            // pop the viewport first and the scissor second.
            SetViewport(int(r.Position().x), int(r.Position().y), int(r.Size().x), int(r.Size().y));
        }
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// Cached switches

void ZRender::UpdateGrabScreenSize()
{
    // Kept in step with the window whenever it may have changed, not only when the grab shader
    // is switched to: a grab shader that stays current would otherwise keep a stale size.
    if (mShaderTexturedGrab && mShader == mShaderTexturedGrab)
        mShaderTexturedGrab->SetUniformFloat2("vScreenSize", float(WindowWidth()), float(WindowHeight()));
}

void ZRender::SetShader(ZShader* shader)
{
    if (shader == mShader)
    {
        // Selecting a non-batchable shader again still flushes, because the caller may be about to
        // change uniforms that queued draws depend on.
        if (shader && !shader->IsBatchable())
            Flush();
        return;
    }
    Flush();
    // A program that did not link is never made current: GL would keep the previous one while the
    // cache named this one. Drawing waits for a shader that works.
    if (shader && shader->IsLinked())
    {
        // The cache and the program are both set before the screen size is sent:
        // UpdateGrabScreenSize compares with mShader, and a GL uniform goes to the program in use.
        mShader = shader;
        gGL.UseProgram(shader->GetProgram());
        UpdateGrabScreenSize();
    }
    else
    {
        gGL.UseProgram(0);
        // With null stored, DrawDirect skips its draws. A shader that was refused differs from the
        // cache, so selecting it again repeats the link test.
        mShader = nullptr;
    }
}

// Sets equation and factors without checking the cache or flushing; SetBlendMode does both before
// calling it.
void ZRender::ApplyBlendFunction(ZBlendMode mode)
{
    switch (mode)
    {
    // Source times alpha plus destination times the rest: 1.0 at alpha 0.25 over 0.5 gives 0.25 +
    // 0.375 = 0.625.
    case ZBlendMode::Normal:
        gGL.BlendEquation(GL_FUNC_ADD);
        gGL.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        break;
    // The source colour is expected to be multiplied by its alpha already, so it enters with
    // factor 1.
    case ZBlendMode::Premultiplied:
        gGL.BlendEquation(GL_FUNC_ADD);
        gGL.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case ZBlendMode::Additive:
        gGL.BlendEquation(GL_FUNC_ADD);
        gGL.BlendFunc(GL_SRC_ALPHA, GL_ONE);
        break;
    // The source term is dropped and the destination is scaled by the source: 0.5 over 0.8 gives
    // 0.4.
    case ZBlendMode::Multiply:
        gGL.BlendEquation(GL_FUNC_ADD);
        gGL.BlendFunc(GL_ZERO, GL_SRC_COLOR);
        break;
    // GL_MIN and GL_MAX compare the raw colours and ignore the factors, so the factors set here
    // and for Lighten do not affect the result.
    case ZBlendMode::Darken:
        gGL.BlendEquation(GL_MIN);
        gGL.BlendFunc(GL_ONE, GL_ONE);
        break;
    case ZBlendMode::Lighten:
        gGL.BlendEquation(GL_MAX);
        gGL.BlendFunc(GL_ONE, GL_ONE);
        break;
    // Gives destination times (1 + source), which brightens up to double: source 0.5 over 0.4
    // gives 0.6, and black leaves the destination unchanged.
    case ZBlendMode::Overlay:
        gGL.BlendEquation(GL_FUNC_ADD);
        gGL.BlendFunc(GL_DST_COLOR, GL_ONE);
        break;
    // Blending is switched off in this mode, so the previous equation and factors may stay in GL.
    case ZBlendMode::NoBlend:
        break;
    }
}

void ZRender::SetBlendMode(ZBlendMode mode)
{
    if (mode == mBlendMode)
        return;
    Flush();
    mBlendMode = mode;
    // Keeps the switch in step with the mode: leaving NoBlend turns blending on again, and
    // entering it turns blending off.
    SetBlendEnabled(mode != ZBlendMode::NoBlend);
    ApplyBlendFunction(mode);
}

void ZRender::SetBlendEnabled(bool on)
{
    if (on == mBlendEnabled)
        return;
    Flush();
    // The mode and its factors stay as they are, so switching blending back on resumes the same
    // mode.
    mBlendEnabled = on;
    on ? gGL.Enable(GL_BLEND) : gGL.Disable(GL_BLEND);
}

void ZRender::SetDepthTest(bool on)
{
    if (on == mDepthTest)
        return;
    Flush();
    mDepthTest = on;
    on ? gGL.Enable(GL_DEPTH_TEST) : gGL.Disable(GL_DEPTH_TEST);
}

void ZRender::SetDepthWrite(bool on)
{
    if (on == mDepthWrite)
        return;
    Flush();
    mDepthWrite = on;
    gGL.DepthMask(GLBool(on));
}

void ZRender::SetColorMask(bool on)
{
    if (on == mColorMask)
        return;
    Flush();
    mColorMask = on;
    // One flag drives all four channels, so colour writing is on or off as a whole.
    gGL.ColorMask(GLBool(on), GLBool(on), GLBool(on), GLBool(on));
}

void ZRender::SetDepthFunc(GLenum func)
{
    if (func == mDepthFunc)
        return;
    Flush();
    mDepthFunc = func;
    gGL.DepthFunc(func);
}

void ZRender::SetClearColor(const vec4& c)
{
    SetClearColor(c.x, c.y, c.z, c.w);
}

void ZRender::SetClearColor(float r, float g, float b, float a)
{
    mClearColor = ZColor(r, g, b, a);
    // No flush is needed: the clear colour does not affect draws, and Clear flushes the batch
    // itself.
    gGL.ClearColor(r, g, b, a);
}

vec4 ZRender::GetClearColor() const
{
    return vec4(mClearColor.r, mClearColor.g, mClearColor.b, mClearColor.a);
}

void ZRender::Clear(GLbitfield mask)
{
    // Queued draws were issued before the clear; sent later, they would appear on top of the
    // cleared target.
    Flush();
    const bool depthWrite = mDepthWrite;
    // GL applies the depth mask to clears as well, so with depth writing off the depth buffer
    // would keep its old contents. The colour mask and the scissor also limit a clear, and they
    // are left as they are.
    if (!depthWrite)
        SetDepthWrite(true);
    gGL.Clear(mask);
    // Returns early if depth writing was on to begin with.
    SetDepthWrite(depthWrite);
}

// ---------------------------------------------------------------------------------------------
// Texture units

void ZRender::SelectTextureUnit(int unit)
{
    // glBindTexture acts on the active unit, so this must precede a bind. The unit is not checked
    // here; callers pass one below kTextureUnits.
    const GLenum glUnit = GLenum(GL_TEXTURE0 + unit);
    if (mActiveTextureUnit != glUnit)
    {
        gGL.ActiveTexture(glUnit);
        mActiveTextureUnit = glUnit;
    }
}

void ZRender::BindTextureId(GLuint name, int unit)
{
    if (unit < 0 || unit >= kTextureUnits)
        return;
    TextureUnit& slot = mTextureUnits[unit];
    // Binding the name a unit already holds costs no flush, so successive draws with one texture
    // can stay in one batch.
    if (slot.mId == name)
        return;
    // The unit now holds a bare GL name, so the texture object recorded for it no longer applies.
    slot.mTexture = nullptr;
    // Must come before the bind, since queued draws still sample the texture this unit held.
    Flush();
    SelectTextureUnit(unit);
    slot.mId = name;
    gGL.BindTexture(GL_TEXTURE_2D, name);
    // Counts real binds; repeated requests returned earlier.
    ZEngineStats::Instance()->mTextureBinds++;
}

void ZRender::UnbindTextureId(GLuint name)
{
    for (int unit = 0; unit < kTextureUnits; ++unit)
    {
        // A unit holding a texture object stores that texture's GL name too, so the name decides.
        TextureUnit& slot = mTextureUnits[unit];
        // The loop goes on after a match, because one texture can be bound to several units.
        if (slot.mId != name)
            continue;
        SelectTextureUnit(unit);
        gGL.BindTexture(GL_TEXTURE_2D, 0);
        // Forgetting the name matters because GL may hand a deleted name out again; a stale entry
        // would make BindTextureId skip the bind for the new texture.
        slot = TextureUnit();
    }
    SelectTextureUnit(0);
}

void ZRender::ResetTextureUnits()
{
    for (int unit = 0; unit < kTextureUnits; ++unit)
    {
        // Calls GL without consulting the cache, which cannot be relied on when this runs at
        // start-up; afterwards the two agree.
        gGL.ActiveTexture(GLenum(GL_TEXTURE0 + unit));
        mActiveTextureUnit = GLenum(GL_TEXTURE0 + unit);
        gGL.BindTexture(GL_TEXTURE_2D, 0);
        mTextureUnits[unit] = TextureUnit();
    }
    SelectTextureUnit(0);
}

GLuint ZRender::GetBoundTextureId(int unit) const
{
    // An invalid unit gives 0, the same answer as an empty one.
    return unit >= 0 && unit < kTextureUnits ? mTextureUnits[unit].mId : 0;
}

// ---------------------------------------------------------------------------------------------
// Visibility

bool ZRender::IsRectVisible(const ZBoundingBox& box)
{
    // The box is taken as flat: its x and y extents are tested at z = 0 and its depth is ignored.
    const vec3 corners[4] = {
        {box.mMin.x, box.mMin.y, 0.0f},
        {box.mMin.x, box.mMax.y, 0.0f},
        {box.mMax.x, box.mMax.y, 0.0f},
        {box.mMax.x, box.mMin.y, 0.0f},
    };
    return IsVisible(corners, 4);
}

bool ZRender::IsVisible(const ZVertex* vertices, int count)
{
    // Tested here as well as in the overload below, to avoid copying the positions for nothing.
    if (ZEngineStats::Instance()->DisableVisibilityChecks)
        return true;
    std::vector<vec3> points;
    // A negative count would turn into a huge size_t, so it reserves nothing; the loop then adds
    // no points and the answer is false.
    points.reserve(count > 0 ? size_t(count) : 0);
    for (int i = 0; i < count; ++i)
        points.push_back(vertices[i].mPosition);
    return IsVisible(points.data(), int(points.size()));
}

// One projected point inside the viewport settles the answer. Otherwise the rectangle around the
// projected points is intersected with the viewport, which catches shapes larger than the screen:
// corners at (-100, -100) and (900, 700) are both outside 800 by 600, yet the overlap is the full
// screen. The rectangle can overlap where the shape itself does not, so true means possibly
// visible.
bool ZRender::IsVisible(const vec3* points, int count)
{
    ZEngineStats* stats = ZEngineStats::Instance();
    if (stats->DisableVisibilityChecks)
        return true;

    // Projected points count from the viewport's lower-left corner, so they are compared with
    // the viewport in its own coordinates; its window position (top-down) plays no part.
    const float width = mViewportRect.Size().x;
    const float height = mViewportRect.Size().y;
    const ZRectF viewport(0.0f, 0.0f, width, height);
    // One product of the matrices serves every point.
    const mat4x4 mvp = ScreenProjection();
    ZRectF screen;
    bool started = false;
    for (int i = 0; i < count; ++i)
    {
        bool ok = false;
        vec3 p = ProjectWith(mvp, points[i], &ok);
        // A point with w = 0 has no screen position and is left out of the rectangle.
        if (!ok)
            continue;
        const vec2 point(p.x, p.y);
        if (viewport.Contains(point))
            return true;
        // The screen rectangle starts at the first point that projected, not at the origin.
        if (!started)
        {
            screen = ZRectF(point, vec2(0.0f, 0.0f));
            started = true;
        }
        else
        {
            screen = screen.Union(ZRectF(point, vec2(0.0f, 0.0f)));
        }
    }
    // Reached with no points at all, or with none that could be projected.
    if (!started)
        return false;
    ZRectF overlap = viewport.Intersection(screen);
    // Both sides must be close to zero for a negative answer. A horizontal line crossing the
    // screen has an overlap of zero height but full width, and it must count as visible.
    return !(std::fabs(overlap.GetWidth()) < 1e-6f && std::fabs(overlap.GetHeight()) < 1e-6f);
}

vec3 ZRender::ProjectToScreen(const vec3& p, bool* ok)
{
    // On failure the result is (0, 0, 0), which is also a valid position, so callers that need the
    // difference must pass ok.
    return ProjectWith(ScreenProjection(), p, ok);
}

mat4x4 ZRender::ScreenProjection() const
{
    // The view is mostly the identity (no camera): the same product then takes one step.
    if (mViewMatrix == kIdentity)
        return mProjectionMatrix * mModelMatrix;
    // Builds its own product and leaves mMVPMatrix and its dirty flag alone, so visibility tests
    // can stay const here and do not disturb drawing.
    mat4x4 mvp = mModelMatrix;
    mvp *= mViewMatrix;
    mvp *= mProjectionMatrix;
    return mvp;
}

vec3 ZRender::ProjectWith(const mat4x4& mvp, const vec3& p, bool* ok) const
{
    const float* m = mvp.m;
    // The matrix is stored by columns, so elements 12 to 15 hold the translation column.
    const float cx = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
    const float cy = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
    const float cz = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
    const float cw = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    // Guards the division by w below.
    if (cw == 0.0f)
    {
        if (ok)
            *ok = false;
        return vec3(0.0f, 0.0f, 0.0f);
    }
    if (ok)
        *ok = true;
    const float width = mViewportRect.Size().x;
    const float height = mViewportRect.Size().y;
    // Maps -1..1 to the viewport size: with a width of 800, a value of 0.5 gives 800 * 0.75 = 600.
    // y grows upward from the viewport's lower edge, and depth is mapped to 0..1.
    return vec3(width * (cx / cw * 0.5f + 0.5f), height * (cy / cw * 0.5f + 0.5f), (cz / cw + 1.0f) * 0.5f);
}

// ---------------------------------------------------------------------------------------------
// Drawing

void ZRender::DrawDirect(GLenum mode, const ZVertex* vertices, int vertexCount, const uint16_t* indices,
                         int indexCount)
{
    // SetShader stores null for a program that failed to link, so such draws are dropped here.
    if (!mShader)
        return;
    // Bound before the index buffer, because the element array binding is stored in the current
    // vertex array.
    gGL.BindVertexArray(mVertexArray);
    gGL.BindBuffer(GL_ARRAY_BUFFER, mVertexBuffer);
    // The buffer is given new contents for each draw, so the driver need not wait for an earlier
    // draw that still reads the old ones.
    gGL.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertexCount) * GLsizeiptr(sizeof(ZVertex)), vertices,
                   GL_DYNAMIC_DRAW);
    if (indices)
    {
        gGL.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, mIndexBuffer);
        gGL.BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indexCount) * GLsizeiptr(sizeof(uint16_t)), indices,
                       GL_DYNAMIC_DRAW);
    }
    UpdateMVP();
    // The uniform goes to mShader, which SetShader has made the current program. It is sent with
    // each draw, since the matrix may have changed since this shader was last used.
    mShader->SetUniformMatrix4("vMVPMatrix", &mMVPMatrix);
    // With an index buffer bound, the last argument is an offset into it, so null means the first
    // index.
    if (indices)
        gGL.DrawElements(mode, indexCount, GL_UNSIGNED_SHORT, nullptr);
    else
        gGL.DrawArrays(mode, 0, vertexCount);
    // The vertex array is released first; unbinding the index buffer while it is bound would be
    // recorded in it.
    gGL.BindVertexArray(0);
    gGL.BindBuffer(GL_ARRAY_BUFFER, 0);
    if (indices)
        gGL.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    ZEngineStats::Instance()->mDrawCalls++;
}

void ZRender::DrawArrays(GLenum mode, const ZVertex* vertices, int count)
{
    // Empty or null input is dropped before it reaches the batch, so it does not force a flush.
    if (!vertices || count <= 0)
        return;
    if (mBatch->Add(mode, vertices, count))
        return;
    // A draw that bypasses the batch flushes it first, so that drawing order is kept. The
    // flush's own draw arrives here while flushing and goes straight to GL.
    if (!mBatch->IsFlushing())
        Flush();
    DrawDirect(mode, vertices, count, nullptr, 0);
}

void ZRender::DrawElements(GLenum mode, const ZVertex* vertices, int vertexCount, const uint16_t* indices,
                           int indexCount)
{
    if (!vertices || !indices || vertexCount <= 0 || indexCount <= 0)
        return;
    // When the batch accepts the geometry, it is drawn at a later flush, so state changes before
    // then must go through the setters that flush.
    if (mBatch->AddIndexed(mode, vertices, vertexCount, indices, indexCount))
        return;
    if (!mBatch->IsFlushing())
        Flush();
    DrawDirect(mode, vertices, vertexCount, indices, indexCount);
}

namespace
{
// Sets position and colour; other fields keep the defaults of ZVertex.
ZVertex ColoredVertex(float x, float y, float z, const vec4& color)
{
    ZVertex v;
    v.mPosition = vec3(x, y, z);
    v.mColor = color;
    return v;
}

// The six vertices of a one-pixel-wide line, extended by a quarter pixel at both ends.
void ThickLineVertices(ZVertex* out, const vec4& color, float x0, float y0, float x1, float y1)
{
    // Half a pixel moves whole coordinates to pixel centres. A line from (0, 0) to (10, 0) runs
    // from (0.5, 0.5) to (10.5, 0.5), and becomes a rectangle from x 0.25 to 10.75 and y 0 to 1.
    const float p0x = x0 + 0.5f, p0y = y0 + 0.5f, p1x = x1 + 0.5f, p1y = y1 + 0.5f;
    const float dx = p1x - p0x, dy = p1y - p0y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Equal end points give a zero direction and no division by zero; the six vertices then
    // coincide and cover nothing.
    const float nx = length > 0.0f ? dx / length : 0.0f;
    const float ny = length > 0.0f ? dy / length : 0.0f;
    const float ax = p0x - 0.25f * nx, ay = p0y - 0.25f * ny;
    const float bx = p1x + 0.25f * nx, by = p1y + 0.25f * ny;
    // The direction turned by 90 degrees and halved, so the two sides lie one pixel apart.
    const float ox = -0.5f * ny, oy = 0.5f * nx;
    out[0] = ColoredVertex(ax - ox, ay - oy, 0.0f, color);
    out[1] = ColoredVertex(ax + ox, ay + oy, 0.0f, color);
    out[2] = ColoredVertex(bx - ox, by - oy, 0.0f, color);
    // The second triangle shares the diagonal with the first but winds the other way, so it
    // depends on face culling being off, as InitState leaves it.
    out[3] = ColoredVertex(bx - ox, by - oy, 0.0f, color);
    out[4] = ColoredVertex(bx + ox, by + oy, 0.0f, color);
    out[5] = ColoredVertex(ax + ox, ay + oy, 0.0f, color);
}

constexpr float kPi = 3.1415925f;
} // namespace

void ZRender::DrawLine(const vec2& a, const vec2& b, const vec4& color)
{
    DrawLine3D(color, a.x, a.y, 0.0f, b.x, b.y, 0.0f);
}

void ZRender::DrawLine3D(const vec3& a, const vec3& b, const vec4& color)
{
    DrawLine3D(color, a.x, a.y, a.z, b.x, b.y, b.z);
}

void ZRender::DrawLine3D(const vec4& color, float x0, float y0, float z0, float x1, float y1, float z1)
{
    // Selected before the draw so that anything queued under another shader goes out first. The
    // coloured material stays current afterwards.
    SetShader(mMaterialColored);
    const ZVertex v[2] = {ColoredVertex(x0, y0, z0, color), ColoredVertex(x1, y1, z1, color)};
    DrawArrays(GL_LINES, v, 2);
}

void ZRender::DrawThickLine(const vec2& a, const vec2& b, const vec4& color)
{
    DrawThickLine(color, a.x, a.y, b.x, b.y);
}

void ZRender::DrawThickLine(const vec4& color, float x0, float y0, float x1, float y1)
{
    SetShader(mMaterialColored);
    ZVertex v[6];
    ThickLineVertices(v, color, x0, y0, x1, y1);
    DrawArrays(GL_TRIANGLES, v, 6);
}

void ZRender::DrawTriangle(const vec2& a, const vec2& b, const vec2& c, const vec4& color)
{
    DrawTriangle3D(vec3(a.x, a.y, 0.0f), vec3(b.x, b.y, 0.0f), vec3(c.x, c.y, 0.0f), color);
}

void ZRender::DrawTriangle3D(const vec3& a, const vec3& b, const vec3& c, const vec4& color)
{
    SetShader(mMaterialColored);
    // GL_LINES takes separate pairs, so each corner appears twice: a-b, b-c, c-a. The triangle is
    // outlined, not filled.
    const ZVertex v[6] = {
        ColoredVertex(a.x, a.y, a.z, color), ColoredVertex(b.x, b.y, b.z, color),
        ColoredVertex(b.x, b.y, b.z, color), ColoredVertex(c.x, c.y, c.z, color),
        ColoredVertex(c.x, c.y, c.z, color), ColoredVertex(a.x, a.y, a.z, color),
    };
    DrawArrays(GL_LINES, v, 6);
}

void ZRender::FillTriangle(const vec2& a, const vec2& b, const vec2& c, const vec4& color)
{
    SetShader(mMaterialColored);
    const ZVertex v[3] = {ColoredVertex(a.x, a.y, 0.0f, color), ColoredVertex(b.x, b.y, 0.0f, color),
                          ColoredVertex(c.x, c.y, 0.0f, color)};
    DrawArrays(GL_TRIANGLES, v, 3);
}

void ZRender::DrawRect(const vec2& pos, const vec2& size, const vec4& color)
{
    SetShader(mMaterialColored);
    const float x = pos.x, y = pos.y, w = size.x, h = size.y;
    const ZVertex v[4] = {ColoredVertex(x, y, 0.0f, color), ColoredVertex(x + w, y, 0.0f, color),
                          ColoredVertex(x + w, y + h, 0.0f, color), ColoredVertex(x, y + h, 0.0f, color)};
    // Pairs of corners walk around the outline and back to corner 0, so four vertices serve the
    // four sides.
    const uint16_t indices[8] = {0, 1, 1, 2, 2, 3, 3, 0};
    DrawElements(GL_LINES, v, 4, indices, 8);
}

void ZRender::FillRect(const vec2& pos, const vec2& size, const vec4& color)
{
    SetShader(mMaterialColored);
    const float x = pos.x, y = pos.y, w = size.x, h = size.y;
    const ZVertex v[4] = {ColoredVertex(x, y, 0.0f, color), ColoredVertex(x + w, y, 0.0f, color),
                          ColoredVertex(x, y + h, 0.0f, color), ColoredVertex(x + w, y + h, 0.0f, color)};
    // Vertices run row by row, so 1 and 2 form the shared diagonal. The two triangles have
    // opposite winding, which again needs culling off.
    const uint16_t indices[6] = {0, 2, 1, 2, 1, 3};
    DrawElements(GL_TRIANGLES, v, 4, indices, 6);
}

void ZRender::DrawThickRect(const vec2& pos, const vec2& size, const vec4& color)
{
    SetShader(mMaterialColored);
    const float x = pos.x, y = pos.y, w = size.x, h = size.y;
    // Four sides of six vertices each. The quarter-pixel extensions make neighbouring sides
    // overlap at the corners, which closes the outline.
    ZVertex v[24];
    ThickLineVertices(v + 0, color, x, y, x + w, y);
    ThickLineVertices(v + 6, color, x + w, y, x + w, y + h);
    ThickLineVertices(v + 12, color, x + w, y + h, x, y + h);
    ThickLineVertices(v + 18, color, x, y + h, x, y);
    DrawArrays(GL_TRIANGLES, v, 24);
}

void ZRender::DrawRectangle(const ZRectF& rect, const vec4& color)
{
    DrawRect(rect.Position(), rect.Size(), color);
}

void ZRender::FillRectangle(const ZRectF& rect, const vec4& color)
{
    FillRect(rect.Position(), rect.Size(), color);
}

void ZRender::DrawSolidRect(const ZRectF& rect, const vec4& color)
{
    FillRect(rect.Position(), rect.Size(), color);
}

void ZRender::DrawThickRectangle(const ZRectF& rect, const vec4& color)
{
    DrawThickRect(rect.Position(), rect.Size(), color);
}

namespace
{
// Calls draw(previous point, point) around the ellipse, closing back to the first point.
template <typename Segment>
void WalkEllipse(const vec2& pos, const vec2& size, bool centred, unsigned segments, Segment draw,
                 vec2* centreOut)
{
    const float rx = size.x * 0.5f, ry = size.y * 0.5f;
    // Without centring, pos is the corner with the smallest x and the largest y: pos (100, 100)
    // with size (40, 20) puts the centre at (120, 90) and covers y 80 to 100. The rectangle
    // helpers extend toward larger y instead.
    const vec2 c = centred ? pos : vec2(pos.x + rx, pos.y - ry);
    *centreOut = c;
    // With 0 or 1 segments the loop does not run, and the one draw joins the first point to
    // itself.
    const float step = segments > 0 ? 2.0f * kPi / float(segments) : 0.0f;
    const vec2 first(c.x + rx, c.y);
    vec2 previous = first;
    for (unsigned i = 1; i < segments; ++i)
    {
        const float angle = float(i) * step;
        const vec2 point(c.x + rx * std::cos(angle), c.y + ry * std::sin(angle));
        draw(previous, point);
        previous = point;
    }
    // Closes to the stored first point and not to a computed angle, so rounding in kPi and the
    // cosine cannot leave a gap.
    draw(previous, first);
}
} // namespace

void ZRender::DrawEllipse(const vec2& pos, const vec2& size, const vec4& color, bool centred, unsigned segments)
{
    vec2 centre;
    // Each segment is a separate two-vertex line, and joining them into fewer GL draws is left to
    // the batch. The centre is required by the helper but unused here.
    WalkEllipse(
        pos, size, centred, segments,
        [&](const vec2& a, const vec2& b) { DrawLine3D(color, a.x, a.y, 0.0f, b.x, b.y, 0.0f); }, &centre);
}

void ZRender::FillEllipse(const vec2& pos, const vec2& size, const vec4& color, bool centred, unsigned segments)
{
    vec2 centre;
    // The lambda captures centre by reference and reads it when called, so WalkEllipse has to
    // write it before the first segment. The fill is a fan of triangles between the centre and
    // each segment.
    WalkEllipse(
        pos, size, centred, segments, [&](const vec2& a, const vec2& b) { FillTriangle(a, b, centre, color); },
        &centre);
}
