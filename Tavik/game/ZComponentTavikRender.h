// ZComponentTavikRender: draws the creature from its simulated particles: spikes along the ring, hair
// strands, the filled body and a health bar. It reads the soft body of the creature component on the
// same node (found when the renderer is added) and builds its meshes afresh from the particles at
// every draw, in the owner node's local space with the coloured material.
#pragma once

#include "core/ZWeak.h"
#include "math/vec2.h"
#include "render/ZMesh.h"
#include "scene/ZComponent.h"

class ZComponentTavik;

class ZComponentTavikRender : public ZComponent
{
public:
    ZComponentTavikRender();
    ~ZComponentTavikRender() override;
    ZMetaData* GetMetaData() const override;

    void OnStart() override;
    void OnStop() override;
    void OnAdd() override;
    void OnDraw(int pass) override;
    void OnUpdate(float dt) override;

    // The three meshes as the last draw built them; the spike length the next draw uses.
    const ZMesh& GetBodyMesh() const { return mBodyMesh; }
    const ZMesh& GetSpikesMesh() const { return mSpikesMesh; }
    const ZMesh& GetHairMesh() const { return mHairMesh; }
    float GetCurrentSpikeLength() const { return mCurrentSpikeLength; }
    ZComponentTavik* GetCreature() const { return mCreature.Get(); }

    // Each rebuilds its mesh from the creature's particles without drawing it.
    void BuildBody();
    void BuildSpikes();
    void BuildHair();

    static void Reflect(ZMetaData& meta);

    float mBuiltHairRadii[3] = { 0.0f, 0.0f, 0.0f };
    ZMesh mHairDiscs[3];
    ZMesh mBodyMesh;
    ZMesh mSpikesMesh;
    ZMesh mHairMesh;
    bool mDrawHair = false;
    bool mDrawBody = false;
    bool mDrawHealth = false;
    bool mDrawSpikes = false;
    float mHairRadius0 = 0.1f;
    float mHairRadius1 = 0.075f;
    float mHairRadius2 = 0.05f;
    float mSpikesRadius0 = 0.1f;
    float mSpikesRadius1 = 0.001f;
    float mCurrentSpikeLength = 0.0f;
    float mSpikesLength = 0.2f;
    float mSpikesAppearTime = 0.15f;
    // Found when the renderer is added; reads as null once the creature component goes.
    ZWeak<ZComponentTavik> mCreature;

private:
    // The anchor point the creature is drawn around, and the body's centre it stands for.
    vec2 AnchorPoint() const;
    void DrawHealth();
};
