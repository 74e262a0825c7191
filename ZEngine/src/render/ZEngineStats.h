// Per-frame render counters and the engine's debug switches. The counters are zeroed by the
// renderer's frame start; the switches are written only when the editor configuration loads.
#pragma once

#include <cstdint>

class ZEngineStats
{
public:
    static ZEngineStats* Instance();

    uint64_t mDrawCalls = 0;
    uint64_t mBatches = 0;
    uint64_t mTextureBinds = 0;
    uint64_t mBatchedDraws = 0;
    uint64_t mBatchedVertices = 0;

    bool DisableParticles = false;
    bool DisableWind = false;
    bool DisableDynamicBezier = false;
    bool DisableVisibilityChecks = false;
    int32_t DesiredVRAMUsageMb = 256;

    void ResetCounters();
};
