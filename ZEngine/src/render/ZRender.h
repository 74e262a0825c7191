// ZRender: the OpenGL ES back end. One global object, `gRender`, reached directly by every
// drawable. It caches the GL state (shader, blend mode, depth and colour switches, scissor and
// viewport, the textures of four units) so that a GL call is issued only when a value changes,
// and every real change flushes the pending vertex batch first. It owns the model, view and
// projection matrices, one save/restore stack per kind of state, the built-in shaders and
// materials, and the frame boundaries with their notifications.
#pragma once

#include "core/ZObject.h"
#include "math/ZBoundingBox.h"
#include "math/ZColor.h"
#include "math/ZRectF.h"
#include "math/ZRectI.h"
#include "math/mat4x4.h"
#include "math/vec2.h"
#include "math/vec3.h"
#include "math/vec4.h"
#include "render/ZBlendMode.h"
#include "render/ZVertex.h"

#include <GLES3/gl3.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

class ZShader;
class ZTexture;
class ZRenderBatch;
class ZRenderTarget;

enum class ZMatrixType : int32_t
{
    Model = 0,
    View = 1,
    Projection = 2,
    MVP = 3,
};

enum class ZRenderState : int32_t
{
    Shader = 0,
    Model = 1,
    View = 2,
    Projection = 3,
    MVP = 4,
    Scissor = 5,
    Viewport = 6,
};

class ZRender : public ZObject
{
public:
    static constexpr int kTextureUnits = 4;

    ZRender();
    ~ZRender() override;
    ZMetaData* GetMetaData() const override;
    static void Reflect(ZMetaData& meta);

    // Start-up, once, with the GL context current: InitState, then Init.
    void InitState();
    void Init();

    bool HasExtension(const char* name) const;
    bool IsFramebufferFetchSupported() const { return mFramebufferFetch; }
    int GetGLVersion();
    ZShader* GetShader(const std::string& name) const;
    // The fragment file of "texturedGrab" for the extensions in `mExtensions`.
    std::string GetGrabFragmentPath() const;

    // Frames: the counters are zeroed and "OnFrameStart" posted; "OnFrameEnd" is posted before
    // the last flush so that what its listeners draw still lands in the frame.
    void BeginFrame();
    void EndFrame();
    uint64_t GetFrameCount() const { return mFrameCount; }
    void Flush();
    ZRenderBatch& GetBatch() { return *mBatch; }

    // Window rectangles in integer pixels with y measured from the top of the bound target.
    void SetViewport(int x, int y, int w, int h);
    void SetViewportRect(const ZRectI& rect);
    void SetScissor(int x, int y, int w, int h);
    void SetScissorTest(bool on);
    ZRectF GetScissor() const { return mScissorRect; }
    int GetViewportWidth() const { return static_cast<int>(mViewportRect.GetWidth()); }
    int GetViewportHeight() const { return static_cast<int>(mViewportRect.GetHeight()); }

    // The height that turns top-down rectangles into GL's bottom-up ones: that of the bound
    // off-screen target, or 0 for the window. Frame buffers set it when they bind and unbind;
    // a change re-issues the viewport and scissor so that they land inside the new target.
    void SetRenderTargetHeight(int height);
    int GetRenderTargetHeight() const;

    void SetMatrix(ZMatrixType type, const mat4x4& m);
    const mat4x4& GetMatrix(ZMatrixType type);
    void ResetMatrix(ZMatrixType type);
    void Translate(const vec3& t);
    void UpdateMVP();

    void PushState(ZRenderState kind);
    void PopState(ZRenderState kind);

    void SetShader(ZShader* shader);
    ZShader* GetCurrentShader() const { return mShader; }
    void SetBlendMode(ZBlendMode mode);
    ZBlendMode GetBlendMode() const { return mBlendMode; }
    void SetBlendEnabled(bool on);
    void SetDepthTest(bool on);
    bool GetDepthTest() const { return mDepthTest; }
    void SetDepthWrite(bool on);
    bool GetDepthWrite() const { return mDepthWrite; }
    void SetColorMask(bool on);
    void SetDepthFunc(GLenum func);
    void SetClearColor(const vec4& c);
    void SetClearColor(float r, float g, float b, float a);
    vec4 GetClearColor() const;
    void Clear(GLbitfield mask);

    // Textures on units 0 to 3; other unit numbers are ignored.
    void BindTexture(ZTexture* texture, int unit);
    void BindTextureId(GLuint name, int unit);
    void UnbindTextureId(GLuint name);
    void UnbindTexture(ZTexture* texture);
    void ResetTextureUnits();
    GLuint GetBoundTextureId(int unit) const;

    bool IsRectVisible(const ZBoundingBox& box);
    bool IsVisible(const ZVertex* vertices, int count);
    bool IsVisible(const vec3* points, int count);
    vec3 ProjectToScreen(const vec3& p, bool* ok);

