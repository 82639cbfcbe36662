#pragma once

#include "base/IKZType.h"

namespace kzfoundation::data {

// There are only two of these, so they can be compared by address.
class IKZBool : public IKZType {
public:
    static IKZBool* Create(bool value) { return value ? True() : False(); }
    static IKZBool* True();
    static IKZBool* False();

    virtual bool Value() const = 0;
};

} // namespace kzfoundation::data
