#include "core/ZObject.h"

#include <cstdlib>
#include <new>

void ZObject::OnLastReference()
{
    delete this;
}

void* ZObject::operator new(std::size_t size)
{
    void* memory = std::malloc(size ? size : 1);
    if (!memory)
        throw std::bad_alloc();
    return memory;
}

void ZObject::operator delete(void* memory)
{
    std::free(memory);
}
