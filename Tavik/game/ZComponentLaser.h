// ZComponentLaser: a beam cast from its node that bounces off collider polygons. Every frame of play
// it traces the beam as a chain of ray casts over the colliders of the node's tree (only those with
// the node's tag), mirroring the direction at each hit, up to mMaxReflections reflections; it keeps
// the end points and hit records, calls "OnRayCast" of the node's script, and draws the beam as a
// band with disc joints. While the scene is edited it draws a thin preview line.
#pragma once

#include "math/ZColor.h"
#include "physics/ZCollider2D.h"
#include "scene/ZComponent.h"

#include <vector>

class ZComponentLaser : public ZComponent
{
public:
    ZComponentLaser();
    ~ZComponentLaser() override = default;
    ZMetaData* GetMetaData() const override;

    void SetEnabled(bool enabled) override;
    void OnUpdate(float dt) override;
    void OnDraw(int pass) override;

    // Traces the beam anew, then calls the script's "OnRayCast".
    void UpdateLaserPoints();

    // The most reflections a trace follows, whatever mMaxReflections asks: a beam trapped between
    // mirrors still ends the frame.
    static constexpr int kReflectionBound = 256;

    int GetMaxReflections() const { return mMaxReflections; }
    // Stored as given; a count past kReflectionBound logs one error (the trace stops at the bound).
    void SetMaxReflections(int count);
    float GetRotation() const { return mRotation; }
    void SetRotation(float degrees);
    const ZColor& GetColor() const { return mColor; }
    void SetColor(const ZColor& color) { mColor = color; }
    bool IsActive() const { return mIsActive; }
    void SetActive(bool active) { mIsActive = active; }

    static void Reflect(ZMetaData& meta);

    // Negative: no trace at all (the script is still called). Followed up to kReflectionBound.
    int mMaxReflections = 0;
    float mLaserWidth = 2.0f;
    // Reach of each single cast.
    float mMaxReflectionLength = 100.0f;
    // Degrees in the owner's local space.
    float mRotation = 0.0f;
    float mPreviewLength = 10.0f;
    bool mIsActive = true;
    ZColor mColor{ 1.0f, 0.0f, 0.0f, 1.0f };
    // One record per cast of the last trace, misses included.
    std::vector<ZNodeRayCastInfo> Infos;
    // The world end point of each segment of the last trace.
    std::vector<vec2> Points;

private:
    void CallScript();

    // Always mRotation in radians.
    float mRotationRadians = 0.0f;
};
