/*
 * Turns the creature's simulated particles into coloured triangle meshes and draws them on the
 * owner node. The creature component is looked up on adding, updates move the spike length towards
 * its goal, and draw pass 1 rebuilds and draws the enabled parts. Spikes come first, then hair,
 * body and health bar, so later parts cover earlier ones. The mesh builders share one mapping: a
 * particle's position minus the body's centre, plus the node's anchor point. They also rely on the
 * order in which the body stores its particles: the ring first, then the hair rings.
 */
#include "game/ZComponentTavikRender.h"

#include "core/RegisterType.h"
#include "game/ZComponentTavik.h"
#include "game/ZTavikBody.h"
#include "math/MathUtils.h"
#include "physics/ZParticle.h"
#include "render/ZRender.h"
#include "scene/ZNode2D.h"

#include <algorithm>
#include <limits>

namespace
{
// Initialising this constant runs the registration while the program's statics are set up; the
// value itself is not read.
const bool sRegistered = [] {
    RegisterType<ZComponentTavikRender>("ZComponentTavikRender", &ZComponentTavikRender::Reflect);
    return true;
}();

const vec4 kSpikeColor(0.85f, 0.85f, 0.85f, 1.0f);

vec4 ColorOf(const ZNode2D* node)
{
    const ZColor& c = node->GetColor();
    return vec4(c.r, c.g, c.b, c.a);
}

// The tapered quad between the circles (a, ra) and (b, rb), written at vertex v and index i of the
// mesh: corners on one side, then the other, triangles (0, 1, 3) and (0, 2, 3). Coinciding or nested
// circles give a quad without area, never a corner that is not a number.
void WriteQuad(ZMesh& mesh, size_t v, size_t i, const vec2& a, const vec2& b, float ra, float rb, const vec4& color)
{
    vec2 corners[4];
    GetOuterTangents(a, b, corners, ra, rb);
    for (int k = 0; k < 4; ++k)
    {
        ZVertex* vertex = mesh.GetVertex(v + k);
        vertex->mPosition = vec3(corners[k].x, corners[k].y, 0.0f);
        vertex->mColor = color;
    }
    // Indices count from the start of the whole mesh, so the quad's own 0 to 3 are shifted by its
    // first vertex: v = 8 gives 8, 9, 11, 8, 10, 11. They are 16 bits wide, so a mesh can address
    // vertices up to 65535.
    const uint16_t base = static_cast<uint16_t>(v);
    const uint16_t order[6] = { 0, 1, 3, 0, 2, 3 };
    for (int k = 0; k < 6; ++k)
        *mesh.GetIndex(i + k) = static_cast<uint16_t>(base + order[k]);
}

// The prototype translated to the centre, written at vertex v and index i.
void WriteDisc(ZMesh& mesh, size_t v, size_t i, const ZMesh& disc, const vec2& centre, const vec4& color)
{
    // The mesh must already have room for the disc from v and i onwards; the callers resize it
    // before they write.
    for (size_t k = 0; k < disc.GetVertexCount(); ++k)
    {
        ZVertex* vertex = mesh.GetVertex(v + k);
        const vec3& p = disc.GetVertex(k)->mPosition;
        vertex->mPosition = vec3(p.x + centre.x, p.y + centre.y, 0.0f);
        vertex->mColor = color;
    }
    const std::vector<uint16_t>& indices = disc.GetIndices();
    for (size_t k = 0; k < indices.size(); ++k)
        *mesh.GetIndex(i + k) = static_cast<uint16_t>(indices[k] + v);
}
} // namespace

ZComponentTavikRender::ZComponentTavikRender()
{
    SetName("TavikRender");
}

ZComponentTavikRender::~ZComponentTavikRender() = default;

ZMetaData* ZComponentTavikRender::GetMetaData() const
{
    return ::GetMetaData<ZComponentTavikRender>();
}