    // Drawing: triangle and line lists go through the batch; other modes, and runs the batch
    // cannot hold, are drawn at once after the pending batch is flushed.
    void DrawArrays(GLenum mode, const ZVertex* vertices, int count);
    void DrawElements(GLenum mode, const ZVertex* vertices, int vertexCount, const uint16_t* indices, int indexCount);

    // Debug shapes, all in the coloured material through the batch.
    void DrawLine(const vec2& a, const vec2& b, const vec4& color);
    void DrawLine3D(const vec3& a, const vec3& b, const vec4& color);
    void DrawLine3D(const vec4& color, float x0, float y0, float z0, float x1, float y1, float z1);
    void DrawThickLine(const vec2& a, const vec2& b, const vec4& color);
    void DrawThickLine(const vec4& color, float x0, float y0, float x1, float y1);
    void DrawTriangle(const vec2& a, const vec2& b, const vec2& c, const vec4& color);
    void DrawTriangle3D(const vec3& a, const vec3& b, const vec3& c, const vec4& color);
    void FillTriangle(const vec2& a, const vec2& b, const vec2& c, const vec4& color);
    void DrawRect(const vec2& pos, const vec2& size, const vec4& color);
    void FillRect(const vec2& pos, const vec2& size, const vec4& color);
    void DrawThickRect(const vec2& pos, const vec2& size, const vec4& color);
    void DrawRectangle(const ZRectF& rect, const vec4& color);
    void FillRectangle(const ZRectF& rect, const vec4& color);
    void DrawSolidRect(const ZRectF& rect, const vec4& color);
    void DrawThickRectangle(const ZRectF& rect, const vec4& color);
    // Copies what has been drawn so far into the grab target (nothing without one).
    void GrabScreen();
    ZRenderTarget* GetGrabTarget() const { return mGrabTarget; }

    void DrawEllipse(const vec2& pos, const vec2& size, const vec4& color, bool centred, unsigned segments);
    void FillEllipse(const vec2& pos, const vec2& size, const vec4& color, bool centred, unsigned segments);

    ZColor mClearColor{0.0f, 0.0f, 0.0f, 1.0f};
    mat4x4 mModelMatrix;
    mat4x4 mViewMatrix;
    mat4x4 mProjectionMatrix;
    ZBlendMode mBlendMode = ZBlendMode::NoBlend;
    GLenum mDepthFunc = GL_LESS;
    ZRectF mScissorRect;
    ZRectF mViewportRect;
    std::deque<ZShader*> mShaderStack;
    std::deque<mat4x4> mModelStack;
    std::deque<mat4x4> mViewStack;
    std::deque<mat4x4> mProjectionStack;
    std::deque<mat4x4> mMVPStack;
    std::deque<ZRectF> mScissorStack;
    std::deque<ZRectF> mViewportStack;
    ZShader* mShader = nullptr;
    bool mBlendEnabled = false;
    bool mDepthTest = false;
    bool mDepthWrite = false;
    bool mColorMask = true;
    bool mMVPDirty = true;
    mat4x4 mMVPMatrix;
    uint64_t mFrameCount = 0;
    GLenum mActiveTextureUnit = 0;
    struct TextureUnit
    {
        ZTexture* mTexture = nullptr;
        GLuint mId = 0;
    };
    TextureUnit mTextureUnits[kTextureUnits];
    int32_t mGLVersion = 0;
    std::set<std::string> mExtensions;
    bool mFramebufferFetch = false;
    std::unordered_map<std::string, ZShader*> mShaders;
    ZShader* mMaterialTextured = nullptr;
    ZShader* mMaterialTexturedSolid = nullptr;
    ZShader* mMaterialColored = nullptr;
    ZShader* mShaderSdf = nullptr;
    ZShader* mMaterialFont = nullptr;
    ZShader* mShaderTexturedSelected = nullptr;
    ZShader* mShaderTexturedGrab = nullptr;

private:
    // Model, view and projection in the order ProjectToScreen applies them.
    mat4x4 ScreenProjection() const;
    vec3 ProjectWith(const mat4x4& mvp, const vec3& p, bool* ok) const;

    void SelectTextureUnit(int unit);
    void ApplyBlendFunction(ZBlendMode mode);
    void ApplyViewportAndScissor();
    void DrawDirect(GLenum mode, const ZVertex* vertices, int vertexCount, const uint16_t* indices, int indexCount);
    static ZShader* KeepBuiltIn(ZShader* shader);
    ZShader* BuildShader(const std::string& name, const std::string& vertex, const std::string& fragment);
    void UpdateGrabScreenSize();
    // Keeps the grab target at the window's size; called when the viewport changes.
    void UpdateGrabTarget();
    // Never deleted at exit: its GL objects go with the context.
    ZRenderTarget* mGrabTarget = nullptr;

    std::unique_ptr<ZRenderBatch> mBatch;
    GLuint mVertexArray = 0;
    GLuint mVertexBuffer = 0;
    GLuint mIndexBuffer = 0;
    int mRenderTargetHeight = 0;
};

extern ZRender gRender;
