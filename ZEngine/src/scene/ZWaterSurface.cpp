/*
 * Runs a water simulation on the GPU and draws the result on a horizontal grid. The state lives in
 * two render targets: Draw reads the front one, writes the next step into the back one with the
 * update shader, swaps them and then renders the mesh from the new front. DrawIntoTarget wraps the
 * offscreen passes, here and in ResetState, and puts the renderer's state back afterwards. The
 * constructor must create the targets before ResetState draws the first state.
 */
#include "scene/ZWaterSurface.h"

#include "render/ZRender.h"
#include "render/ZShader.h"

#include <GLES3/gl3.h>

#include <utility>

namespace
{
// Maps x 0..128 to -1..1 and y 0..128 to 1..-1.
mat4x4 StateProjection()
{
    mat4x4 p;
    float* m = p.m;
    for (int i = 0; i < 16; ++i)
        m[i] = 0.0f;
    // The 64 is half the side of the state. Draw's quad spans kStateSize, so it fills the target
    // exactly when kStateSize is 128, and the drop's centre in ResetState rests on the same
    // number.
    m[0] = 1.0f / 64.0f;
    m[5] = -1.0f / 64.0f;
    m[10] = -1.0f;
    m[12] = -1.0f;
    m[13] = 1.0f;
    m[15] = 1.0f;
    return p;
}

std::unique_ptr<ZShader> BuildWaterShader(const char* name, const char* vertex, const char* fragment)
{
    auto shader = std::make_unique<ZShader>(name);
    shader->SetSources(vertex, fragment);
    shader->Build();
    // GL sets a uniform on the program in use, so the program is current before the sampler is
    // pointed at unit 0, where Draw binds the state texture.
    shader->Use();
    shader->AddUniformInt("texture");
    shader->AddUniformMatrix4("vMVPMatrix");
    shader->LocateUniforms();
    shader->SetUniformInt("texture", 0);
    shader->Unuse();
    return shader;
}
} // namespace

ZWaterSurface::ZWaterSurface()
    : mMesh(ZMesh::CreateGridXZ(vec3(0.0f, 0.0f, 0.0f), vec2(10.0f, 10.0f), kStateSize, kStateSize,
                                vec2(0.5f, 0.5f)))
{
    mTargetA.Create(kStateSize, kStateSize, true);
    mTargetB.Create(kStateSize, kStateSize, true);
    // Building switches GL programs behind the renderer's back: what it has batched goes first, and its
    // current program is made current again afterwards.
    gRender.Flush();
    ZShader* current = gRender.GetCurrentShader();
    mUpdateShader = BuildWaterShader("WaterUpdateShader", "shaders/WaterUpdate.vp", "shaders/WaterUpdate.fp");
    mRenderShader = BuildWaterShader("WaterRenderShader", "shaders/WaterRender.vp", "shaders/WaterRender.fp");
    // The renderer still records the old program although BuildWaterShader has unbound it. Passing
    // null first makes the next call a real change of shader.
    gRender.SetShader(nullptr);
    gRender.SetShader(current);
    ResetState(false);
}

ZWaterSurface::~ZWaterSurface()
{
    // The renderer must not keep a program that is about to be deleted as its current one.
    if (gRender.GetCurrentShader() == mUpdateShader.get() || gRender.GetCurrentShader() == mRenderShader.get())
        gRender.SetShader(nullptr);
    // GL may hand a deleted texture's id to a new one, so the renderer must not go on believing
    // these ids are bound.
    for (ZFrameBufferObject* target : { &mTargetA, &mTargetB })
        if (target->mTexture)
            gRender.UnbindTextureId(target->mTexture->GetId());
}

// Time plays no part: the simulation moves one step per Draw that passes the depth test check.
void ZWaterSurface::Update(float /*dt*/) {}

