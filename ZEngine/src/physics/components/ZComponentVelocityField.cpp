/*
 * Pushes particles with a grid of vectors that changes after every push. The setters size the grid
 * through Reallocate, OnStart fills it with random vectors, and OnUpdate adds up time until a
 * period has passed, pushes the particles found over the grid and calls Regenerate for the next
 * round. Width and height may be set while the grid is empty, so code that indexes cells has to
 * check the grid as well as the sizes.
 */
#include "physics/components/ZComponentVelocityField.h"

#include "core/RegisterType.h"
#include "core/ZClock.h"
#include "core/ZLog.h"
#include "physics/ZBody.h"
#include "physics/ZParticle.h"
#include "physics/ZPhysicsManager.h"
#include "physics/ZPhysicsWorld.h"
#include "render/ZRender.h"
#include "scene/ZNode2D.h"

#include <cmath>
#include <cstdlib>

namespace
{
const bool sRegistered = [] {
    RegisterType<ZComponentVelocityField>("ZComponentVelocityField", &ZComponentVelocityField::Reflect);
    return true;
}();

constexpr float kPeriod = 0.033333335f;

// The platform's rand() as a fraction in [0, 1).
float RandomFraction()
{
    // The 1 is added in double because RAND_MAX + 1 would overflow an int where RAND_MAX is
    // already the largest int.
    return static_cast<float>(static_cast<double>(std::rand()) / (static_cast<double>(RAND_MAX) + 1.0));
}
} // namespace

float& ZComponentVelocityField::SharedAccumulator()
{
    // One value serves the whole program: with several fields, each adds its own dt to this sum,
    // and the one whose addition passes the period pushes and sets it back to zero.
    static float sAccumulator = 0.0f;
    return sAccumulator;
}

ZComponentVelocityField::ZComponentVelocityField()
{
    SetName("VelocityField");
    Reallocate();
}

ZMetaData* ZComponentVelocityField::GetMetaData() const
{
    return ::GetMetaData<ZComponentVelocityField>();
}

void ZComponentVelocityField::Reflect(ZMetaData& meta)
{
    using V = ZComponentVelocityField;
    meta.AddBase<ZComponent, V>()
        .AddConstructor<V>()
        .AddProperty("Width", &V::GetWidth, &V::SetWidth)
        .AddProperty("Height", &V::GetHeight, &V::SetHeight)
        .AddProperty("Spacing", &V::GetSpacing, &V::SetSpacing);
}

void ZComponentVelocityField::Reallocate()
{
    mGrid.clear();
    // Each size is kept as set, so growing one after the other zeroed works; so is a pair past the
    // bound, which gets no grid: a stored pair is read one size at a time, and the first size read
    // meets the other's default.
    if (mWidth > 0 && mHeight > 0 && FitsBound())
        mGrid.assign(static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight), vec2(0.0f, 0.0f));
}

bool ZComponentVelocityField::FitsBound() const
{
    // Multiplied in 64 bits, since 65536 x 65536 does not fit in 32. A grid of 1024 x 1024 is
    // exactly at the bound and passes; 1025 x 1024 does not.
    return int64_t(mWidth) * int64_t(mHeight) <= kMaxCells;
}

void ZComponentVelocityField::SetWidth(int width)
{
    width = width < 0 ? 0 : width;
    // Setting the same width again keeps the vectors already in the grid; a real change wipes them
    // all through Reallocate. SetHeight works the same way.
    if (width == mWidth)
        return;
    mWidth = width;
    Reallocate();
}

void ZComponentVelocityField::SetHeight(int height)
{
    height = height < 0 ? 0 : height;
    if (height == mHeight)
        return;
    mHeight = height;
    Reallocate();
}

void ZComponentVelocityField::SetSpacing(float spacing)
{
    // Written as a test for greater than zero so that NaN, which fails the comparison, also
    // becomes 0.
    mSpacing = spacing > 0.0f ? spacing : 0.0f;
}

void ZComponentVelocityField::SetCellVelocity(int column, int row, const vec2& velocity)
{
    // The range checks alone are not enough: a pair of sizes past the bound is kept without a
    // grid, and a column and row within those sizes would index an empty vector.
    if (mGrid.empty() || column < 0 || column >= mWidth || row < 0 || row >= mHeight)
        return;
    // Rows follow one another, so with a width of 25, column 3 of row 2 is element 53.
    mGrid[static_cast<size_t>(column) + static_cast<size_t>(row) * static_cast<size_t>(mWidth)] = velocity;
}

vec2 ZComponentVelocityField::GetCellVelocity(int column, int row) const
{
    if (mGrid.empty() || column < 0 || column >= mWidth || row < 0 || row >= mHeight)
        return vec2(0.0f, 0.0f);
    return mGrid[static_cast<size_t>(column) + static_cast<size_t>(row) * static_cast<size_t>(mWidth)];
}

