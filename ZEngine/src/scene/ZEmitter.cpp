/*
 * Emits particles, moves them and draws them as textured quads. Update turns elapsed time into
 * births through GiveBirth and then lets Advance age, move and remove particles; Draw turns the
 * survivors into vertices and hands them to DrawChunk one buffer at a time. The particle records
 * come from one pool shared by all emitters, so whatever drops a particle must destroy it and give
 * its block back. The binding type decides the space positions are kept in: Binded particles live
 * in the node's local space and follow it, the others are drawn without the node's matrix.
 */
#include "scene/ZEmitter.h"

#include "core/RegisterType.h"
#include "core/ZMemoryPool.h"
#include "render/ZEngineStats.h"
#include "render/ZRender.h"
#include "resources/ZTextureManager.h"
#include "scene/ZSprite2D.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

namespace
{
constexpr float kDegToRad = 3.1415925f / 180.0f;
constexpr int kChunkVertices = ZEmitter::kChunkQuads * 4;
constexpr int kChunkIndices = ZEmitter::kChunkQuads * 6;

const bool sEmitterRegistered = [] {
    RegisterType<ZEmitter>("ZEmitter", &ZEmitter::Reflect);
    return true;
}();

// Made on first use and kept to the end of the program, so that an emitter destroyed by another
// static's destructor still returns its records.
ZMemoryPool& ParticlePool()
{
    static ZMemoryPool* pool = new ZMemoryPool(ZEmitter::kPoolSize, sizeof(ZEmitterParticle));
    return *pool;
}

// One buffer serves all emitters. Its content counts only from the moment Draw fills it until
// DrawChunk submits it, so two draws must not overlap.
ZVertex* ChunkVertices()
{
    static ZVertex* vertices = new ZVertex[kChunkVertices];
    return vertices;
}

// Index table for a full chunk, built once; a smaller chunk uses its beginning. Quad 1 gets 4, 5,
// 6 and 5, 6, 7: two triangles sharing the diagonal between the second and third corner. They wind
// in opposite directions, so face culling would drop one of them. The highest index, 4 *
// kChunkQuads - 1, has to fit into 16 bits.
const uint16_t* ChunkIndices()
{
    static const uint16_t* indices = [] {
        auto* table = new uint16_t[kChunkIndices];
        for (int q = 0; q < ZEmitter::kChunkQuads; ++q)
        {
            const uint16_t first = static_cast<uint16_t>(4 * q);
            const uint16_t quad[6] = { first, uint16_t(first + 1), uint16_t(first + 2),
                                       uint16_t(first + 1), uint16_t(first + 2), uint16_t(first + 3) };
            std::copy(quad, quad + 6, table + 6 * q);
        }
        return table;
    }();
    return indices;
}

float Lerp(float a, float b, float s)
{
    return a + (b - a) * s;
}

ZColor Lerp(const ZColor& a, const ZColor& b, float s)
{
    return ZColor(Lerp(a.r, b.r, s), Lerp(a.g, b.g, s), Lerp(a.b, b.b, s), Lerp(a.a, b.a, s));
}

// Keys spread evenly over a life: t in 0..1.
template <typename T>
T Interpolate(const std::vector<T>& keys, float t, const T& none)
{
    const size_t m = keys.size();
    if (m == 0)
        return none;
    if (m == 1)
        return keys[0];
    // With three keys and t = 0.75, f is 1.5, and the result lies halfway between keys[1] and
    // keys[2].
    const float f = t * static_cast<float>(m - 1);
    const size_t i = static_cast<size_t>(f);
    // At t = 1 the index is that of the last key, which has no successor to blend with.
    if (i >= m - 1)
        return keys[m - 1];
    return Lerp(keys[i], keys[i + 1], f - static_cast<float>(i));
}

// Clockwise by the angle in degrees.
vec2 Turn(const vec2& v, float degrees)
{
    // Turning (0, 1) by 90 degrees gives (1, 0).
    const float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
    return vec2(v.x * c + v.y * s, -v.x * s + v.y * c);
}
} // namespace

