/*
 * Solves a joint chain in three stages that share the captured positions. Reset turns the joints
 * into world positions, one per joint plus the tip; Solve moves these between goal and root
 * without touching the joints; Restore turns the joints to match. Solve and Restore do nothing
 * unless there is exactly one position more than joints, so a changed chain needs a new Reset.
 * With the centre of mass enabled, Solve also pulls the inner positions towards its target;
 * without it, Restore ends with a correction of the tip.
 */
#include "animation/ik/ZIKFabrik.h"

#include "animation/ik/ZCMNode.h"
#include "animation/ik/ZIKMath.h"
#include "core/RegisterType.h"
#include "core/ZBoxedHolder.h"
#include "scene/ZJointNode.h"

#include <cmath>

namespace
{
constexpr float kPi = 3.1415925f;
// Neighbouring positions closer than this have no direction: the passes leave them alone.
constexpr float kCoincident = 1e-6f;

float Length(const vec3& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

vec3 Unit(const vec3& v)
{
    const float length = Length(v);
    return length == 0.0f ? vec3(0, 0, 0) : v * (1.0f / length);
}

vec2 UnitInPlane(const vec3& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    return length == 0.0f ? vec2(0, 0) : vec2(v.x / length, v.y / length);
}

// The weight belongs to a. The passes use bone length / distance, which puts the result exactly
// one bone length from b: length 2 at distance 4 gives 0.5, the midpoint.
vec3 Blend(float lambda, const vec3& a, const vec3& b)
{
    return a * lambda + b * (1.0f - lambda);
}

float Wrap(float r)
{
    // Both ends of the range are kept: 180 and -180 stay as they are, while 190 becomes -170.
    while (r < -180.0f)
        r += 360.0f;
    while (r > 180.0f)
        r -= 360.0f;
    return r;
}

vec3 InParentSpace(ZNode2D* node, const vec3& local)
{
    ZNode2D* parent = node->GetParent();
    // A node without a parent already has its position in world space.
    return parent ? parent->LocalToWorld(local) : local;
}

vec3 ToParentSpace(ZNode2D* node, const vec3& world)
{
    ZNode2D* parent = node->GetParent();
    return parent ? parent->WorldToLocal(world) : world;
}
} // namespace

ZIKFabrik::ZIKFabrik()
{
    SetName("ZIKFabrik");
    // The base starts with this off. While it is on, Solve skips its straight-line case and
    // Restore its final correction.
    mCMEnabled = true;
}

ZIKFabrik::~ZIKFabrik()
{
    // Lent, not counted: a reference taken and dropped here would destroy the chain a second time.
    mOnDestroy.Emit(MakeHolder(this));
    mOnDestroy.Clear();
}

ZMetaData* ZIKFabrik::GetMetaData() const
{
    return ::GetMetaData<ZIKFabrik>();
}

vec3 ZIKFabrik::GetGoal()
{
    return InParentSpace(this, GetPosition());
}

vec3 ZIKFabrik::TipOfChain() const
{
    // Needs at least one joint; Reset and Restore return early on an empty chain before they get
    // here.
    ZJointNode* last = mJoints.back();
    // Rotation runs against the mathematical angle, hence the minus: at rotation 90 the bone
    // points along -y of its parent space.
    const float a = -last->GetRotation() * kPi / 180.0f;
    const float length = last->GetLength();
    const vec3 p = last->GetPosition();
    return InParentSpace(last, vec3(p.x + length * std::cos(a), p.y + length * std::sin(a), p.z));
}

void ZIKFabrik::ComputeCentreOfMass()
{
    vec3 centre(0, 0, 0);
    float weight = 0.0f;
    for (size_t i = 0; i < mJoints.size(); ++i)
    {
        const float length = mJoints[i]->GetLength();
        // Each bone counts at its midpoint, weighted by its length: positions 0, 1 and 4 on a line
        // give (0.5 * 1 + 2.5 * 3) / 4 = 2.
        centre += (mPositions[i] + mPositions[i + 1]) * 0.5f * length;
        weight += length;
    }
    // A chain without length would divide by zero; its centre stays at the origin.
    if (weight > 0.000001f)
        centre = centre * (1.0f / weight);
    mCentreOfMass = centre;
}

void ZIKFabrik::Reset()
{
    const size_t n = mJoints.size();
    if (n == 0)
        return;
    mPositions.resize(n + 1);
    for (size_t i = 0; i < n; ++i)
        mPositions[i] = InParentSpace(mJoints[i], mJoints[i]->GetPosition());
    mPositions[n] = TipOfChain();
    mPositions[n].z = 0.0f;
    ComputeCentreOfMass();
    if (mCMNode)
    {
        mCMTarget = InParentSpace(mCMNode, mCMNode->GetPosition());
        CalculateFullLength();
    }
}

void ZIKFabrik::Solve()
{
    const size_t n = mJoints.size();
    // Nothing captured for this chain yet: nothing to move.
    if (n == 0 || mPositions.size() != n + 1)
        return;
    std::vector<vec3>& P = mPositions;
    const vec3 goal = GetGoal();
    CalculateFullLength();

    // A goal well out of reach needs no passes: the chain is laid out straight towards it. Goals
    // between 1 and 1.2 times the full length still go through the passes.
    if (!mCMEnabled && Length(P[0] - goal) > 1.2f * mFullLength)
    {
        const vec3 q = P[0] + Unit(goal - P[0]) * mFullLength;
        for (size_t i = 0; i < n; ++i)
        {
            const float distance = Length(q - P[i]);
            if (distance < kCoincident)
                continue;
            // With bones of 2 and 1 and the goal 10 away, q lies at 3, and the positions after the
            // root land at 2 and 3.
            P[i + 1] = Blend(mJoints[i]->GetLength() / distance, q, P[i]);
        }
        return;
    }

    // Kept because the pass from the tip moves the root as well.
    const vec3 root = P[0];
    for (int k = 0;;)
    {
        if (mCMEnabled)
        {
            const float d = Length(mCMTarget - mCentreOfMass);
            if (d > 0.0f)
            {
                // The step shrinks as more rounds are allowed: 0.2 for one round, 0.02 for ten.
                // The centre only moves by this step and is not computed again from the positions.
                const float f = static_cast<float>(0.2 / static_cast<double>(mMaxIterations));
                mCentreOfMass += (mCMTarget - mCentreOfMass) * f;
                if (n > 1)
                {
                    const vec3 direction = Unit(mCMTarget - mCentreOfMass);
                    // Root and tip are left out, since the passes below set them. At distance 1
                    // with one round, the inner positions shift by 1 * 4 * 0.2 = 0.8.
                    for (size_t i = 1; i < n; ++i)
                        P[i] += direction * (d * 4.0f * f);
                }
            }
        }
        // First pass, from tip to root: the tip is put on the goal and each earlier position is
        // drawn to one bone length from the next.
        P[n] = goal;
        for (size_t i = n; i-- > 0;)
        {
            const float distance = Length(P[i] - P[i + 1]);
            if (distance < kCoincident)
                continue;
            const vec3 moved = Blend(mJoints[i]->GetLength() / distance, P[i], P[i + 1]);
            P[i] = vec3(moved.x, moved.y, 0.0f);
        }
        // Second pass, from root to tip: the root goes back and the bone lengths are set again
        // outwards, which can take the tip off the goal, so the distance is tested afterwards.
        P[0] = root;
        for (size_t i = 0; i < n; ++i)
        {
            const float distance = Length(P[i + 1] - P[i]);
            if (distance < kCoincident)
                continue;
            P[i + 1] = Blend(mJoints[i]->GetLength() / distance, P[i + 1], P[i]);
        }
        if (Length(P[n] - goal) <= mSolveAccuracy)
            break;
        if (++k >= mMaxIterations)
            break;
    }
}

float ZIKFabrik::LimitedRotation(ZJointNode* joint, float r) const
{
    // Wrapped first, so the limits are applied to an angle within -180..180.
    r = Wrap(r);
    if (joint->GetUseLimits())
        r = ApplyJointLimits(r, joint->GetMinAngle(), joint->GetMaxAngle(), joint->GetRotation());
    return r;
}

void ZIKFabrik::Restore()
{
    const size_t n = mJoints.size();
    if (n == 0 || mPositions.size() != n + 1)
        return;
    // The order from the root matters: where a joint is the child of the one before, its parent
    // space must already include that one's new rotation.
    for (size_t i = 0; i < n; ++i)
    {
        ZJointNode* joint = mJoints[i];
        const vec3 a = ToParentSpace(joint, mPositions[i + 1]);
        const vec3 b = ToParentSpace(joint, mPositions[i]);
        // The minus matches TipOfChain, which negates the rotation to get the bone's direction.
        joint->SetRotation(LimitedRotation(joint, -ZUtils_vec2_Angle2(UnitInPlane(a - b))));
    }
    // Limits may have kept joints from their solved angles, so the tip can still miss the goal;
    // the loop below turns the joints once more, from the last but one back to the root.
    if (mCMEnabled || n < 2)
        return;
    const vec3 goal = GetGoal();
    for (size_t i = n - 1; i-- > 0;)
    {
        ZJointNode* joint = mJoints[i];
        // Measured again for each joint, because the turn before it has moved the tip.
        const vec3 a = joint->WorldToLocal(TipOfChain());
        const vec3 b = joint->WorldToLocal(goal);
        const float dx = a.x - b.x;
        const float dy = a.y - b.y;
        if (std::sqrt(dx * dx + dy * dy) <= mSolveAccuracy)
            return;
        // Turns the joint so that the tip's direction falls on the goal's; it is tip minus goal
        // because rotation runs against the angle.
        const float r = ZUtils_vec2_Angle2(UnitInPlane(a)) - ZUtils_vec2_Angle2(UnitInPlane(b)) + joint->GetRotation();
        joint->SetRotation(LimitedRotation(joint, r));
    }
}

void ZIKFabrik::Reflect(ZMetaData& meta)
{
    using F = ZIKFabrik;
    // ZNode2D is named as the base here, and the members inherited from ZIKBase are registered one
    // by one.
    meta.AddBase<ZNode2D, F>()
        .AddConstructor<F>()
        .AddMethod("CalculateFullLength", &F::CalculateFullLength)
        .AddMethod("GetFullLength", &F::GetFullLength)
        .AddMethod("Solve", &F::Solve)
        .AddMethod("Reset", &F::Reset)
        .AddMethod("Restore", &F::Restore)
        .AddProperty("Enabled", &F::GetEnabled, &F::SetEnabled)
        .AddProperty("CMEnabled", &F::GetCMEnabled, &F::SetCMEnabled)
        .AddProperty("SolveAccuracy", &F::GetSolveAccuracy, &F::SetSolveAccuracy)
        .AddProperty("MaxIterations", &F::GetMaxIterations, &F::SetMaxIterations);
}
