// The fixed-block pool and the boxed-value pool behind every Any.
#include "core/RegisterType.h"
#include "core/ZBoxedClassField.h"
#include "core/ZBoxedClassMethod.h"
#include "core/ZBoxedClassProperty.h"
#include "core/ZMemoryPool.h"
#include "math/ZColor.h"
#include "math/mat4x4.h"

#include "support/CaptureOutput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Every box class fits one pool block (each also checks itself when instantiated).
static_assert(sizeof(Value<int>) <= kBoxBlockSize);
static_assert(sizeof(Value<mat4x4>) <= kBoxBlockSize);
static_assert(sizeof(Value<std::vector<std::string>>) <= kBoxBlockSize);
static_assert(sizeof(Value<ZObject>) <= kBoxBlockSize);
static_assert(sizeof(Value<Any>) <= kBoxBlockSize);
static_assert(sizeof(ZBoxedHolder) <= kBoxBlockSize);
static_assert(sizeof(ZBoxedClassField<std::string>) <= kBoxBlockSize);
static_assert(sizeof(ZBoxedClassField<ptr<ZObject>>) <= kBoxBlockSize);
static_assert(sizeof(ZBoxedClassProperty) <= kBoxBlockSize);
static_assert(sizeof(ZBoxedClassMethod) <= kBoxBlockSize);

TEST(ZMemoryPool, SmallBlocksAreWidenedToHoldTheFreeList)
{
    // Blocks of 4 bytes are too small for a link to the next free block, so they grow to 8, and
    // neighbours lie 8 bytes apart.
    ZMemoryPool pool(3, 4);
    EXPECT_EQ(pool.GetBlockSize(), 8u);
    auto* a = static_cast<unsigned char*>(pool.Allocate());
    auto* b = static_cast<unsigned char*>(pool.Allocate());
    EXPECT_EQ(b - a, 8);
}

TEST(ZMemoryPool, HandsOutBlocksInAddressOrderAndReusesTheLastFreed)
{
    // With room for three blocks, the fourth request below gives null; the pool itself does not
    // turn to the heap.
    ZMemoryPool pool(3, 16);
    void* a = pool.Allocate();
    void* b = pool.Allocate();
    void* c = pool.Allocate();
    EXPECT_EQ(static_cast<char*>(b) - static_cast<char*>(a), 16);
    EXPECT_EQ(static_cast<char*>(c) - static_cast<char*>(b), 16);
    EXPECT_EQ(pool.Allocate(), nullptr);
    EXPECT_EQ(pool.GetUsedCount(), 3u);

    pool.Free(b);
    // Freeing null changes nothing, so the count drops from 3 to 2 for the one real block.
    pool.Free(nullptr);
    EXPECT_EQ(pool.GetUsedCount(), 2u);
    EXPECT_EQ(pool.Allocate(), b);
    EXPECT_TRUE(pool.Owns(c));
    int outside = 0;
    EXPECT_FALSE(pool.Owns(&outside));
}

TEST(ZMemoryPool, ReleasedBoxReturnsItsBlockAtOnce)
{
    void* first = nullptr;
    {
        Any value = 1;
        first = value.GetBox();
        EXPECT_TRUE(GetBoxPool().Owns(first));
    }
    Any next = 2;
    // The freed block is the first one reused. The old address is only compared, never read, and
    // no other box may be made in between.
    EXPECT_EQ(static_cast<void*>(next.GetBox()), first);
}

TEST(ZMemoryPool, FullBoxPoolFallsBackToTheHeapWithOneWarning)
{
    ZMemoryPool& pool = GetBoxPool();
    EXPECT_EQ(pool.GetBlockCount(), 16384u);
    EXPECT_EQ(pool.GetBlockSize(), 64u);

    std::vector<Any> boxes;
    // The pool is shared by the whole program and may already hold boxes, so the test fills what
    // is free rather than assuming all 16384 blocks.
    const uint64_t toFill = pool.GetFreeCount();
    boxes.reserve(toFill + 2);
    for (uint64_t i = 0; i < toFill; ++i)
        boxes.emplace_back(static_cast<int>(i));
    EXPECT_EQ(pool.GetFreeCount(), 0u);

    // Capturing starts only once the pool is full, so the output must come from the two extra
    // boxes, and it holds one warning for both.
    ztest::CaptureStdout capture;
    boxes.emplace_back(ZColor(1, 0, 0, 1));
    boxes.emplace_back(ZColor(0, 1, 0, 1));
    const std::string output = capture.Finish();
    EXPECT_EQ(output, "[WARN] Boxed-value pool exhausted; further boxes come from the general heap\n");
    EXPECT_FALSE(pool.Owns(boxes.back().GetBox()));
    EXPECT_EQ(AnyCast<ZColor>(boxes.back()), ZColor(0, 1, 0, 1));

    // Each block goes back where it came from; a freed pool block is reused first.
    void* pooled = boxes.front().GetBox();
    boxes.front().Reset();
    boxes.back().Reset();
    // Two boxes were released but one block came back, because the last box lived on the heap.
    EXPECT_EQ(pool.GetFreeCount(), 1u);
    Any again = 7;
    EXPECT_EQ(static_cast<void*>(again.GetBox()), pooled);
    boxes.clear();
    // All the blocks filled here are free again except the one that the value 7 still holds.
    EXPECT_EQ(pool.GetFreeCount(), toFill - 1);
}