ZEmitter::ZEmitter() : mTexture(ZTexture::Create()) {}

ZEmitter::~ZEmitter()
{
    Clear();
}

ZMetaData* ZEmitter::GetMetaData() const
{
    return ::GetMetaData<ZEmitter>();
}

void ZEmitter::Reflect(ZMetaData& meta)
{
    using E = ZEmitter;
    meta.AddBase<ZNode2D, E>()
        .AddConstructor<E>()
        .AddProperty("Texture", &E::GetTexture, &E::SetTexture, { "FilePath" })
        .AddProperty("StartAngle", &E::GetStartAngle, &E::SetStartAngle, { "CanBeAnimated" })
        .AddProperty("StartVelocity", &E::GetStartVelocity, &E::SetStartVelocity, { "CanBeAnimated" })
        .AddProperty("StartRotation", &E::GetStartRotation, &E::SetStartRotation, { "CanBeAnimated" })
        .AddProperty("StartRotVelocity", &E::GetStartRotVelocity, &E::SetStartRotVelocity, { "CanBeAnimated" })
        .AddProperty("LifeTime", &E::GetLifeTime, &E::SetLifeTime, { "CanBeAnimated" })
        .AddProperty("BirthArea", &E::GetBirthAreaName, &E::SetBirthAreaName)
        .AddProperty("BirthRate", &E::GetBirthRate, &E::SetBirthRate, { "CanBeAnimated" })
        .AddProperty("GravityForce", &E::GetGravityForce, &E::SetGravityForce, { "CanBeAnimated" })
        .AddProperty("MaxParticles", &E::GetMaxParticles, &E::SetMaxParticles)
        .AddProperty("ParticleSize", &E::GetParticleSize, &E::SetParticleSize, { "CanBeAnimated" })
        .AddProperty("Colors", &E::GetColors, &E::SetColors)
        .AddProperty("EmitterWidth", &E::GetEmitterWidth, &E::SetEmitterWidth, { "CanBeAnimated" })
        .AddProperty("EmitterHeight", &E::GetEmitterHeight, &E::SetEmitterHeight, { "CanBeAnimated" })
        .AddProperty("EmitterRadius", &E::GetEmitterRadius, &E::SetEmitterRadius, { "CanBeAnimated" })
        .AddProperty("Active", &E::IsActive, &E::SetActive, { "CanBeAnimated" })
        .AddProperty("BindingType", &E::GetBindingTypeName, &E::SetBindingTypeName);
}

void ZEmitter::Activate()
{
    mActive = true;
}

// Also switches the emitter off, so births resume only after Activate or the Active property turns
// it on again. The records were built by placement new in pool blocks, which is why the destructor
// is called by hand before each block is freed.
void ZEmitter::Clear()
{
    mActive = false;
    for (ZEmitterParticle* particle : mParticles)
    {
        particle->~ZEmitterParticle();
        ParticlePool().Free(particle);
    }
    mParticles.clear();
}

uint64_t ZEmitter::GetFreeParticleCount()
{
    return ParticlePool().GetFreeCount();
}

std::string ZEmitter::GetTexture() const
{
    return mTexture ? mTexture->GetSourcePath() : std::string();
}

void ZEmitter::SetTexture(const std::string& path)
{
    mTexture = ZTextureManager::Instance().GetTexture(path, 1, 0);
}

ZBlendMode ZEmitter::GetBlendMode() const
{
    return ZSprite2D::TextureBlendMode(*this, mTexture.get());
}

std::string ZEmitter::GetBirthAreaName() const
{
    static const char* const kNames[] = { "Point", "Box", "Circle", "Polygon" };
    // The names are indexed by the enum value, so their order must follow the enum; a value out of
    // range gives an empty string.
    return mBirthArea >= 0 && mBirthArea < 4 ? kNames[mBirthArea] : "";
}

