// An owned array of bytes with its size; copies are deep.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class ZByteBuffer
{
public:
    ZByteBuffer() = default;
    explicit ZByteBuffer(const std::string& text);
    ZByteBuffer(const void* data, uint64_t size);
    ZByteBuffer(const ZByteBuffer& other);
    ZByteBuffer(ZByteBuffer&& other) noexcept;
    ~ZByteBuffer();

    ZByteBuffer& operator=(const ZByteBuffer& other);
    ZByteBuffer& operator=(ZByteBuffer&& other) noexcept;
    ZByteBuffer operator+(const ZByteBuffer& other) const;

    // Frees the current bytes, then allocates `size` bytes of undefined content (none for 0).
    void Allocate(uint64_t size);
    uint8_t* GetData() { return mData; }
    const uint8_t* GetData() const { return mData; }
    uint64_t GetSize() const { return mSize; }
    bool IsEmpty() const { return mSize == 0; }
    std::string ToString() const;
    // min(length, size - offset) bytes from offset; empty when offset is not below the size.
    ZByteBuffer SubBuffer(uint64_t offset, uint64_t length) const;

private:
    uint8_t* mData = nullptr;
    uint64_t mSize = 0;
};
