// ZComponentVelocityField ("VelocityField"): a grid of velocity vectors over the node's local space,
// from the local origin towards +x and +y in square cells of "Spacing". While the physics world runs,
// about thirty times a second of game time, it nudges every particle of the awake ordinary dynamic
// bodies (kind 0) along the vector of the cell it lies in, then draws a new grid: one common direction
// swinging with game time, random lengths. The accumulator that paces the pushes is shared by every
// velocity field. A selected node shows one short line per cell.
#pragma once

#include "math/vec2.h"
#include "scene/ZComponent.h"

#include <cstdint>
#include <string>
#include <vector>

class ZComponentVelocityField : public ZComponent
{
public:
    ZComponentVelocityField();
    ~ZComponentVelocityField() override = default;
    ZMetaData* GetMetaData() const override;

    void OnStart() override;
    void OnStop() override;
    void OnAdd() override;
    void OnRemove() override;
    void OnDraw(int pass) override;
    void OnUpdate(float dt) override;

    // The most cells a field holds (8 MB of vectors). Sizes whose grid would be larger are kept (a
    // stored field reads back as it was written) but give no grid; starting such a field logs an error.
    static constexpr int64_t kMaxCells = int64_t(1) << 20;

    int GetWidth() const { return mWidth; }
    // Negative values become 0; a new size gives a grid of zero vectors.
    void SetWidth(int width);
    int GetHeight() const { return mHeight; }
    void SetHeight(int height);
    float GetSpacing() const { return mSpacing; }
    // max(value, 0); at 0 the field pushes nothing.
    void SetSpacing(float spacing);

    // Ignored outside the grid.
    void SetCellVelocity(int column, int row, const vec2& velocity);
    // (0, 0) outside the grid.
    vec2 GetCellVelocity(int column, int row) const;

    // The accumulator shared by every velocity field.
    static float& SharedAccumulator();

    static void Reflect(ZMetaData& meta);

private:
    // Zero vectors, Width x Height of them; none while either is 0 or the pair passes kMaxCells.
    void Reallocate();
    bool FitsBound() const;
    void Regenerate();

    // Cell (c, r) at c + r * Width.
    std::vector<vec2> mGrid;
    int mWidth = 25;
    int mHeight = 25;
    float mSpacing = 1.0f;
};
