/*
 * Corrects the bend of three particles by writing their positions directly. The constructor
 * records both segment lengths and the bend at that moment. Update measures the bend again, turns
 * the error into an angle m, then places a-b and after it b-c, turned by m in opposite directions.
 * Both placements move b, so the second starts from where the first left it.
 */
#include "physics/ZAngularConstrait.h"

#include "physics/ZParticle.h"

#include <cmath>

namespace
{
constexpr float kPi = 3.1415925f;
constexpr float kTwoPi = 6.283185f;

float AngleOf(const vec2& d)
{
    return std::atan2(d.y, d.x);
}
} // namespace

ZAngularConstrait::ZAngularConstrait(ZParticle* a, ZParticle* b, ZParticle* c, float stiffness)
    : mA(a), mB(b), mC(c), mLengthAB((b->mPosition - a->mPosition).Length()),
      mLengthBC((c->mPosition - b->mPosition).Length()), mStiffness(stiffness),
      mRestAngle(AngleOf(c->mPosition - b->mPosition) - AngleOf(b->mPosition - a->mPosition))
{
}

void ZAngularConstrait::Update(float)
{
    const float a1 = AngleOf(mB->mPosition - mA->mPosition);
    const float a2 = AngleOf(mC->mPosition - mB->mPosition);
    // A positive h means the bend is too small; a-b then turns by -m and b-c by +m, which both
    // raise a2 - a1.
    float h = mRestAngle - (a2 - a1);
    if (h > kPi)
        h -= kTwoPi;
    else if (h < -kPi)
        h += kTwoPi;

    float m = 0.0f;
    const float limitScale = mLimit == 0.0f ? 1.0f : mLimit;
    // Past the limit only the excess is corrected: mLimit 0.5, h 0.7 and a limit stiffness of 1
    // give m = 0.2.
    if (mUseLimit && std::fabs(h) > mLimit && std::fabs((std::fabs(h) - mLimit) / limitScale) >= 1e-6f)
        m = (h - mLimit * (h > 0.0f ? 1.0f : (h < 0.0f ? -1.0f : 0.0f))) * mLimitStiffness;
    else if (mKeepAngle)
        m = h * mStiffness;

    const float ma = mA->mMass;
    const float mb = mB->mMass;
    const float mc = mC->mMass;
    if (std::fabs(ma + mb) >= 1e-6f)
    {
        float sa;
        float sb;
        if (ma == 0.0f)
        {
            sa = 1.0f;
            sb = 0.0f;
        }
        else if (mb == 0.0f)
        {
            sa = 0.0f;
            sb = 1.0f;
        }
        else
        {
            sa = ma / (ma + mb);
            sb = mb / (ma + mb);
        }
        // Masses 1 and 3 give sb = 0.75: a ends 0.75 lengths from the centre and b 0.25, together
        // one full length.
        const vec2 centre = mA->mPosition + (mB->mPosition - mA->mPosition) * sb;
        const vec2 u(std::cos(a1 - m), std::sin(a1 - m));
        mA->mPosition = centre - u * (sb * mLengthAB);
        mB->mPosition = centre + u * (sa * mLengthAB);
    }
    if (std::fabs(mb + mc) >= 1e-6f)
    {
        // Measured here and not derived from a2, because b may just have moved.
        const float a3 = AngleOf(mB->mPosition - mC->mPosition);
        float sb;
        float sc;
        if (mb == 0.0f)
        {
            sb = 1.0f;
            sc = 0.0f;
        }
        else if (mc == 0.0f)
        {
            sb = 0.0f;
            sc = 1.0f;
        }
        else
        {
            sb = mb / (mb + mc);
            sc = mc / (mb + mc);
        }
        const vec2 centre = mC->mPosition + (mB->mPosition - mC->mPosition) * sb;
        const vec2 u(std::cos(a3 + m), std::sin(a3 + m));
        mC->mPosition = centre - u * (sb * mLengthBC);
        mB->mPosition = centre + u * (sc * mLengthBC);
    }
}
