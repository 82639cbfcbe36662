#pragma once

#include "base/IKZType.h"

namespace kzfoundation::base {

class IKZAllocator : public IKZType {
public:
    // Zero-filled blocks of the C heap.
    static IKZAllocator* Malloc();
    // Page-aligned blocks, which cannot be resized.
    static IKZAllocator* VMAlloc();

    // A block that is freed when the current pool drains.
    static void* AllocateTemporary(size_t size, IKZAllocator* allocator);

    virtual void* Allocate(size_t size) = 0;
    virtual void Free(void* block) = 0;
    virtual void* Reallocate(void* block, size_t size) = 0;
};

} // namespace kzfoundation::base
