#pragma once

#include "data/IKZMap.h"

#include <forward_list>
#include <memory>
#include <string>
#include <unordered_map>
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
        mutable base::KZRef<IKZType> value;
    };
    using Chain = std::forward_list<Entry>;
    using StringIndex = std::unordered_map<std::u16string, const Entry*>;

    size_t IndexOf(const IKZType* key) const;
    const Entry* Find(const IKZType* key) const;
    void Grow();
    void IndexStrings();
    void IndexString(const Entry& entry);

    std::vector<Chain> m_buckets;
    // Strings that differ only in the middle, as the paths of like-named files do, all share one chain. A large
    // table therefore finds them through this index.
    std::unique_ptr<StringIndex> m_strings;
    int m_count = 0;
};

} // namespace kzfoundation::impl
