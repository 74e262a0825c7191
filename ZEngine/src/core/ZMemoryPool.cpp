/*
 * Carves one malloc area into equal blocks and links the free ones through their own first bytes,
 * so Allocate and Free just pop and push the head.
 */
#include "core/ZMemoryPool.h"

#include <cstdlib>
#include <cstring>
#include <new>

ZMemoryPool::ZMemoryPool(uint64_t blockCount, uint64_t blockSize)
    : mBlockCount(blockCount), mBlockSize(blockSize < 8 ? 8 : blockSize)
{
    // One block more than the count; the extra block is never handed out.
    mMemory = static_cast<unsigned char*>(std::malloc(mBlockSize * (mBlockCount + 1)));
    if (!mMemory)
        throw std::bad_alloc();
    for (uint64_t i = 0; i < mBlockCount; ++i)
    {
        // Links the blocks in address order; with three blocks the list runs 0, 1, 2, null.
        void* next = (i + 1 < mBlockCount) ? mMemory + (i + 1) * mBlockSize : nullptr;
        std::memcpy(mMemory + i * mBlockSize, &next, sizeof(next));
    }
    mHead = mBlockCount ? mMemory : nullptr;
}

ZMemoryPool::~ZMemoryPool()
{
    std::free(mMemory);
    mMemory = nullptr;
    mHead = nullptr;
    mBlockCount = mBlockSize = mUsed = 0;
}

void* ZMemoryPool::Allocate()
{
    if (!mHead)
        return nullptr;
    void* block = mHead;
    std::memcpy(&mHead, block, sizeof(mHead));
    ++mUsed;
    return block;
}

void ZMemoryPool::Free(void* block)
{
    if (!block)
        return;
    // Overwrites the start of the caller's data with the old head. The block freed last is the
    // next one handed out.
    std::memcpy(block, &mHead, sizeof(mHead));
    mHead = block;
    --mUsed;
}

bool ZMemoryPool::Owns(const void* block) const
{
    // The upper bound leaves out the extra block.
    const unsigned char* p = static_cast<const unsigned char*>(block);
    return mMemory && p >= mMemory && p < mMemory + mBlockCount * mBlockSize;
}