void ZComponentTavikRender::Reflect(ZMetaData& meta)
{
    using T = ZComponentTavikRender;
    meta.AddBase<ZComponent, T>()
        .AddConstructor<T>()
        .AddField("mDrawBody", &T::mDrawBody)
        .AddField("mDrawHair", &T::mDrawHair)
        .AddField("mDrawHealth", &T::mDrawHealth)
        .AddField("mDrawSpikes", &T::mDrawSpikes)
        .AddField("mHairRadius0", &T::mHairRadius0, { "CanBeAnimated" })
        .AddField("mHairRadius1", &T::mHairRadius1, { "CanBeAnimated" })
        .AddField("mHairRadius2", &T::mHairRadius2, { "CanBeAnimated" })
        .AddField("mSpikesRadius0", &T::mSpikesRadius0, { "CanBeAnimated" })
        .AddField("mSpikesRadius1", &T::mSpikesRadius1, { "CanBeAnimated" })
        .AddField("mSpikesLength", &T::mSpikesLength, { "CanBeAnimated" })
        .AddField("mSpikesAppearTime", &T::mSpikesAppearTime, { "CanBeAnimated" });
}

void ZComponentTavikRender::OnAdd()
{
    ZComponent::OnAdd();
    // The component is found by name and then checked by type, so a missing one or one of another
    // class both end as null. The update, draw and build methods test for that.
    mCreature = mOwner ? dynamic_cast<ZComponentTavik*>(mOwner->GetComponent("Tavik")) : nullptr;
}

void ZComponentTavikRender::OnStart()
{
    ZComponent::OnStart();
    // Spikes grow from nothing at the start of play, whatever length an earlier run left behind.
    mCurrentSpikeLength = 0.0f;
}

void ZComponentTavikRender::OnStop()
{
    ZComponent::OnStop();
    mCurrentSpikeLength = 0.0f;
}

void ZComponentTavikRender::OnUpdate(float dt)
{
    ZComponentTavik* const creature = mCreature.Get();
    if (!creature)
        return;
    // The lower bound keeps the division valid when the appear time is zero or negative: the step
    // then becomes huge, and the spikes reach full length or vanish in a single update of ordinary
    // length.
    const float divisor = std::clamp(mSpikesAppearTime, 1e-6f, std::numeric_limits<float>::max());
    const float step = dt / divisor;
    // A dead creature draws its spikes in even if they are still enabled. The length stops at 0 on
    // the way down and at mSpikesLength on the way up, so lowering mSpikesLength while the spikes
    // are out shortens them at the next update.
    if (!creature->IsAnySpikesEnabled() || creature->IsDead())
        mCurrentSpikeLength = std::max(mCurrentSpikeLength - step, 0.0f);
    else
        mCurrentSpikeLength = std::min(mCurrentSpikeLength + step, mSpikesLength);
}

// The anchor is a fraction of the node's size, and y changes sign on the way to local space:
// anchor (0.5, 0.5) on a node of size (2, 1) gives (1, -0.5). The owner must not be null; the
// callers check it first.
vec2 ZComponentTavikRender::AnchorPoint() const
{
    const vec2 anchor = mOwner->GetAnchor();
    const vec2 size = const_cast<ZNode2D*>(mOwner)->GetSize();
    return vec2(anchor.x * size.x, -anchor.y * size.y);
}

void ZComponentTavikRender::OnDraw(int pass)
{
    ZComponentTavik* const creature = mCreature.Get();
    // This guard covers the methods called below. The builders test the creature and the owner
    // themselves but use the body unchecked, so anyone calling them directly must make sure that
    // the creature has a body.
    if (pass != 1 || !creature || !mOwner || !creature->GetBody())
        return;
    // The matrix set next lasts until the matching PopState at the end. An early return added in
    // between would leave the state pushed for whatever is drawn afterwards.
    gRender.PushState(ZRenderState::Model);
    gRender.SetMatrix(ZMatrixType::Model, mOwner->GetWorldMatrix());
    gRender.SetBlendMode(ZBlendMode::Normal);
    gRender.SetShader(gRender.mMaterialColored);
    if (mDrawSpikes)
    {
        BuildSpikes();
        mSpikesMesh.Draw();
    }
    if (mDrawHair)
    {
        BuildHair();
        mHairMesh.Draw();
    }
    if (mDrawBody)
    {
        BuildBody();
        mBodyMesh.Draw();
    }
    if (mDrawHealth)
        DrawHealth();
    gRender.PopState(ZRenderState::Model);
}

