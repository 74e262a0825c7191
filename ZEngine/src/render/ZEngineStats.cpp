/*
 * Holds the one shared stats object; a reset zeroes the counters and leaves the debug switches
 * alone.
 */
#include "render/ZEngineStats.h"

ZEngineStats* ZEngineStats::Instance()
{
    static ZEngineStats sInstance;
    return &sInstance;
}

void ZEngineStats::ResetCounters()
{
    mDrawCalls = 0;
    mBatches = 0;
    mTextureBinds = 0;
    mBatchedDraws = 0;
    mBatchedVertices = 0;
}
