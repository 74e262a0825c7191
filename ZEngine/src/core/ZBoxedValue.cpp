#include "core/ZBoxedValue.h"

#include "core/Any.h"
#include "core/ZLog.h"
#include "core/ZMemoryPool.h"

#include <cstdlib>
#include <new>

ZMemoryPool& GetBoxPool()
{
    // Never destroyed: a box released during static destruction must still find its pool.
    static ZMemoryPool* sPool = new ZMemoryPool(kBoxBlockCount, kBoxBlockSize);
    return *sPool;
}

void* ZBoxedValue::operator new(std::size_t size)
{
    ZMemoryPool& pool = GetBoxPool();
    if (size <= pool.GetBlockSize())
    {
        if (void* block = pool.Allocate())
            return block;
    }
    // A full pool is no reason to end the program: further boxes come from the general heap.
    static bool sWarned = false;
    if (!sWarned)
    {
        sWarned = true;
        LogWarning("Boxed-value pool exhausted; further boxes come from the general heap");
    }
    void* memory = std::malloc(size);
    if (!memory)
        throw std::bad_alloc();
    return memory;
}

void ZBoxedValue::operator delete(void* block)
{
    if (!block)
        return;
    ZMemoryPool& pool = GetBoxPool();
    if (pool.Owns(block))
        pool.Free(block);
    else
        std::free(block);
}

void* ZBoxedValue::CastTo(ZMetaData*) const
{
    return nullptr;
}

Any ZBoxedValue::Invoke()
{
    return Any();
}

Any ZBoxedValue::InvokeWithArgs(const std::vector<Any>&)
{
    return Any();
}

Any ZBoxedValue::Evaluate()
{
    return Any(this);
}

void ZBoxedValue::Assign(const Any&) {}

bool ZBoxedValue::ReadInto(ZMetaData*, void*)
{
    return false;
}

bool ZBoxedValue::WriteFrom(ZMetaData*, const void*)
{
    return false;
}

bool ZBoxedValue::OwnsPayload() const
{
    return false;
}
