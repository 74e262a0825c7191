// ZComponentExplosive: a radial blast that scripts set off with Explode. Every particle of an
// ordinary dynamic body (kind 0) within the radius around the node is pushed away from the node,
// linearly weaker towards the radius; the creature and static or sensor bodies are never pushed.
// The node itself is left alone. A selected explosive shows its radius as a red circle.
#pragma once

#include "scene/ZComponent.h"

class ZComponentExplosive : public ZComponent
{
public:
    ZComponentExplosive();
    ~ZComponentExplosive() override = default;
    ZMetaData* GetMetaData() const override;

    void OnDraw(int pass) override;

    void Explode();

    float GetForce() const { return mForce; }
    void SetForce(float force) { mForce = force; }
    float GetRadius() const { return mRadius; }
    // Never below 1e-6 (a value that is not a number too).
    void SetRadius(float radius);

    static void Reflect(ZMetaData& meta);

private:
    float mForce = 1.0f;
    float mRadius = 5.0f;
};
