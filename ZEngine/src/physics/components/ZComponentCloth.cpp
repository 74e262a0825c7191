/*
 * Simulates a mesh's vertices as a body of particles and writes the results back into the mesh.
 * Attaching builds the body; OnStart resets it to the recorded rest positions, puts it in the
 * physics world and joins the wind list, and OnStop takes it out again. OnUpdate links the two
 * sides: it rebuilds on a changed vertex count, drives pinned particles from the node and copies
 * free ones into the vertices. Vertices, particles and mParticlesParams are matched by index
 * alone, so all three must keep the same order.
 */
#include "physics/components/ZComponentCloth.h"

#include "core/RegisterType.h"
#include "physics/ZBody.h"
#include "physics/ZParticle.h"
#include "physics/ZPhysicsManager.h"
#include "physics/ZPhysicsWorld.h"
#include "physics/ZSpring.h"
#include "physics/ZWindController.h"
#include "physics/components/ZComponentWindArea.h"
#include "scene/ZSprite2DMesh.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
const bool sRegistered = [] {
    RegisterType<ZComponentCloth>("ZComponentCloth", &ZComponentCloth::Reflect);
    return true;
}();

ZPhysicsWorld* World()
{
    return ZPhysicsManager::Instance()->GetWorld();
}

// Edges further than about 2.9 degrees from both axes are cell diagonals.
constexpr float kDiagonal = 0.05f;
} // namespace

ZComponentCloth::ZComponentCloth()
{
    SetName("Cloth");
}

ZComponentCloth::~ZComponentCloth() = default;

ZMetaData* ZComponentCloth::GetMetaData() const
{
    return ::GetMetaData<ZComponentCloth>();
}

void ZComponentCloth::Reflect(ZMetaData& meta)
{
    using C = ZComponentCloth;
    meta.AddBase<ZComponent, C>()
        .AddConstructor<C>()
        .AddProperty("Coeff", &C::GetCoeff, &C::SetCoeff)
        .AddProperty("ShapeCoeff", &C::GetShapeCoeff, &C::SetShapeCoeff)
        .AddField("mParticlesParams", &C::mParticlesParams, { "Hidden" });
}

void ZComponentCloth::SetCoeff(float coeff)
{
    // Negative and NaN values become 0. The springs already in the body are changed in place, so a
    // new value needs no rebuild.
    mCoeff = (coeff > 0.0f ? coeff : 0.0f);
    if (!mBody)
        return;
    for (ZConstraint* constraint : mBody->mConstraints)
        if (auto* spring = dynamic_cast<ZSpring*>(constraint))
            spring->mStiffness = mCoeff;
}

void ZComponentCloth::SetShapeCoeff(float coeff)
{
    mShapeCoeff = (coeff > 0.0f ? coeff : 0.0f);
    if (mBody)
        mBody->mShapeMatchingFactor = mShapeCoeff;
}

size_t ZComponentCloth::PairedCount() const
{
    if (!mMeshNode || !mBody)
        return 0;
    const size_t vertices = mMeshNode->GetMesh().GetVertexCount();
    // The counts can differ after the grid changes and before OnUpdate rebuilds: 12 vertices, 9
    // particles and 9 entries pair 9, so no list is read past its end.
    return std::min({ vertices, mBody->mParticles.size(), mParticlesParams.size() });
}

void ZComponentCloth::OnAdd()
{
    ZComponent::OnAdd();
    mMeshNode = dynamic_cast<ZSprite2DMesh*>(mOwner);
    Build();
}

void ZComponentCloth::OnRemove()
{
    // Called while the owner is being destroyed too: only the body is touched here.
    if (mBody)
        World()->RemoveBody(mBody.get());
    ZComponent::OnRemove();
}

