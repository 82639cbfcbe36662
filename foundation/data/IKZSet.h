#pragma once

#include "data/IKZCollection.h"

namespace kzfoundation::data {

// A member that can be copied is stored as an immutable copy.
class IKZSet : public IKZCollection {
public:
    bool Equals(const IKZType* other) const override;
    void GetAll(IKZType** elements) const override;
    bool Contains(const IKZType* object) const override { return Get(object) != nullptr; }

    // The member that is equal to the object, or null.
    virtual IKZType* Get(const IKZType* object) const = 0;
};

// Add, Replace and Put answer the member that is stored afterwards. A set must not change while it is iterated.
class IKZMutableSet : public IKZSet {
public:
    static IKZMutableSet* Create(int expectedCount = 0);

    // An equal member stays.
    virtual IKZType* Add(IKZType* object) = 0;
    // Only when there is an equal member.
    virtual IKZType* Replace(IKZType* object) = 0;
    virtual IKZType* Put(IKZType* object) = 0;
    virtual bool Remove(const IKZType* object) = 0;
    virtual void Clear() = 0;
};

} // namespace kzfoundation::data
