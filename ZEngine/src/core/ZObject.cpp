#include "core/ZObject.h"

#include "core/ZObjectHooks.h"

#include <cstdlib>
#include <new>

void (*gObjectDestroyedHook)(ZObject* object) = nullptr;
void (*gPlainObjectDestroyedHook)(const void* object) = nullptr;

ZObject::~ZObject()
{
    if (gObjectDestroyedHook && mAnnounceDestruction)
        gObjectDestroyedHook(this);
}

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
