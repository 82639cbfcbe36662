#pragma once

#include "base/KZRef.h"

namespace kzfoundation::util {

class IKZCloning : public IKZType {
public:
    // An immutable copy. An immutable object answers itself.
    virtual base::KZRef<IKZType> Copy() = 0;
};

// What a map key or a set member is stored as: a copy that cannot change, where the object offers one.
inline base::KZRef<IKZType> Frozen(IKZType* object)
{
    auto* copyable = dynamic_cast<IKZCloning*>(object);
    return copyable ? copyable->Copy() : base::KZRef<IKZType>(object);
}

} // namespace kzfoundation::util
