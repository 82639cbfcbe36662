#pragma once

#include "base/KZException.h"

namespace kzfoundation::impl {

// How deep a reader or writer is inside a value tree. It keeps damaged input, and a list that holds itself,
// from exhausting the stack.
class Nesting {
public:
    static constexpr int kMaxDepth = 256;

    Nesting Deeper() const
    {
        if (m_depth == kMaxDepth)
            base::KZIllegalArgument::Throw("Values nested deeper than %d", kMaxDepth);
        Nesting deeper;
        deeper.m_depth = m_depth + 1;
        return deeper;
    }

private:
    int m_depth = 0;
};

} // namespace kzfoundation::impl
