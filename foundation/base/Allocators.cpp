#include "base/IKZAllocator.h"

#include "base/KZException.h"
#include "data/IKZData.h"

#include <cstdlib>

namespace kzfoundation::base {

class Malloc final : public IKZAllocator {
public:
    void* Allocate(size_t size) override { return KZCalloc(size); }
    void Free(void* block) override { KZFree(block); }
    void* Reallocate(void* block, size_t size) override { return KZRealloc(block, size); }
};

class VMAlloc final : public IKZAllocator {
public:
    void* Allocate(size_t size) override
    {
        void* block = valloc(size);
        if (!block && size)
            KZOutOfMemory::Throw();
        return block;
    }

    void Free(void* block) override { KZFree(block); }
    void* Reallocate(void*, size_t) override { KZUnsupportedOperation::Throw(__PRETTY_FUNCTION__); }
};

IKZAllocator* IKZAllocator::Malloc()
{
    return SharedInstance<base::Malloc>();
}

IKZAllocator* IKZAllocator::VMAlloc()
{
    return SharedInstance<base::VMAlloc>();
}

void* IKZAllocator::AllocateTemporary(size_t size, IKZAllocator* allocator)
{
    void* block = KZNullPtr::CheckNotNull(allocator)->Allocate(size);
    data::IKZData::Wrap(block, size, allocator);
    return block;
}

} // namespace kzfoundation::base