void ZComponentCloth::Build()
{
    // The body before (an earlier attach, or a grid since rebuilt) leaves the world for good.
    const bool inWorld = IsStarted();
    // mBody must still name the old body here, since the assignment below lets go of it.
    if (mBody)
        World()->RemoveBody(mBody.get());
    mBody = new ZBody();
    ZBody* body = mBody.get();
    if (mMeshNode)
    {
        ZMesh& mesh = mMeshNode->GetMesh();
        const uint32_t n = mesh.GetVertexCount();
        // Entries read from a scene file come first and stay; a grid of fewer vertices drops the rest.
        if (mParticlesParams.size() > n)
            mParticlesParams.resize(n);
        for (uint32_t i = 0; i < n; ++i)
        {
            const vec3& local = mesh.GetVertex(i)->mPosition;
            const vec3 w = mMeshNode->LocalToWorld(local);
            body->mParticles.push_back(new ZParticle(vec2(w.x, w.y), 1.0f, false));
            body->mShapeTargets.push_back(ZShapeTarget{ static_cast<int64_t>(i), vec2(w.x, w.y) });
            // With 3 entries read and 5 vertices, entries 3 and 4 are appended here, unpinned and
            // at their present local positions, which keeps entry i with vertex i.
            if (mParticlesParams.size() <= i)
                mParticlesParams.push_back(ZDynamicBezierParticleParams{ std::to_string(i), false, vec2(local.x, local.y) });
        }
        for (const auto& [a, b] : mesh.GetEdges())
        {
            if (a >= n || b >= n)
                continue;
            // A grid line gives a unit vector like (1, 0) and stays; a square cell's diagonal
            // gives about (0.71, 0.71) and is skipped. Two vertices at one spot give (0, 0), which
            // also stays, with rest length 0.
            const vec2 d = body->mParticles[a]->mPosition - body->mParticles[b]->mPosition;
            const float length = d.Length();
            const vec2 u = length > 0.0f ? d * (1.0f / length) : vec2(0.0f, 0.0f);
            if (std::fabs(u.x) > kDiagonal && std::fabs(u.y) > kDiagonal)
                continue;
            body->mConstraints.push_back(new ZSpring(body->mParticles[a], body->mParticles[b], mCoeff));
        }
    }
    body->mShapeMatching = true;
    body->mShapeMatchingFactor = mShapeCoeff;
    // Runs while the particles still stand at the mesh vertices, before ResetParticles may move
    // them to their recorded positions.
    body->CaptureRestShape();
    if (inWorld)
    {
        ResetParticles();
        World()->AddBody(body);
    }
}

void ZComponentCloth::ResetParticles()
{
    const size_t n = PairedCount();
    for (size_t i = 0; i < n; ++i)
    {
        // OriginalPos is in the node's space, so the reset lands wherever the node is now.
        const ZDynamicBezierParticleParams& entry = mParticlesParams[i];
        const vec3 w = mMeshNode->LocalToWorld(vec3(entry.OriginalPos.x, entry.OriginalPos.y, 0.0f));
        ZParticle* particle = mBody->mParticles[i];
        particle->SetPosition(vec2(w.x, w.y), true);
        particle->mFixed = entry.Fixed;
    }
}

void ZComponentCloth::OnStart()
{
    ZComponent::OnStart();
    ResetParticles();
    World()->AddBody(mBody.get());
    ZWindController::Instance()->Add(this);
}

void ZComponentCloth::OnStop()
{
    ZComponent::OnStop();
    // This moves the particles alone; the free vertices return to rest in the next OnUpdate, which
    // copies them whether or not play is on.
    ResetParticles();
    World()->RemoveBody(mBody.get());
    ZWindController::Instance()->Remove(this);
}

void ZComponentCloth::OnUpdate(float)
{
    // A grid rebuilt with another vertex count: a new body from the new grid.
    if (mMeshNode && mMeshNode->GetMesh().GetVertexCount() != mBody->mParticles.size())
        Build();
    const size_t n = PairedCount();
    if (n == 0)
        return;
    ZMesh& mesh = mMeshNode->GetMesh();
    for (size_t i = 0; i < n; ++i)
    {
        const ZDynamicBezierParticleParams& entry = mParticlesParams[i];
        ZParticle* particle = mBody->mParticles[i];
        // A pinned particle takes its place from the node, and its vertex in the mesh is left
        // untouched.
        if (entry.Fixed)
        {
            const vec3 w = mMeshNode->LocalToWorld(vec3(entry.OriginalPos.x, entry.OriginalPos.y, 0.0f));
            particle->SetPosition(vec2(w.x, w.y), true);
            continue;
        }
        mesh.GetVertex(i)->mPosition =
            mMeshNode->WorldToLocal(vec3(particle->mPosition.x, particle->mPosition.y, 0.0f));
    }
}

void ZComponentCloth::ApplyWind(ZNode2D* area, const vec2& force)
{
    const size_t n = PairedCount();
    for (size_t i = 0; i < n; ++i)
    {
        ZParticle* particle = mBody->mParticles[i];
        if (!particle->mFixed)
            PushParticleByWind(area, force, *particle);
    }
}
