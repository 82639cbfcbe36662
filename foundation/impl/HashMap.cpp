#include "impl/HashMap.h"

#include <algorithm>
#include <bit>

namespace kzfoundation::impl {

using namespace base;
using data::IKZMap;

namespace {

constexpr size_t kMinBuckets = 8;

template <class Chain>
auto* Find(Chain& chain, const IKZType* key)
{
    const auto found = std::ranges::find_if(chain, [key](auto& entry) { return key->Equals(entry.key); });
    return found == chain.end() ? nullptr : &*found;
}

} // namespace

class HashMap::EntryIter final : public IKZMap::Iterator {
public:
    explicit EntryIter(const std::vector<Chain>& buckets)
        : m_bucket(buckets.begin()), m_lastBucket(buckets.end() - 1), m_entry(m_bucket->begin())
    {
        SkipEmptyBuckets();
    }

    bool HasNext() const override { return m_entry != m_bucket->end(); }

    IKZMap::Entry Next() override
    {
        if (!HasNext())
            KZIllegalState::Throw("Iterator at end");
        const Entry& entry = *m_entry++;
        SkipEmptyBuckets();
        return {entry.key, entry.value};
    }

private:
    void SkipEmptyBuckets()
    {
        while (!HasNext() && m_bucket != m_lastBucket)
            m_entry = (++m_bucket)->begin();
    }

    std::vector<Chain>::const_iterator m_bucket;
    std::vector<Chain>::const_iterator m_lastBucket;
    Chain::const_iterator m_entry;
};

HashMap::HashMap(int expectedCount)
    : m_buckets(std::bit_ceil(std::max(kMinBuckets, static_cast<size_t>(expectedCount) * 4 / 3)))
{
}

size_t HashMap::IndexOf(const IKZType* key) const
{
    const uint64_t hash = KZNullPtr::CheckNotNull(key)->Hash();
    uint64_t mixed = ~(hash << 9) + hash;
    mixed = (mixed ^ (mixed >> 14)) * 17;
    return ((mixed >> 10) ^ mixed) & (m_buckets.size() - 1);
}

IKZType* HashMap::Get(const IKZType* key) const
{
    const Entry* entry = key ? Find(m_buckets[IndexOf(key)], key) : nullptr;
    return entry ? entry->value.Get() : nullptr;
}

IKZMap::Iterator* HashMap::EntryIterator() const
{
    return MakeAutoReleased<EntryIter>(m_buckets);
}

void HashMap::Add(IKZType* key, IKZType* value)
{
    if (Find(m_buckets[IndexOf(key)], key))
        return;
    if (static_cast<size_t>(m_count) >= m_buckets.size() * 3 / 4)
        Grow();
    m_buckets[IndexOf(key)].push_front({util::Frozen(key), value});
    ++m_count;
}

bool HashMap::Replace(const IKZType* key, IKZType* value)
{
    Entry* entry = Find(m_buckets[IndexOf(key)], key);
    if (entry)
        entry->value = KZRef(value);
    return entry != nullptr;
}

void HashMap::Remove(const IKZType* key)
{
    Chain& chain = m_buckets[IndexOf(key)];
    for (auto before = chain.before_begin(); std::next(before) != chain.end(); ++before) {
        if (key->Equals(std::next(before)->key)) {
            --m_count;
            chain.erase_after(before);
            return;
        }
    }
}

void HashMap::Clear()
{
    m_count = 0;
    // The entries go last, so that their destructors find the table whole.
    const auto removed = std::exchange(m_buckets, std::vector<Chain>(m_buckets.size()));
}

void HashMap::Grow()
{
    for (Chain& old : std::exchange(m_buckets, std::vector<Chain>(m_buckets.size() * 2))) {
        while (!old.empty()) {
            Chain& chain = m_buckets[IndexOf(old.front().key)];
            chain.splice_after(chain.before_begin(), old, old.before_begin());
        }
    }
}

} // namespace kzfoundation::impl