void ZComponentVelocityField::OnStart()
{
    ZComponent::OnStart();
    if (!FitsBound())
        LogError("ZComponentVelocityField: " + std::to_string(mWidth) + " x " + std::to_string(mHeight) +
                 " cells is more than " + std::to_string(kMaxCells) + ": the field has no grid and pushes nothing");
    for (vec2& cell : mGrid)
    {
        // Stretches the fraction to run from -1 to 1: 0.75 becomes 0.5.
        const float x = 2.0f * RandomFraction() - 1.0f;
        const float y = 2.0f * RandomFraction() - 1.0f;
        cell = vec2(x, y);
    }
}

void ZComponentVelocityField::OnStop()
{
    ZComponent::OnStop();
}

void ZComponentVelocityField::OnAdd()
{
    ZComponent::OnAdd();
}

void ZComponentVelocityField::OnRemove()
{
    ZComponent::OnRemove();
}

void ZComponentVelocityField::Regenerate()
{
    // The angle swings between -2 and 2 radians, about 115 degrees to either side of +y. At an
    // angle of 0 a cell gets (0, d), with d from 0.25 up to 1.
    const float theta = 2.0f * std::sin(10.0f * ZClock::GetGlobal().GetTime());
    const float s = std::sin(theta);
    const float c = std::cos(theta);
    for (vec2& cell : mGrid)
    {
        const float d = 0.25f + 0.75f * RandomFraction();
        cell = vec2(-d * s, d * c);
    }
}

void ZComponentVelocityField::OnUpdate(float dt)
{
    float& accumulator = SharedAccumulator();
    ZPhysicsWorld* world = ZPhysicsManager::Instance()->GetWorld();
    if (world->IsPaused())
    {
        // Time gathered before a pause is dropped, so a full period has to build up again after
        // the world resumes.
        accumulator = 0.0f;
        return;
    }
    accumulator += dt;
    if (!(accumulator > kPeriod))
        return;
    if (mOwner && mSpacing > 0.0f && !mGrid.empty())
    {
        for (ZBody* body : world->mBodies)
        {
            if (body->mType != ZBody::Dynamic || body->mKind != 0 || body->mFreezeed)
                continue;
            for (ZParticle* particle : body->mParticles)
            {
                const vec3 local = mOwner->WorldToLocal(vec3(particle->mPosition.x, particle->mPosition.y, 0.0f));
                // The cell is found in float: a huge or non-finite quotient never becomes an int.
                const float column = std::floor(local.x / mSpacing);
                const float row = std::floor(local.y / mSpacing);
                // The range test is written positively and then negated so that NaN is skipped
                // too. Because of the floor, a local x of -0.5 at spacing 1 lands in column -1 and
                // is skipped; a plain cast to int would have put it in column 0.
                if (!(column >= 0.0f && column < static_cast<float>(mWidth) && row >= 0.0f &&
                      row < static_cast<float>(mHeight)))
                    continue;
                const vec2 v = GetCellVelocity(static_cast<int>(column), static_cast<int>(row));
                // Under Verlet integration velocity is position minus previous position, so moving
                // the previous position back adds speed along v without displacing the particle
                // now. With v = (1, 0) and an inverse mass of 0.5 the shift is 0.005; heavier
                // bodies get less.
                particle->mPrevPosition -= v * (0.01f * body->mInvMass);
            }
        }
    }
    Regenerate();
    // Set to zero rather than reduced by one period, so a long frame gives one push and the
    // surplus time is lost.
    accumulator = 0.0f;
}

void ZComponentVelocityField::OnDraw(int pass)
{
    if (pass != 1 || mGrid.empty() || !mOwner || !mOwner->IsSelected())
        return;
    gRender.PushState(ZRenderState::Model);
    gRender.PushState(ZRenderState::Shader);
    mOwner->UpdateMatrixIfNeeded();
    gRender.SetMatrix(ZMatrixType::Model, mOwner->GetWorldMatrix());
    gRender.SetShader(gRender.mMaterialColored);
    // Half a cell: at spacing 2 the first centre is (1, 1), and a vector of length 1 along an axis
    // is drawn just to the cell's edge.
    const float h = mSpacing * 0.5f;
    const float opacity = mOwner->GetOpacity();
    for (int r = 0; r < mHeight; ++r)
        for (int c = 0; c < mWidth; ++c)
        {
            const vec2 v = GetCellVelocity(c, r);
            const vec2 centre(h + static_cast<float>(c) * mSpacing, h + static_cast<float>(r) * mSpacing);
            gRender.DrawLine(centre, centre + v * h, vec4(v.x, v.y, 1.0f, opacity));
        }
    // Popped in the reverse order of the pushes above; a return added between them would leave the
    // render state changed.
    gRender.PopState(ZRenderState::Shader);
    gRender.PopState(ZRenderState::Model);
}
