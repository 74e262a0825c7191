// 20,000 coloured quads per frame through the renderer's batch (each quad with its own model
// matrix, as sprites draw), beside a hand-written baseline that uploads the same 80,000
// vertices in one buffer and draws them with one call. A busy scene besides: 20,000 one-pixel
// sprites under one scene root, each moved and turned every frame, then the tree's update and the
// scene's visit and draw, as a running game frames it. All run on the headless context with a
// glFinish per frame; the program prints the CPU time per frame of each, the median time of the busy
// scene's teardown, and the two ratios to the baseline, the last line holding both.
#include "core/ZFileSystem.h"
#include "platform/ZPlatform.h"
#include "egl/ZEGLContext.h"
#include "render/ZRender.h"
#include "render/ZRenderBatch.h"
#include "render/ZShader.h"
#include "resources/ZTexture.h"
#include "scene/ZNode2D.h"
#include "scene/ZScene.h"
#include "scene/ZSprite2D.h"

#include "MedianReporter.h"

#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace
{
constexpr int kQuads = 20000;
constexpr int kSize = 256;
// The wall time of each busy-scene teardown, one entry per run of the benchmark.
std::vector<double> sTeardownMs;

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : 0.5 * (values[mid - 1] + values[mid]);
}

// The quad's four corners around the origin, one pixel wide so that rasterising stays cheap.
void QuadCorners(ZVertex* v, const vec4& color)
{
    const float corners[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i)
    {
        v[i] = ZVertex();
        v[i].mPosition = vec3(corners[i][0], corners[i][1], 0.0f);
        v[i].mColor = color;
    }
}

vec3 QuadPlace(int q)
{
    return vec3(float(q % 200), float(q / 200 % 200), 0.0f);
}

void PrepareFrame()
{
    gRender.SetViewport(0, 0, kSize, kSize);
    gRender.SetMatrix(ZMatrixType::Projection, mat4x4::MakeOrtho(0.0f, float(kSize), 0.0f, float(kSize), -1.0f, 1.0f));
    gRender.ResetMatrix(ZMatrixType::View);
    gRender.SetShader(gRender.mMaterialColored);
    gRender.SetBlendMode(ZBlendMode::NoBlend);
}

void BM_BatchedQuads(benchmark::State& state)
{
    PrepareFrame();
    ZVertex quad[4];
    QuadCorners(quad, vec4(1.0f, 0.5f, 0.0f, 1.0f));
    const uint16_t indices[6] = {0, 1, 2, 1, 3, 2};
    std::vector<mat4x4> places(kQuads);
    for (int q = 0; q < kQuads; ++q)
        places[q] = mat4x4::MakeTranslation(QuadPlace(q).x, QuadPlace(q).y, 0.0f);

    for (auto _ : state)
    {
        gRender.BeginFrame();
        for (int q = 0; q < kQuads; ++q)
        {
            gRender.SetMatrix(ZMatrixType::Model, places[q]);
            gRender.DrawElements(GL_TRIANGLES, quad, 4, indices, 6);
        }
        gRender.EndFrame();
        glFinish();
    }
    gRender.ResetMatrix(ZMatrixType::Model);
    state.counters["quads"] = kQuads;
}

