#include "base/KZMemory.h"

#include "base/KZException.h"

#include <cstdlib>

namespace kzfoundation::base {

namespace {

void* Required(void* block)
{
    if (!block)
        KZOutOfMemory::Throw();
    return block;
}

} // namespace

void* KZCalloc(size_t size)
{
    return size ? Required(std::calloc(1, size)) : nullptr;
}

void* KZRealloc(void* block, size_t size)
{
    if (size)
        return Required(std::realloc(block, size));
    KZFree(block);
    return nullptr;
}

void KZFree(void* block)
{
    std::free(block);
}

void* KZMemory::operator new(size_t size)
{
    return Required(std::malloc(size));
}

} // namespace kzfoundation::base
