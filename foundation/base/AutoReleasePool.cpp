#include "base/AutoReleasePool.h"

#include <span>

namespace kzfoundation::base {

IKZAutoReleasePool* IKZAutoReleasePool::Push()
{
    return AutoReleasePool::Open();
}

AutoReleasePool* AutoReleasePool::Current()
{
    return static_cast<AutoReleasePool*>(thread::TLS::Current().pool);
}

AutoReleasePool* AutoReleasePool::Open()
{
    AutoReleasePool* current = Current();
    if (!current || current->m_inUse)
        return new AutoReleasePool(current);
    current->m_inUse = true;
    return current;
}

AutoReleasePool::AutoReleasePool(AutoReleasePool* parent) : m_parent(parent)
{
    m_firstChunk.older = nullptr;
    thread::TLS::Current().pool = this;
}

AutoReleasePool::~AutoReleasePool()
{
    Drain();
    thread::TLS::Current().pool = m_parent;
}

void AutoReleasePool::Pop()
{
    if (m_parent)
        return Destroy();
    Drain();
    m_inUse = false;
}

void AutoReleasePool::ThreadExit()
{
    // The outermost pool takes with it those that were left open.
    if (m_parent)
        return m_parent->ThreadExit();
    // A destructor that opens a pool now must get a new one, not this one.
    m_inUse = true;
    Destroy();
}

void AutoReleasePool::Add(IKZType* object)
{
    if (!m_chunk)
        return object->Release();
    if (m_usedSlots == kChunkSlots) {
        m_chunk = new Chunk{m_chunk};
        m_usedSlots = 0;
    }
    m_chunk->slots[m_usedSlots++] = object;
}

void AutoReleasePool::Drain()
{
    Chunk* chunk = std::exchange(m_chunk, nullptr);
    while (Current() && Current() != this)
        Current()->Destroy();

    for (int used = std::exchange(m_usedSlots, 0); chunk; used = kChunkSlots) {
        for (IKZType* object : std::span(chunk->slots, used))
            object->Release();
        Chunk* drained = std::exchange(chunk, chunk->older);
        if (drained != &m_firstChunk)
            delete drained;
    }
    m_chunk = &m_firstChunk;
}

} // namespace kzfoundation::base
