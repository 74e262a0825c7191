/*
 * Manages one heap array together with its length. Constructors from data, copies and
 * concatenation get their storage from Allocate and then fill it. The pointer is null exactly when
 * the size is 0, and delete[] accepts null, so freeing needs no test.
 */
#include "core/ZByteBuffer.h"

#include <algorithm>
#include <cstring>
#include <utility>

ZByteBuffer::ZByteBuffer(const std::string& text) : ZByteBuffer(text.data(), text.size()) {}

ZByteBuffer::ZByteBuffer(const void* data, uint64_t size)
{
    Allocate(size);
    if (size)
        std::memcpy(mData, data, size);
}

ZByteBuffer::ZByteBuffer(const ZByteBuffer& other) : ZByteBuffer(other.mData, other.mSize) {}

ZByteBuffer::ZByteBuffer(ZByteBuffer&& other) noexcept
    : mData(std::exchange(other.mData, nullptr)), mSize(std::exchange(other.mSize, 0))
{
}

ZByteBuffer::~ZByteBuffer()
{
    delete[] mData;
}

ZByteBuffer& ZByteBuffer::operator=(const ZByteBuffer& other)
{
    // Without this test, self-assignment would free the bytes in Allocate before copying them.
    if (this != &other)
    {
        Allocate(other.mSize);
        if (mSize)
            std::memcpy(mData, other.mData, mSize);
    }
    return *this;
}

ZByteBuffer& ZByteBuffer::operator=(ZByteBuffer&& other) noexcept
{
    if (this != &other)
    {
        delete[] mData;
        mData = std::exchange(other.mData, nullptr);
        mSize = std::exchange(other.mSize, 0);
    }
    return *this;
}

ZByteBuffer ZByteBuffer::operator+(const ZByteBuffer& other) const
{
    ZByteBuffer result;
    result.Allocate(mSize + other.mSize);
    if (mSize)
        std::memcpy(result.mData, mData, mSize);
    if (other.mSize)
        std::memcpy(result.mData + mSize, other.mData, other.mSize);
    return result;
}

void ZByteBuffer::Allocate(uint64_t size)
{
    delete[] mData;
    // Cleared before the new array is requested, so a throwing allocation leaves an empty buffer,
    // not a dangling pointer.
    mData = nullptr;
    mSize = 0;
    if (size)
    {
        mData = new uint8_t[size];
        mSize = size;
    }
}

std::string ZByteBuffer::ToString() const
{
    return mSize ? std::string(reinterpret_cast<const char*>(mData), mSize) : std::string();
}

ZByteBuffer ZByteBuffer::SubBuffer(uint64_t offset, uint64_t length) const
{
    if (offset >= mSize)
        return ZByteBuffer();
    // Subtracting avoids offset + length, which could wrap: size 10, offset 8, length 5 gives
    // min(5, 2) = 2 bytes.
    return ZByteBuffer(mData + offset, std::min(length, mSize - offset));
}
