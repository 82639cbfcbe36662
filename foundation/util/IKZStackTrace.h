#pragma once

#include "base/KZRef.h"

namespace kzfoundation::util {

// Describes itself with one line for each frame, innermost first.
class IKZStackTrace : public IKZType {
public:
    // The calling thread's stack, without the `skip` innermost frames of the caller.
    static base::KZRef<IKZStackTrace> CreateRef(int skip);
};

// The readable form of a name in run-time type information; the name itself when it has none.
data::IKZString* Demangle(const char* name);
void Demangle(const char* name, data::IKZStringAppender& out);

} // namespace kzfoundation::util
