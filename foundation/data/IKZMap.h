#pragma once

#include "data/IKZCollection.h"

namespace kzfoundation::data {

// A hash map. Its entry order depends only on the keys' hashes and the order of insertion, and is the
// order of stored files and of JSON text. A key that can be copied is stored as an immutable copy.
class IKZMap : public util::IKZCloning {
public:
    struct Entry {
        IKZType* key;
        IKZType* value;
    };

    class Iterator : public IKZType {
    public:
        virtual bool HasNext() const = 0;
        virtual Entry Next() = 0;
    };

    // Of two equal keys the first wins.
    static IKZMap* Create(IKZType* const* keys, IKZType* const* values, int count);
    // {key, value, key, value, ...}. The pairs end at the first null, key or value alike.
    static IKZMap* Create(std::initializer_list<IKZType*> keysAndValues);

    bool Equals(const IKZType* other) const override;
    uint32_t Hash() const override { return Count(); }
    void Describe(IKZStringAppender& out) const override;

    virtual int Count() const = 0;
    // Null when the key is absent.
    virtual IKZType* Get(const IKZType* key) const = 0;
    virtual bool ContainsValue(const IKZType* value) const;
    virtual Iterator* EntryIterator() const = 0;

    IKZIterator* KeyIterator() const;
    IKZIterator* ValueIterator() const;
};

// Every edit answers the map itself.
class IKZMutableMap : public IKZMap {
public:
    static IKZMutableMap* Create(int expectedCount = 0) { return CreateRef(expectedCount).AutoRelease(); }
    static base::KZRef<IKZMutableMap> CreateRef(int expectedCount = 0);

    // Only when the key is absent.
    virtual IKZMutableMap* Add(IKZType* key, IKZType* value) = 0;
    // Only when the key is present.
    virtual IKZMutableMap* Replace(IKZType* key, IKZType* value) = 0;
    virtual IKZMutableMap* Put(IKZType* key, IKZType* value) = 0;
    virtual IKZMutableMap* Remove(const IKZType* key) = 0;
    virtual IKZMutableMap* Clear() = 0;
};

// for (auto [key, value] : Entries(map)). Null counts as empty.
inline IteratorRange<IKZMap::Iterator, IKZMap::Entry> Entries(const IKZMap* map)
{
    return IteratorRange<IKZMap::Iterator, IKZMap::Entry>(map ? map->EntryIterator() : nullptr);
}

} // namespace kzfoundation::data