// An unknown name leaves the current area unchanged.
void ZEmitter::SetBirthAreaName(const std::string& name)
{
    if (name == "Box")
        mBirthArea = Box;
    else if (name == "Point")
        mBirthArea = Point;
    else if (name == "Circle")
        mBirthArea = Circle;
    else if (name == "Polygon")
        mBirthArea = Polygon;
}

std::string ZEmitter::GetBindingTypeName() const
{
    static const char* const kNames[] = { "Binded", "InitialTransform", "Free" };
    return mBindingType >= 0 && mBindingType < 3 ? kNames[mBindingType] : "";
}

void ZEmitter::SetBindingTypeName(const std::string& name)
{
    if (name == "Free")
        mBindingType = Free;
    else if (name == "Binded")
        mBindingType = Binded;
    else if (name == "InitialTransform")
        mBindingType = InitialTransform;
}

// The property shows only the first size key. Without keys it reports 1, the same size Advance
// falls back to.
float ZEmitter::GetParticleSize() const
{
    return mSizes.empty() ? 1.0f : mSizes.front();
}

// Replaces the first key and keeps the later ones, so a size curve over the particle's life
// survives the change.
void ZEmitter::SetParticleSize(float size)
{
    if (mSizes.empty())
        mSizes.push_back(size);
    else
        mSizes.front() = size;
}

void ZEmitter::Update(float dt)
{
    if (ZEngineStats::Instance()->DisableParticles || mPaused)
        return;
    // A limit of -1 means unlimited and 0 stops births. An inactive emitter skips only this block:
    // Advance still runs, so living particles finish their lives.
    if (mActive && (mMaxParticles == -1 || mMaxParticles > 0))
    {
        // Births follow at most a tenth of a second, so one long frame does not release a burst.
        const float n = mBirthRate * std::min(dt, 0.1f) + mBirthAccumulator;
        // The fraction is carried to the next update so that slow rates still give births. At 50
        // per second and steps of 0.05, n is 2.5: two are born and 0.5 stays; the next step
        // reaches 3.0 and releases three.
        const float k = std::trunc(n);
        mBirthAccumulator = n - k;
        if (k >= 1.0f)
            GiveBirth(static_cast<int>(std::min(k, float(kPoolSize))));
    }
    // Runs after the births because GiveBirth leaves the size to Advance; new particles thus have
    // their size and key colour before the first Draw.
    Advance(dt);
}

