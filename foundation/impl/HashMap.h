#pragma once

#include "data/IKZMap.h"

#include <forward_list>
#include <vector>

namespace kzfoundation::impl {

// The table under both kinds of map. Its sizing, its index mixing and its insertion at the head of a chain
// decide the entry order, which stored files depend on.
class HashMap {
public:
    explicit HashMap(int expectedCount);

    int Count() const { return m_count; }
    IKZType* Get(const IKZType* key) const;
    data::IKZMap::Iterator* EntryIterator() const;

    void Add(IKZType* key, IKZType* value);
    // False when the key is absent.
    bool Replace(const IKZType* key, IKZType* value);
    void Remove(const IKZType* key);
    void Clear();

private:
    class EntryIter;

    struct Entry {
        base::KZRef<IKZType> key;
        base::KZRef<IKZType> value;
    };
    using Chain = std::forward_list<Entry>;

    size_t IndexOf(const IKZType* key) const;
    void Grow();

    std::vector<Chain> m_buckets;
    int m_count = 0;
};

} // namespace kzfoundation::impl
