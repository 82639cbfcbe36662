#pragma once

#include "data/IKZCollection.h"

#include <vector>

namespace kzfoundation::impl {

// The table under both kinds of set: open addressing with linear probing.
class HashSet {
public:
    // `capacity` is a power of two.
    explicit HashSet(size_t capacity) : m_slots(capacity) {}

    int Count() const { return m_count; }
    IKZType* Get(const IKZType* object) const;
    data::IKZIterator* Iterator() const;

    // These answer the member that is stored afterwards. Add needs a slot without a member.
    IKZType* Add(IKZType* object);
    IKZType* Replace(IKZType* object);
    bool Remove(const IKZType* object);
    void Clear();
    void GrowIfCrowded();

private:
    class Iter;

    struct Slot {
        base::KZRef<IKZType> member;
        // A member was removed here, so a search must go on past this slot.
        bool isTombstone = false;

        bool IsEmpty() const { return !member && !isTombstone; }
    };

    // The slot of the equal member, else the first slot on the way that could take one, else the capacity.
    size_t FindPlace(const IKZType* object) const;

    std::vector<Slot> m_slots;
    int m_count = 0;
};

} // namespace kzfoundation::impl
