/*
 * Implements a particle whose velocity is stored just as the gap between its two positions. Any
 * code that changes one position without the other therefore changes the velocity too.
 */
#include "physics/ZParticle.h"

#include "core/RegisterType.h"
#include "core/ZObjectHooks.h"
#include "core/VectorTypes.h"

namespace
{
const bool sRegistered = [] {
    RegisterType<ZParticle>("ZParticle", &ZParticle::Reflect);
    RegisterType<std::vector<ZParticle>>("vector<ZParticle>", &ReflectVector<ZParticle>);
    return true;
}();
} // namespace

ZParticle::ZParticle() = default;

ZParticle::~ZParticle()
{
    if (gPlainObjectDestroyedHook)
        gPlainObjectDestroyedHook(this);
}

ZParticle::ZParticle(const vec2& position, bool fixed)
    : mPrevPosition(position), mPosition(position), mMass(fixed ? 0.0f : 1.0f), mInvMass(fixed ? 0.0f : 1.0f),
      mFixed(fixed)
{
}

ZParticle::ZParticle(const vec2& position, float mass, bool fixed)
    : mPrevPosition(position), mPosition(position), mFixed(false)
{
    // The negated comparison also catches a NaN mass. Integrate checks mFixed and not the mass, so
    // a particle made here with zero inverse mass still moves freely.
    if (fixed || !(mass > 0.0f))
    {
        mMass = fixed ? 0.0f : (mass > 0.0f ? mass : 0.0f);
        mInvMass = 0.0f;
    }
    else
    {
        mMass = mass;
        mInvMass = 1.0f / mass;
    }
}

void ZParticle::SetPosition(const vec2& position, bool resetVelocity)
{
    mPosition = position;
    // Without the reset, the jump itself becomes velocity at the next Integrate.
    if (resetVelocity)
        mPrevPosition = position;
}

void ZParticle::Move(const vec2& delta)
{
    mPosition += delta;
    mPrevPosition += delta;
}

void ZParticle::Integrate()
{
    if (mFixed)
        return;
    const vec2 current = mPosition;
    // From 10 to 12 the next position is 12 + 2 * 0.999 = 13.998, so the velocity shrinks by a
    // thousandth per call.
    mPosition = current + (current * 0.999f - mPrevPosition * 0.999f);
    mPrevPosition = current;
}

void ZParticle::Reflect(ZMetaData& meta)
{
    // mPrevPosition is not exposed: writing mPosition through its field also alters the velocity.
    meta.AddConstructor<ZParticle>()
        .AddConstructor<ZParticle, const ZParticle&>()
        .AddField("mPosition", &ZParticle::mPosition)
        .AddField("mMass", &ZParticle::mMass)
        .AddField("mInvMass", &ZParticle::mInvMass)
        .AddField("mFixed", &ZParticle::mFixed);
}
