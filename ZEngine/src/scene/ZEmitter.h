// ZEmitter: a particle emitter node. Particles are born at a steady rate inside a birth area, each
// drawing its start values from the emitter's ranges, move under their own velocity, a constant
// acceleration and a spin, follow the size and colour keys over their life, and are drawn as textured
// quads in chunks of 4,096 per draw call. Particle records come from one pool of 16,384 shared by every
// emitter; the quads are written into one static vertex array. Main thread only.
#pragma once

#include "core/ptr.h"
#include "math/ZColor.h"
#include "math/ZInterval.h"
#include "resources/ZTexture.h"
#include "scene/ZNode2D.h"

#include <cstdint>
#include <string>
#include <vector>

struct ZEmitterParticle
{
    vec2 mPosition{ 0.0f, 0.0f };
    vec2 mVelocity{ 0.0f, 0.0f };
    float mRotation = 0.0f;
    float mRotationVelocity = 0.0f;
    float mLifeTime = 0.0f;
    float mTime = 0.0f;
    float mSize = 0.0f;
    ZColor mColor{ 0.0f, 0.0f, 0.0f, 1.0f };
    float mScale = 1.0f;
    vec2 mGravity{ 0.0f, 0.0f };
};

class ZEmitter : public ZNode2D
{
public:
    enum BirthArea : int32_t
    {
        Point = 0,
        Box = 1,
        Circle = 2,
        Polygon = 3,
    };
    enum BindingType : int32_t
    {
        // Particles live in the node's space and follow it.
        Binded = 0,
        // Born at the node's world position with its rotation and scale, then free in the world.
        InitialTransform = 1,
        // Born at the node's world position, then free in the world.
        Free = 2,
    };

    static constexpr int kPoolSize = 16384;
    static constexpr int kChunkQuads = 4096;

    ZEmitter();
    ~ZEmitter() override;
    ZMetaData* GetMetaData() const override;

    ZBlendMode GetBlendMode() const override;
    // Births, ageing and movement; the node's components and children get no update from it.
    void Update(float dt) override;
    void DrawDebug() override;
    void Draw() override;

    void Activate();
    // Stops births and returns every particle to the pool.
    void Clear();

    std::string GetTexture() const;
    void SetTexture(const std::string& path);

    std::string GetBirthAreaName() const;
    void SetBirthAreaName(const std::string& name);
    std::string GetBindingTypeName() const;
    void SetBindingTypeName(const std::string& name);
    // The first size key.
    float GetParticleSize() const;
    void SetParticleSize(float size);
    const std::vector<ZColor>& GetColors() const { return mColors; }
    void SetColors(const std::vector<ZColor>& colors) { mColors = colors; }
    std::vector<float>& GetSizes() { return mSizes; }

    // The reflected parameters; ranges and forces act on later births only.
    ZInterval GetStartAngle() const { return mStartAngle; }
    void SetStartAngle(const ZInterval& range) { mStartAngle = range; }
    ZInterval GetStartVelocity() const { return mStartVelocity; }
    void SetStartVelocity(const ZInterval& range) { mStartVelocity = range; }
    ZInterval GetStartRotation() const { return mStartRotation; }
    void SetStartRotation(const ZInterval& range) { mStartRotation = range; }
    ZInterval GetStartRotVelocity() const { return mStartRotVelocity; }
    void SetStartRotVelocity(const ZInterval& range) { mStartRotVelocity = range; }
    ZInterval GetLifeTime() const { return mLifeTime; }
    void SetLifeTime(const ZInterval& range) { mLifeTime = range; }
    float GetBirthRate() const { return mBirthRate; }
    void SetBirthRate(float rate) { mBirthRate = rate; }
    vec2 GetGravityForce() const { return mGravityForce; }
    void SetGravityForce(const vec2& force) { mGravityForce = force; }
    // -1: no limit; a positive value: at most that many live particles; anything else: no births.
    int GetMaxParticles() const { return mMaxParticles; }
    void SetMaxParticles(int count) { mMaxParticles = count; }
    float GetEmitterWidth() const { return mEmitterWidth; }
    void SetEmitterWidth(float width) { mEmitterWidth = width; }
    float GetEmitterHeight() const { return mEmitterHeight; }
    void SetEmitterHeight(float height) { mEmitterHeight = height; }
    float GetEmitterRadius() const { return mEmitterRadius; }
    void SetEmitterRadius(float radius) { mEmitterRadius = radius; }
    bool IsActive() const { return mActive; }
    void SetActive(bool active) { mActive = active; }

    const std::vector<ZEmitterParticle*>& GetParticles() const { return mParticles; }
    // Free records left in the pool shared by every emitter.
    static uint64_t GetFreeParticleCount();

    static void Reflect(ZMetaData& meta);

    ptr<ZTexture> mTexture;
    float mBirthAccumulator = 0.0f;
    int32_t mMaxParticles = -1;
    int32_t mBirthArea = Point;
    float mEmitterRadius = 0.0f;
    float mEmitterWidth = 0.0f;
    float mEmitterHeight = 0.0f;
    vec2 mGravityForce{ 0.0f, 0.0f };
    ZInterval mStartAngle{ 0.0f, 360.0f };
    ZInterval mStartVelocity{ 50.0f, 100.0f };
    ZInterval mStartRotation{ 0.0f, 180.0f };
    ZInterval mStartRotVelocity{ 10.0f, 20.0f };
    ZInterval mLifeTime{ 4.0f, 6.0f };
    std::vector<float> mSizes{ 1.0f };
    std::vector<ZColor> mColors;
    float mBirthRate = 10.0f;
    std::vector<ZEmitterParticle*> mParticles;
    bool mActive = false;
    int32_t mBindingType = Binded;

private:
    void GiveBirth(int count);
    void Advance(float dt);
    void DrawChunk(int quads, ZBoundingBox box, float z);
};
