#pragma once

#include <memory>

namespace kzfoundation::base {

// Lets a std::unique_ptr own a handle of a C library that has a function of its own to free it.
template <auto Free>
struct FreeWith {
    void operator()(auto* handle) const { Free(handle); }
};

template <class T, auto Free>
using Owned = std::unique_ptr<T, FreeWith<Free>>;

} // namespace kzfoundation::base
