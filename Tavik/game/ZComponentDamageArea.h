// ZComponentDamageArea: turns a collider node into a hazard. While the creature's body centre lies
// inside the area's polygon, or the creature's collider outline crosses the area's outline, the
// creature loses mHitPerSecond health per second, at most one hit a frame. The creature is found
// by itself when the component starts; contacts of the physics world are not consulted.
#pragma once

#include "core/ZWeak.h"
#include "scene/ZComponent.h"

#include <string>

class ZCollider2D;
class ZComponentTavik;

class ZComponentDamageArea : public ZComponent
{
public:
    ZComponentDamageArea();
    ~ZComponentDamageArea() override = default;
    ZMetaData* GetMetaData() const override;

    void OnAdd() override;
    void OnStart() override;
    void OnStop() override;
    void OnUpdate(float dt) override;

    ZComponentTavik* GetCreature() const { return mTavik.Get(); }
    ZCollider2D* GetCreatureCollider() const { return mTavikCollider.Get(); }

    static void Reflect(ZMetaData& meta);

    // Path of the creature's collider, resolved from the creature's node.
    std::string mTavikColliderName;
    float mHitPerSecond = 10.0f;

private:
    // Found at start and cleared when the component stops; each reads as null once it goes.
    ZWeak<ZCollider2D> mCollider;
    ZWeak<ZComponentTavik> mTavik;
    ZWeak<ZCollider2D> mTavikCollider;
};