void ZEmitter::GiveBirth(int count)
{
    // With a limit of 100 and 95 alive, a request for 10 becomes 5. If the limit was lowered below
    // the live count, the result is negative and the next check returns.
    if (mMaxParticles >= 0)
        count = std::min(count, mMaxParticles - static_cast<int>(mParticles.size()));
    if (count < 1)
        return;

    vec2 origin(0.0f, 0.0f);
    if (mBindingType != Binded && mBirthArea != Polygon)
    {
        const vec3 world = LocalToWorld(vec3(0.0f, 0.0f, 0.0f));
        origin = vec2(world.x, world.y);
    }
    // InitialTransform copies the node's rotation and scale into each particle at birth, so later
    // changes of the node do not touch those already flying. The other bindings use neutral values
    // here.
    const bool initial = mBindingType == InitialTransform;
    const float baseRotation = initial ? GetRotation() : 0.0f;
    const vec2 scale = initial ? GetScale() : vec2(1.0f, 1.0f);

    for (int i = 0; i < count; ++i)
    {
        void* block = ParticlePool().Allocate();
        // A dry pool stops the births of this update, without a word.
        if (!block)
            return;
        auto* p = new (block) ZEmitterParticle();
        mParticles.push_back(p);

        vec2 position(0.0f, 0.0f);
        if (mBirthArea == Box)
        {
            position.x = ZInterval(-0.5f * mEmitterWidth, 0.5f * mEmitterWidth).Random();
            position.y = ZInterval(-0.5f * mEmitterHeight, 0.5f * mEmitterHeight).Random();
        }
        else if (mBirthArea == Circle)
        {
            const float r = ZInterval(0.0f, mEmitterRadius).Random();
            const float a = ZInterval(0.0f, 360.0f).Random() * kDegToRad;
            position = vec2(r * std::cos(a), -r * std::sin(a));
        }
        p->mPosition = vec2(position.x + origin.x, position.y + origin.y);
        // A particle is a square with a single scale, so the two axes are averaged: (2, 1) gives
        // 1.5.
        p->mScale = (scale.x + scale.y) * 0.5f;
        p->mGravity = vec2(scale.x * mGravityForce.x, scale.y * mGravityForce.y);
        p->mRotation = baseRotation + mStartRotation.Random();
        const float speed = mStartVelocity.Random();
        const float angle = mStartAngle.Random() * kDegToRad;
        // Angle 0 points along +y and grows clockwise, hence sine for x and cosine for y: speed
        // 100 at 90 degrees gives (100, 0). The scale is applied before the turn, so it acts along
        // the node's own axes.
        p->mVelocity = Turn(vec2(speed * std::sin(angle) * scale.x, speed * std::cos(angle) * scale.y), baseRotation);
        p->mRotationVelocity = mStartRotVelocity.Random();
        p->mLifeTime = mLifeTime.Random();
        p->mTime = 0.0f;
        p->mColor = ZColor(1.0f, 1.0f, 1.0f, 1.0f);
    }
}

