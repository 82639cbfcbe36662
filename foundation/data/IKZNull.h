#pragma once

#include "base/IKZType.h"

namespace kzfoundation::data {

// Stands for "no value" where a null pointer cannot: in lists, JSON and serialized data.
class IKZNull : public IKZType {
public:
    static IKZNull* Nil();
};

} // namespace kzfoundation::data