void ZComponentTavikRender::DrawHealth()
{
    ZComponentTavik* const creature = mCreature.Get();
    // Without a maximum there is no share of it to show.
    const float maxHealth = creature->GetMaxHealth();
    // Written as a negated comparison so that a maximum that is not a number is turned away as
    // well as zero or less.
    if (!(maxHealth > 0.0f))
        return;
    // The bar's width is the node's width times the share of health left: width 2 with 25 of 100
    // gives 0.5.
    const float w = mOwner->GetSize().x * creature->GetHealth() / maxHealth;
    const vec2 position(0.0f, 0.5f);
    const vec2 size(w, 0.1f);
    gRender.FillRect(position, size, vec4(1.0f, 0.0f, 0.0f, 0.5f));
    gRender.FillRect(position, size, vec4(0.0f, 1.0f, 0.0f, 1.0f));
    gRender.DrawRect(position, size, vec4(0.0f, 0.0f, 0.0f, 1.0f));
}

void ZComponentTavikRender::BuildBody()
{
    ZComponentTavik* const creature = mCreature.Get();
    if (!creature || !mOwner)
        return;
    const ZTavikBody* body = creature->GetBody();
    // The first third of the particles is the outline. This holds while the body has exactly two
    // hair rings, each with as many particles as the ring.
    const size_t n = body->mParticles.size() / 3;
    // The triangles depend on the particle count alone, so they are made again when it changes,
    // and otherwise just the positions and colours are rewritten. They form a fan around vertex 0,
    // the last one closing back to vertex 1: n = 3 gives (0, 1, 2), (0, 2, 3), (0, 3, 1).
    if (mBodyMesh.GetVertexCount() != n + 1)
    {
        mBodyMesh.ResizeVertices(n + 1);
        mBodyMesh.GetIndices().clear();
        for (size_t i = 1; i <= n; ++i)
        {
            mBodyMesh.AddIndex(0);
            mBodyMesh.AddIndex(static_cast<uint16_t>(i));
            mBodyMesh.AddIndex(static_cast<uint16_t>(i == n ? 1 : i + 1));
        }
    }
    const vec2 p = AnchorPoint();
    const vec2 c = body->mPosition;
    const vec4 color = ColorOf(mOwner);
    ZVertex* centre = mBodyMesh.GetVertex(0);
    centre->mPosition = vec3(p.x, p.y, 0.0f);
    centre->mColor = color;
    for (size_t i = 1; i <= n; ++i)
    {
        // Vertex 0 is the centre, so outline vertex i takes particle i - 1.
        const vec2 q = p + (body->mParticles[i - 1]->mPosition - c);
        ZVertex* vertex = mBodyMesh.GetVertex(i);
        vertex->mPosition = vec3(q.x, q.y, 0.0f);
        vertex->mColor = color;
    }
}

void ZComponentTavikRender::BuildSpikes()
{
    ZComponentTavik* const creature = mCreature.Get();
    // Cleared before the early return, so without a creature the mesh ends up empty. The loop
    // below appends from the current counts and needs this empty start.
    mSpikesMesh.Clear();
    if (!creature || !mOwner)
        return;
    const ZTavikBody* body = creature->GetBody();
    const std::vector<ZParticle*>& ring = body->mRingParticles;
    const vec2 p = AnchorPoint();
    const vec2 c = body->mPosition;
    // The radii can be animated, so both caps are made anew for each build. They are centred on
    // the origin, sized by diameter, and then copied to each spike.
    const ZMesh tipCap = ZMesh::CreateEllipse(vec2(), vec2(2.0f * mSpikesRadius1, 2.0f * mSpikesRadius1), 5, vec2(0.5f, 0.5f));
    const ZMesh baseCap = ZMesh::CreateEllipse(vec2(), vec2(2.0f * mSpikesRadius0, 2.0f * mSpikesRadius0), 5, vec2(0.5f, 0.5f));
    for (size_t i = 0; i < ring.size(); ++i)
    {
        const vec2 a = ring[i]->mPosition;
        // The modulo pairs the last particle with the first, which gives one spike for each gap in
        // the closed ring.
        const vec2 b = ring[(i + 1) % ring.size()]->mPosition;
        const vec2 base = p + ((a + b) * 0.5f - c);
        const vec2 d = b - a;
        const float length = d.Length();
        // Turning the edge a quarter clockwise points it outwards, because the ring runs
        // anticlockwise: a = (1, 0) and b = (0, 1) give d = (-1, 1) and u = (0.71, 0.71). If both
        // particles coincide, u is zero and the tip stays on the base.
        const vec2 u = length > 0.0f ? vec2(d.y, -d.x) / length : vec2();
        const vec2 tip = base + u * mCurrentSpikeLength;
        const size_t v = mSpikesMesh.GetVertexCount();
        const size_t k = mSpikesMesh.GetIndexCount();
        // Room for one spike is a quad of 4 vertices and 6 indices, then the base cap, then the
        // tip cap. The offsets in the three writes below follow this layout and must change with
        // it.
        mSpikesMesh.ResizeVertices(v + 4 + baseCap.GetVertexCount() + tipCap.GetVertexCount());
        mSpikesMesh.ResizeIndices(k + 6 + baseCap.GetIndexCount() + tipCap.GetIndexCount());
        WriteQuad(mSpikesMesh, v, k, base, tip, mSpikesRadius0, mSpikesRadius1, kSpikeColor);
        WriteDisc(mSpikesMesh, v + 4, k + 6, baseCap, base, kSpikeColor);
        WriteDisc(mSpikesMesh, v + 4 + baseCap.GetVertexCount(), k + 6 + baseCap.GetIndexCount(), tipCap, tip, kSpikeColor);
    }
    mSpikesMesh.SetColor(kSpikeColor);
}

