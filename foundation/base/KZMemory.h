#pragma once

#include "base/FreeWith.h"

#include <cstddef>

namespace kzfoundation::base {

// These throw KZOutOfMemory rather than answer null for a block that was asked for.
void* KZCalloc(size_t size);
// A size of 0 frees the block and answers null.
void* KZRealloc(void* block, size_t size);
void KZFree(void* block);

using HeapBlock = Owned<void, KZFree>;

// Gives counted objects the C heap, so that a block filled earlier can become an object in place.
class KZMemory {
public:
    // Zero-filled room behind the object, for a trailing array.
    struct Extra {
        size_t bytes;
    };

    static void* operator new(size_t size);
    static void* operator new(size_t size, Extra extra) { return KZCalloc(size + extra.bytes); }
    static void* operator new(size_t, void* memory) { return memory; }
    static void operator delete(void* block) { KZFree(block); }
    static void operator delete(void* block, Extra) { KZFree(block); }
    static void operator delete(void*, void*) {}
};

} // namespace kzfoundation::base