void BM_HandWrittenBaseline(benchmark::State& state)
{
    PrepareFrame();
    std::vector<ZVertex> vertices(size_t(kQuads) * 4);
    std::vector<uint32_t> indices;
    indices.reserve(size_t(kQuads) * 6);
    for (int q = 0; q < kQuads; ++q)
    {
        ZVertex* v = &vertices[size_t(q) * 4];
        QuadCorners(v, vec4(1.0f, 0.5f, 0.0f, 1.0f));
        const vec3 place = QuadPlace(q);
        for (int i = 0; i < 4; ++i)
            v[i].mPosition = v[i].mPosition + place;
        const uint32_t base = uint32_t(q) * 4;
        indices.insert(indices.end(), {base, base + 1, base + 2, base + 1, base + 3, base + 2});
    }

    GLuint vao = 0, vbo = 0, ibo = 0;
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ZVertex), reinterpret_cast<const void*>(0));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ZVertex), reinterpret_cast<const void*>(20));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);

    const GLuint program = gRender.mMaterialColored->GetProgram();
    const GLint mvp = glGetUniformLocation(program, "vMVPMatrix");
    const mat4x4 projection = gRender.GetMatrix(ZMatrixType::Projection);
    for (auto _ : state)
    {
        glUseProgram(program);
        glUniformMatrix4fv(mvp, 1, GL_FALSE, projection.m);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(ZVertex)), vertices.data(),
                     GL_DYNAMIC_DRAW);
        glDrawElements(GL_TRIANGLES, GLsizei(indices.size()), GL_UNSIGNED_INT, nullptr);
        glBindVertexArray(0);
        glFinish();
    }
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
    glDeleteVertexArrays(1, &vao);
    // The renderer's cache believes its own program is current; make it so again.
    glUseProgram(gRender.mMaterialColored->GetProgram());
    state.counters["quads"] = kQuads;
}

void BM_BusyScene(benchmark::State& state)
{
    PrepareFrame();
    const uint32_t white = 0xFFFFFFFFu;
    ptr<ZTexture> texture = ZTexture::CreateFromPixels(GL_RGBA, GL_RGBA, 1, 1, &white);
    ptr<ZScene> scene = new ZScene("busy");
    std::vector<ZSprite2D*> sprites;
    sprites.reserve(kQuads);
    for (int q = 0; q < kQuads; ++q)
    {
        auto* sprite = new ZSprite2D();
        sprite->SetTexture(texture);
        scene->GetRoot()->AttachChild(sprite);
        sprites.push_back(sprite);
    }

    float turn = 0.0f;
    for (auto _ : state)
    {
        turn += 1.0f;
        for (int q = 0; q < kQuads; ++q)
        {
            const vec3 place = QuadPlace(q);
            sprites[q]->SetPositionXY(place.x + 0.25f * float(int(turn) & 1), place.y);
            sprites[q]->SetRotation(turn);
        }
        gRender.BeginFrame();
        scene->GetRoot()->Update(1.0f / 60.0f);
        scene->DrawRoot();
        gRender.EndFrame();
        glFinish();
    }
    // Outside the timed frames: releasing the root takes the 20,000 sprites with it.
    const auto teardownStart = std::chrono::steady_clock::now();
    scene->SetRoot(nullptr);
    const std::chrono::duration<double, std::milli> teardown = std::chrono::steady_clock::now() - teardownStart;
    sTeardownMs.push_back(teardown.count());
    state.counters["sprites"] = kQuads;
}

BENCHMARK(BM_BatchedQuads)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HandWrittenBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusyScene)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    ZEGLContext context;
    if (!context.Create(kSize, kSize))
        return 1;
    if (gPlatform)
        gPlatform->SetWindowSize(kSize, kSize);
    ZFileSystem::Instance()->AddSearchPath("content", ZORVANE_DEFAULT_CONTENT_DIR, -1);
    gRender.InitState();
    gRender.Init();

    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double batched = reporter.Cpu("BM_BatchedQuads");
    const double baseline = reporter.Cpu("BM_HandWrittenBaseline");
    const double busy = reporter.Cpu("BM_BusyScene");
    if (baseline > 0.0)
    {
        std::printf("CPU time per frame: batch %.3f ms, busy scene %.3f ms, baseline %.3f ms\n", batched, busy, baseline);
        if (!sTeardownMs.empty())
            std::printf("busy scene teardown (20,000 sprites released with the root): %.3f ms\n", Median(sTeardownMs));
        std::printf("ratios to the baseline: batch %.2f (goal: at most 1.5), busy scene %.2f (goal: at most 2.0)\n",
                    batched / baseline, busy / baseline);
    }
    return 0;
}
