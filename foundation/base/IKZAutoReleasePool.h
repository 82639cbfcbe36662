#pragma once

#include "base/IKZType.h"

namespace kzfoundation::base {

// Collects the objects that one thread autoreleases, and releases them when it is closed.
class IKZAutoReleasePool : public IKZBase {
public:
    static IKZAutoReleasePool* Push();

    // A thread's outermost pool is drained but stays, idle, for the next Push.
    virtual void Pop() = 0;
    virtual void Destroy() = 0;
};

class AutoReleasePoolScope {
public:
    AutoReleasePoolScope() : m_pool(IKZAutoReleasePool::Push()) {}
    ~AutoReleasePoolScope() { m_pool->Pop(); }
    AutoReleasePoolScope(const AutoReleasePoolScope&) = delete;
    AutoReleasePoolScope& operator=(const AutoReleasePoolScope&) = delete;

private:
    IKZAutoReleasePool* m_pool;
};

} // namespace kzfoundation::base