void ZEmitter::Advance(float dt)
{
    const ZColor white(1.0f, 1.0f, 1.0f, 1.0f);
    for (size_t i = 0; i < mParticles.size();)
    {
        ZEmitterParticle* p = mParticles[i];
        p->mTime += dt;
        // Testing the age before the division keeps t below 1, and a particle with a lifetime of
        // zero is removed without being divided by.
        if (p->mTime >= p->mLifeTime)
        {
            p->~ZEmitterParticle();
            ParticlePool().Free(p);
            // The next particle slides into slot i, so i is not advanced. Erasing in place also
            // keeps the others in birth order, which is their drawing order.
            mParticles.erase(mParticles.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const float t = p->mTime / p->mLifeTime;
        p->mSize = Interpolate(mSizes, t, 1.0f) * p->mScale;
        p->mColor = Interpolate(mColors, t, white);
        // Velocity changes first and the position uses the new value: from rest, gravity -10 and
        // dt 0.1 give velocity -1 and a move of -0.1 in the same step.
        p->mVelocity = vec2(p->mVelocity.x + p->mGravity.x * dt, p->mVelocity.y + p->mGravity.y * dt);
        p->mPosition = vec2(p->mPosition.x + p->mVelocity.x * dt, p->mPosition.y + p->mVelocity.y * dt);
        p->mRotation += p->mRotationVelocity * dt;
        ++i;
    }
}

void ZEmitter::Draw()
{
    if (ZEngineStats::Instance()->DisableParticles || mParticles.empty())
        return;
    const float alpha0 = GetOpacity();
    const bool loaded = mTexture && mTexture->IsLoaded() && !mTexture->IsLoadInFlight();
    const ZRectF uv = loaded ? mTexture->GetUVRect() : ZRectF(0.0f, 0.0f, 1.0f, 1.0f);
    // The rectangle is read as two corners: mSize supplies the far u and v, not an extent.
    const float u0 = uv.mPosition.x, v0 = uv.mPosition.y, u1 = uv.mSize.x, v1 = uv.mSize.y;
    const bool binded = mBindingType == Binded;
    // Only Binded positions are local and need the node's matrix; applying it to the others would
    // move them along with the node.
    gRender.SetMatrix(ZMatrixType::Model, binded ? mWorldMatrix : mat4x4());
    const float z = binded ? 0.0f : mPosition.z;
    const bool premultiplied = GetBlendMode() == ZBlendMode::Premultiplied;

    ZVertex* vertices = ChunkVertices();
    ZBoundingBox box;
    int q = 0;
    for (const ZEmitterParticle* p : mParticles)
    {
        const float a = alpha0 * p->mColor.a;
        // Premultiplied blending expects colour already multiplied by alpha: red 0.8 at alpha 0.5
        // is stored as 0.4.
        const float m = premultiplied ? a : 1.0f;
        const vec4 color(p->mColor.r * m, p->mColor.g * m, p->mColor.b * m, a);
        const float h = p->mSize * 0.5f;
        // The order of corners must match both the uvs below and the table in ChunkIndices.
        const vec2 corners[4] = { vec2(-h, -h), vec2(-h, h), vec2(h, -h), vec2(h, h) };
        const vec2 uvs[4] = { vec2(u0, v0), vec2(u0, v1), vec2(u1, v0), vec2(u1, v1) };
        for (int c = 0; c < 4; ++c)
        {
            const vec2 turned = Turn(corners[c], p->mRotation);
            const vec2 at(turned.x + p->mPosition.x, turned.y + p->mPosition.y);
            ZVertex& v = vertices[4 * q + c];
            v.mPosition = vec3(at.x, at.y, z);
            v.mTexCoord = uvs[c];
            v.mColor = color;
            // The box starts afresh with the first corner of each chunk, so every chunk is tested
            // by its own bounds.
            if (q == 0 && c == 0)
                box = ZBoundingBox(at, at);
            else
                box.Expand(at);
        }
        // A full buffer is drawn at once and refilled from its start, so the chunk size does not
        // limit the number of particles.
        if (++q == kChunkQuads)
        {
            std::printf("Too many particles!!!!\n");
            DrawChunk(q, box, z);
            q = 0;
        }
    }
    if (q > 0)
        DrawChunk(q, box, z);
}

void ZEmitter::DrawChunk(int quads, ZBoundingBox box, float z)
{
    box.Inflate(1.0f);
    ZVertex bounds[4];
    // These corners run around the rectangle's outline, unlike the zigzag order of the particle
    // quads.
    bounds[0].mPosition = vec3(box.mMin.x, box.mMin.y, z);
    bounds[1].mPosition = vec3(box.mMin.x, box.mMax.y, z);
    bounds[2].mPosition = vec3(box.mMax.x, box.mMax.y, z);
    bounds[3].mPosition = vec3(box.mMax.x, box.mMin.y, z);
    // Tested before any state is set, so a chunk out of view costs no blend, shader or texture
    // change.
    if (!gRender.IsVisible(bounds, 4))
        return;
    gRender.SetBlendMode(GetBlendMode());
    gRender.SetShader(gRender.mMaterialTextured);
    gRender.BindTexture(mTexture.get(), 0);
    gRender.DrawElements(GL_TRIANGLES, ChunkVertices(), 4 * quads, ChunkIndices(), 6 * quads);
}

void ZEmitter::DrawDebug()
{
    ZNode2D::DrawDebug();
    // The outline is drawn under the node's matrix whatever the binding; the push and pop give the
    // caller its Model matrix back.
    gRender.PushState(ZRenderState::Model);
    gRender.SetMatrix(ZMatrixType::Model, mWorldMatrix);
    const vec4 green(0.0f, 1.0f, 0.0f, 1.0f);
    if (mBirthArea == Circle)
        gRender.DrawEllipse(vec2(0.0f, 0.0f), vec2(2.0f * mEmitterRadius, 2.0f * mEmitterRadius), green, true, 64);
    else if (mBirthArea == Box)
        gRender.DrawRect(vec2(-0.5f * mEmitterWidth, -0.5f * mEmitterHeight), vec2(mEmitterWidth, mEmitterHeight),
                         green);
    gRender.PopState(ZRenderState::Model);
}
