// ZMemoryPool: a fixed-block pool (one memory area, a free list threaded through the free blocks).
// Main thread only; no lock.
#pragma once

#include <cstddef>
#include <cstdint>

class ZMemoryPool
{
public:
    // A block size below 8 becomes 8 (a free block holds the next free block's address).
    ZMemoryPool(uint64_t blockCount, uint64_t blockSize);
    ~ZMemoryPool();
    ZMemoryPool(const ZMemoryPool&) = delete;
    ZMemoryPool& operator=(const ZMemoryPool&) = delete;

    // Pops the first free block; null when every block is in use.
    void* Allocate();
    // Pushes a block of this pool back; null is ignored.
    void Free(void* block);
    // True when the address lies inside this pool's area.
    bool Owns(const void* block) const;

    uint64_t GetBlockCount() const { return mBlockCount; }
    uint64_t GetBlockSize() const { return mBlockSize; }
    uint64_t GetUsedCount() const { return mUsed; }
    uint64_t GetFreeCount() const { return mBlockCount - mUsed; }

private:
    uint64_t mBlockCount = 0;
    uint64_t mBlockSize = 0;
    uint64_t mUsed = 0;
    void* mHead = nullptr;
    unsigned char* mMemory = nullptr;
};
