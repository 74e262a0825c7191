// ZComponentCloth ("Cloth"): makes a sprite mesh hang like cloth. One body particle per mesh vertex,
// springs along the grid lines (cell diagonals get none), shape matching toward the rest shape, and
// the vertices marked "Fixed" pinned to the node. Every frame the free particles' positions go back
// into the mesh; a grid rebuilt with another vertex count gets a new body at the next update. While
// the scene plays the body is in the physics world and wind pushes it.
#pragma once

#include "core/ptr.h"
#include "physics/ZWindInterface.h"
#include "physics/components/ZDynamicBezierParticleParams.h"
#include "scene/ZComponent.h"

class ZBody;
class ZSprite2DMesh;

class ZComponentCloth : public ZComponent, public ZWindInterface
{
public:
    ZComponentCloth();
    ~ZComponentCloth() override;
    ZMetaData* GetMetaData() const override;

    void OnStart() override;
    void OnStop() override;
    void OnAdd() override;
    void OnRemove() override;
    void OnUpdate(float dt) override;
    void ApplyWind(ZNode2D* area, const vec2& force) override;

    // Every particle back on its rest position, still, pinned as its entry says.
    void ResetParticles();

    float GetCoeff() const { return mCoeff; }
    void SetCoeff(float coeff);
    float GetShapeCoeff() const { return mShapeCoeff; }
    void SetShapeCoeff(float coeff);

    ZBody* GetBody() const { return mBody.get(); }
    ZSprite2DMesh* GetMeshNode() const { return mMeshNode; }
    ZDynamicBezierParticleParamsVector& GetParticlesParams() { return mParticlesParams; }

    static void Reflect(ZMetaData& meta);

    // Entry i belongs to mesh vertex i.
    ZDynamicBezierParticleParamsVector mParticlesParams;

private:
    // A new body from the mesh as it stands; the one before leaves the world.
    void Build();
    // Vertices, particles and entries paired by index: only as many as all three hold.
    size_t PairedCount() const;

    ptr<ZBody> mBody;
    ZSprite2DMesh* mMeshNode = nullptr;
    float mCoeff = 0.005f;
    float mShapeCoeff = 0.005f;
};
