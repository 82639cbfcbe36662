#pragma once

#include "base/IKZAutoReleasePool.h"
#include "thread/TLS.h"

namespace kzfoundation::base {

class AutoReleasePool final : public IKZAutoReleasePool, public thread::TLS::Base {
public:
    // The calling thread's innermost pool; null when it never opened one.
    static AutoReleasePool* Current();
    static AutoReleasePool* Open();

    ~AutoReleasePool() override;

    void Pop() override;
    void Destroy() override { delete this; }
    void ThreadExit() override;

    void Add(IKZType* object);

private:
    static constexpr int kChunkSlots = 127;

    struct Chunk {
        Chunk* older;
        IKZType* slots[kChunkSlots];
    };

    explicit AutoReleasePool(AutoReleasePool* parent);
    void Drain();

    int m_usedSlots = 0;
    bool m_inUse = true;
    // Null while the pool drains.
    Chunk* m_chunk = &m_firstChunk;
    AutoReleasePool* m_parent;
    Chunk m_firstChunk;
};

} // namespace kzfoundation::base
