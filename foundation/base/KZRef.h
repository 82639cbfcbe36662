#pragma once

#include "base/IKZType.h"

#include <concepts>

namespace kzfoundation::base {

template <class T>
T* KZRefRetain(T* object)
{
    if (object)
        object->Retain();
    return object;
}

// Holds one reference to a T, or null.
template <class T>
class KZRef {
public:
    KZRef() = default;
    KZRef(T* object) : m_object(KZRefRetain(object)) {}
    KZRef(const KZRef& other) : KZRef(other.m_object) {}
    KZRef(KZRef&& other) noexcept : m_object(other.Leak()) {}
    template <std::derived_from<T> U>
    KZRef(KZRef<U> other) : m_object(other.Leak())
    {
    }
    ~KZRef() { Reset(); }

    // Takes over a reference that the caller owns.
    static KZRef Adopt(T* object)
    {
        KZRef ref;
        ref.m_object = object;
        return ref;
    }

    // The object held before is autoreleased, so that pointers taken from it stay good until the pool drains.
    KZRef& operator=(T* object)
    {
        if (object != m_object)
            Adopt(std::exchange(m_object, KZRefRetain(object))).AutoRelease();
        return *this;
    }

    KZRef& operator=(const KZRef& other)
    {
        if (this != &other)
            *this = other.m_object;
        return *this;
    }

    // Moving releases the object held before at once, as standard containers expect of their elements.
    KZRef& operator=(KZRef&& other) noexcept
    {
        Adopt(std::exchange(m_object, other.Leak()));
        return *this;
    }

    template <std::derived_from<T> U>
    KZRef& operator=(KZRef<U> other)
    {
        *this = KZRef(std::move(other));
        return *this;
    }

    void Reset()
    {
        if (T* object = Leak())
            object->Release();
    }

    // Moves the reference into the current pool.
    T* AutoRelease()
    {
        T* object = Leak();
        if (object)
            object->AutoRelease();
        return object;
    }

    // Gives the reference to the caller.
    [[nodiscard]] T* Leak() { return std::exchange(m_object, nullptr); }

    T* Get() const { return m_object; }
    operator T*() const { return m_object; }
    T* operator->() const { return m_object; }

private:
    T* m_object = nullptr;
};

template <class T, class... Args>
KZRef<T> MakeRef(Args&&... args)
{
    return KZRef<T>::Adopt(new T(std::forward<Args>(args)...));
}

template <class T, class... Args>
T* MakeAutoReleased(Args&&... args)
{
    return MakeRef<T>(std::forward<Args>(args)...).AutoRelease();
}

} // namespace kzfoundation::base
