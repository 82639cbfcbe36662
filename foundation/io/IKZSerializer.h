#pragma once

#include "io/IKZChannel.h"

namespace kzfoundation::io {

// Writes and reads trees of strings, data, numbers, booleans, dates, lists, maps and IKZNull in a big-endian
// binary format. Damaged input throws, and costs no more memory than its length warrants.
class IKZSerializer : public IKZType {
public:
    // One channel may serve as both.
    static IKZSerializer* Create(IKZChannel* input, IKZChannel* output);

    virtual IKZSerializer* Serialize(const IKZType* object) = 0;
    // Lists and maps come back mutable.
    virtual IKZType* Deserialize() = 0;
    virtual void Flush() = 0;
};

} // namespace kzfoundation::io
