#pragma once

#include "base/KZException.h"

namespace kzfoundation {

// Null passes through; an object of another type throws KZBadCast.
template <class T>
T* KZDynamicCast(IKZType* object)
{
    T* result = dynamic_cast<T*>(object);
    if (object && !result)
        base::KZBadCast::Throw(typeid(T), object);
    return result;
}

// Whether KZDynamicCast would succeed, so true for null.
template <class T>
bool KZInstanceOf(const IKZType* object)
{
    return !object || dynamic_cast<const T*>(object);
}

} // namespace kzfoundation
