// Intrusive reference counting: a plain signed count, main thread only (no atomics).
#pragma once

#include <cstdint>

class ZRefCounted
{
public:
    int32_t GetReferencesCount() const { return mReferences; }

protected:
    ZRefCounted() = default;
    ZRefCounted(const ZRefCounted&) : mReferences(0) {}
    ZRefCounted& operator=(const ZRefCounted&) { return *this; }

    int32_t mReferences = 0;
};