// Runs the pass with the target bound and the projection set to state coordinates. The stacked
// states are popped in the reverse of their push order; blend mode and colour mask are saved by
// hand beside them.
template <typename Pass>
void ZWaterSurface::DrawIntoTarget(ZFrameBufferObject& target, Pass pass)
{
    for (ZRenderState state : { ZRenderState::View, ZRenderState::Model, ZRenderState::Projection,
                                ZRenderState::Shader, ZRenderState::Viewport, ZRenderState::Scissor })
        gRender.PushState(state);
    const ZBlendMode blend = gRender.GetBlendMode();
    const bool colorMask = gRender.mColorMask;
    gRender.ResetMatrix(ZMatrixType::Model);
    gRender.ResetMatrix(ZMatrixType::View);
    gRender.SetMatrix(ZMatrixType::Projection, StateProjection());
    // Float targets take the state as written: no blending, every channel.
    gRender.SetBlendMode(ZBlendMode::NoBlend);
    gRender.SetColorMask(true);
    gRender.SetViewport(0, 0, kStateSize, kStateSize);
    // Geometry batched earlier belongs to the previous target and has to leave before the new one
    // is bound. The flush after the pass does the same for the pass's own geometry before the
    // target is unbound.
    gRender.Flush();
    target.Bind();
    pass();
    gRender.Flush();
    target.Unbind();
    gRender.SetColorMask(colorMask);
    gRender.SetBlendMode(blend);
    for (ZRenderState state : { ZRenderState::Scissor, ZRenderState::Viewport, ZRenderState::Shader,
                                ZRenderState::Projection, ZRenderState::Model, ZRenderState::View })
        gRender.PopState(state);
}

// Puts a small drop at the centre of the front state. With keep false the target is first cleared
// to red 1, green 0; with keep true the existing waves stay. Since blending is off, the drop's red
// 0 and green 0.15 replace the values beneath instead of adding to them.
void ZWaterSurface::ResetState(bool keep)
{
    DrawIntoTarget(*mFront, [keep] {
        if (!keep)
        {
            const vec4 clear = gRender.GetClearColor();
            gRender.SetClearColor(1.0f, 0.0f, 0.0f, 1.0f);
            gRender.Clear(GL_COLOR_BUFFER_BIT);
            gRender.SetClearColor(clear);
        }
        gRender.SetShader(gRender.mMaterialColored);
        gRender.FillEllipse(vec2(64.0f, 64.0f), vec2(1.5f, 1.5f), vec4(0.0f, 0.15f, 0.0f, 1.0f), true, 64);
    });
}

void ZWaterSurface::Draw()
{
    // A pass drawn without depth testing shows no water and does not advance the simulation
    // either.
    if (!glIsEnabled(GL_DEPTH_TEST))
        return;
    ZFrameBufferObject* front = mFront;
    // Reading and writing use different targets because sampling a texture while rendering into it
    // is undefined in GL.
    DrawIntoTarget(*mBack, [this, front] {
        gRender.SetShader(mUpdateShader.get());
        gRender.BindTextureId(front->mTexture ? front->mTexture->GetId() : 0, 0);
        const ZColor& c = GetColor();
        ZVertex quad[6];
        // The v coordinate runs from 1 at y = 0 to 0 at the far side. The projection puts y = 0 at
        // the top of the target, where v is 1, so each texel lands on itself and the state does
        // not flip from step to step.
        ZVertex::SetQuad(quad, vec4(c.r, c.g, c.b, c.a), 0.0f, 0.0f, float(kStateSize), float(kStateSize), 0.0f,
                         1.0f, 1.0f, 0.0f);
        gRender.DrawArrays(GL_TRIANGLES, quad, 6);
    });
    // From here mFront is the state just written, which the mesh below shows and the next Draw
    // reads.
    std::swap(mFront, mBack);

    gRender.PushState(ZRenderState::Model);
    gRender.PushState(ZRenderState::Shader);
    gRender.SetMatrix(ZMatrixType::Model, mWorldMatrix);
    gRender.SetShader(mRenderShader.get());
    gRender.BindTextureId(mFront->mTexture ? mFront->mTexture->GetId() : 0, 0);
    mMesh.Draw();
    gRender.PopState(ZRenderState::Shader);
    gRender.PopState(ZRenderState::Model);
}