void ZComponentTavikRender::BuildHair()
{
    ZComponentTavik* const creature = mCreature.Get();
    if (!creature || !mOwner)
        return;
    const float radii[3] = { mHairRadius0, mHairRadius1, mHairRadius2 };
    // The joint discs are kept between draws and remade when a radius differs from the one they
    // were built with.
    if (radii[0] != mBuiltHairRadii[0] || radii[1] != mBuiltHairRadii[1] || radii[2] != mBuiltHairRadii[2])
    {
        for (int k = 0; k < 3; ++k)
        {
            mHairDiscs[k] = ZMesh::CreateEllipse(vec2(), vec2(2.0f * radii[k], 2.0f * radii[k]), 6, vec2(0.5f, 0.5f));
            mBuiltHairRadii[k] = radii[k];
        }
    }
    const ZTavikBody* body = creature->GetBody();
    const size_t n = body->mParticles.size() / 3;
    // A strand is two quads, hence 8 vertices and 12 indices, plus the three discs that round its
    // joints.
    size_t strandVertices = 8;
    size_t strandIndices = 12;
    for (const ZMesh& disc : mHairDiscs)
    {
        strandVertices += disc.GetVertexCount();
        strandIndices += disc.GetIndexCount();
    }
    if (mHairMesh.GetVertexCount() != n * strandVertices)
        mHairMesh.ResizeVertices(n * strandVertices);
    if (mHairMesh.GetIndexCount() != n * strandIndices)
        mHairMesh.ResizeIndices(n * strandIndices);
    const vec2 p = AnchorPoint();
    const vec2 c = body->mPosition;
    const vec4 color = ColorOf(mOwner);
    for (size_t k = 0; k < n; ++k)
    {
        // Strand k joins the k-th particle of the ring and of both hair rings. With n = 8, strand
        // 2 uses particles 2, 10 and 18.
        const vec2 points[3] = { p + (body->mParticles[k]->mPosition - c), p + (body->mParticles[n + k]->mPosition - c),
                                 p + (body->mParticles[2 * n + k]->mPosition - c) };
        // Strands have equal, fixed slots in the mesh. The two cursors step through the quads and
        // then the discs, and finish where the next strand's slot begins.
        size_t v = k * strandVertices;
        size_t i = k * strandIndices;
        for (int q = 0; q < 2; ++q)
        {
            WriteQuad(mHairMesh, v, i, points[q], points[q + 1], radii[q], radii[q + 1], color);
            v += 4;
            i += 6;
        }
        for (int q = 0; q < 3; ++q)
        {
            WriteDisc(mHairMesh, v, i, mHairDiscs[q], points[q], color);
            v += mHairDiscs[q].GetVertexCount();
            i += mHairDiscs[q].GetIndexCount();
        }
    }
}
