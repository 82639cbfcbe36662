#pragma once

#include "base/KZMemory.h"

#include <atomic>
#include <cstdint>
#include <limits>
#include <utility>

namespace kzfoundation {

namespace data {
class IKZString;
class IKZStringAppender;
} // namespace data

// The root of every reference-counted object. A new object has one reference. Factories named Create answer
// an autoreleased object, which lives until the caller's pool drains; a KZRef result hands a reference over.
class IKZType : public base::KZMemory {
public:
    IKZType(const IKZType&) = delete;
    IKZType& operator=(const IKZType&) = delete;
    // May throw only so that Release can log the exception before the process ends.
    virtual ~IKZType() noexcept(false) {}

    virtual bool Equals(const IKZType* other) const { return this == other; }
    virtual uint32_t Hash() const;
    virtual void Describe(data::IKZStringAppender& out) const;

    IKZType* Retain()
    {
        if (!IsStatic())
            m_count.fetch_add(1);
        return this;
    }

    void Release() noexcept
    {
        if (!IsStatic() && m_count.fetch_sub(1) <= 1)
            Destroy();
    }

    // Hands one reference to the calling thread's innermost pool.
    IKZType* AutoRelease() noexcept;
    int32_t RetainCount() const { return IsStatic() ? kStaticRetainCount : m_count.load(); }
    data::IKZString* Description() const;

    // Builds an object that is never counted and never destroyed in `memory`.
    template <class T, class... Args>
    static T* NewStatic(void* memory, Args&&... args)
    {
        T* object = new (memory) T(std::forward<Args>(args)...);
        static_cast<IKZType*>(object)->m_count = std::numeric_limits<int32_t>::min();
        return object;
    }

protected:
    IKZType() = default;

private:
    static constexpr int32_t kStaticRetainCount = 666;

    bool IsStatic() const { return m_count.load(std::memory_order_relaxed) < 0; }
    void Destroy() noexcept;

    std::atomic<int32_t> m_count{1};
};

// Storage for a static object. It has no destructor, so the object outlasts every thread that uses it at exit.
template <class T>
class KZStatic {
public:
    template <class... Args>
    explicit KZStatic(Args&&... args) : m_object(IKZType::NewStatic<T>(m_memory, std::forward<Args>(args)...))
    {
    }
    KZStatic(const KZStatic&) = delete;
    KZStatic& operator=(const KZStatic&) = delete;

    T* Get() const { return m_object; }

private:
    alignas(T) std::byte m_memory[sizeof(T)];
    T* m_object;
};

// The one static object of a class, made on first use.
template <class T>
T* SharedInstance()
{
    static KZStatic<T> instance;
    return instance.Get();
}

inline int32_t RetainCount(const IKZType* object)
{
    return object ? object->RetainCount() : 0;
}

// Equals, for objects that may be null.
inline bool AreEqual(const IKZType* a, const IKZType* b)
{
    return a == b || (a && a->Equals(b));
}

// The root of objects that are not counted.
class IKZBase {
public:
    virtual ~IKZBase() = default;
};

} // namespace kzfoundation
