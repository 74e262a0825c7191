// ZComponentWindArea ("WindArea"): makes the polygon of the collider it sits on windy. About sixty
// times a second of game time, while the scene plays, it hands the wind vector (direction times force,
// not normalised) to every listener of the wind controller; each listener pushes its own particles
// that lie inside the area with PushParticleByWind.
#pragma once

#include "core/ZCountdown.h"
#include "math/vec2.h"
#include "scene/ZComponent.h"

class ZCollider2D;
class ZNode2D;
class ZParticle;

// The one push rule of every wind listener: a particle inside the area's polygon moves by the wind
// turned up to 25 degrees either way in a wave travelling along x with game time, scaled by a random
// factor in [0.5, 1]. Only the position moves, so Verlet turns it into velocity. An area that is not
// a collider, or a collider without a polygon, pushes nothing. Returns whether the particle moved.
bool PushParticleByWind(ZNode2D* area, const vec2& wind, ZParticle& particle);

class ZComponentWindArea : public ZComponent
{
public:
    ZComponentWindArea();
    ~ZComponentWindArea() override = default;
    ZMetaData* GetMetaData() const override;

    void OnStart() override;
    void OnStop() override;
    void OnAdd() override;
    void OnUpdate(float dt) override;

    vec2 GetWind() const { return mWindDirection * mWindForce; }
    ZCollider2D* GetCollider() const { return mCollider; }

    static void Reflect(ZMetaData& meta);

    ZCollider2D* mCollider = nullptr;
    vec2 mWindDirection{ 1.0f, 0.0f };
    float mWindForce = 0.0f;

private:
    ZCountdown mTick;
};
