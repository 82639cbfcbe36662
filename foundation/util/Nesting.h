#pragma once

#include "base/KZException.h"

#include <optional>

namespace kzfoundation::util {

// How deep a reader or writer is inside a value tree. It keeps damaged input, and a value that holds itself, from
// exhausting the stack. Every recursive reader of values, here and in the layers above, takes the same bound.
class Nesting {
public:
    static constexpr int kMaxDepth = 256;

    // The level inside this one, or nothing past the deepest.
    std::optional<Nesting> InnerOrNothing() const
    {
        if (m_depth == kMaxDepth)
            return std::nullopt;
        Nesting inner;
        inner.m_depth = m_depth + 1;
        return inner;
    }

    // The same, for readers that stop at an exception: past the deepest, this throws a KZIllegalArgument.
    Nesting InnerOrThrow() const
    {
        const std::optional<Nesting> inner = InnerOrNothing();
        if (!inner)
            base::KZIllegalArgument::Throw("Values nested deeper than %d", kMaxDepth);
        return *inner;
    }

private:
    int m_depth = 0;
};

} // namespace kzfoundation::util
