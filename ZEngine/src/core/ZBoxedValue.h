// ZBoxedValue: the reference-counted box behind every Any. It knows the type of what it holds; the
// kinds (plain values, object references, holders, member references) override the operations below.
// Boxes come from one pool of 16,384 blocks of 64 bytes; when it is full they come from the heap.
#pragma once

#include "core/ZObject.h"

#include <cstddef>
#include <vector>

class Any;
class ZMetaData;
class ZMemoryPool;

// Every box class must fit one pool block.
inline constexpr std::size_t kBoxBlockSize = 64;
inline constexpr std::size_t kBoxBlockCount = 16384;

class ZBoxedValue : public ZObject
{
public:
    // Scripts hold Any values, never a box itself, so no script handle can outlive a box.
    // `computed`: the box stands for a value made on each read (see IsComputed).
    explicit ZBoxedValue(ZMetaData* type, bool computed = false) : mType(type), mComputed(computed)
    {
        mAnnounceDestruction = false;
    }

    // The address of the held value seen as `type`; null when it cannot be seen so.
    virtual void* CastTo(ZMetaData* type) const;
    ZMetaData* GetType() const { return mType; }
    virtual Any Invoke();
    virtual Any InvokeWithArgs(const std::vector<Any>& args);
    // The value this box stands for: itself, or for a computed box the freshly computed value.
    virtual Any Evaluate();
    virtual void Assign(const Any& source);
    // Typed access, the unboxed paths of AnyCast and of assigning a plain value: when the value is
    // held (or made, or stored) as exactly `type`, ReadInto copy-constructs it into `out` (raw storage
    // for one `type`) and WriteFrom stores *in (a `type`), each doing what Evaluate or Assign would.
    // False, having done nothing, for any other type or where only the boxed path can tell; the
    // caller then takes that path, which keeps every conversion and error.
    virtual bool ReadInto(ZMetaData* type, void* out);
    virtual bool WriteFrom(ZMetaData* type, const void* in);
    virtual bool OwnsPayload() const;
    // True for a reference whose value is made on each read (a property, a pointer field): copies of
    // an Any holding it hold the value read instead. Asked on every copy, so it is a plain flag.
    bool IsComputed() const { return mComputed; }

    static void* operator new(std::size_t size);
    static void operator delete(void* block);

protected:
    ZMetaData* mType;

private:
    bool mComputed;
};

// The boxed-value pool; built on first use and kept for the whole run (boxes held by static
// objects may be released after every other static is gone).
ZMemoryPool& GetBoxPool();
