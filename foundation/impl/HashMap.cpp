#include "impl/HashMap.h"

#include "impl/StringUnits.h"

#include <algorithm>
#include <bit>
#include <optional>

namespace kzfoundation::impl {

using namespace base;
using data::IKZMap;

namespace {

constexpr size_t kMinBuckets = 8;
constexpr int kIndexedCount = 64;

// Nothing for a key that is not a string.
std::optional<std::u16string> TextOf(const IKZType* key)
{
    const auto* string = dynamic_cast<const data::IKZString*>(key);
    return string ? std::optional<std::u16string>(*StringUnits(string)) : std::nullopt;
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

const HashMap::Entry* HashMap::Find(const IKZType* key) const
{
    if (const auto text = m_strings ? TextOf(key) : std::nullopt) {
        const auto found = m_strings->find(*text);
        return found == m_strings->end() ? nullptr : found->second;
    }
    const Chain& chain = m_buckets[IndexOf(key)];
    const auto found = std::ranges::find_if(chain, [key](const Entry& entry) { return key->Equals(entry.key); });
    return found == chain.end() ? nullptr : &*found;
}

IKZType* HashMap::Get(const IKZType* key) const
{
    const Entry* entry = key ? Find(key) : nullptr;
    return entry ? entry->value.Get() : nullptr;
}

IKZMap::Iterator* HashMap::EntryIterator() const
{
    return MakeAutoReleased<EntryIter>(m_buckets);
}

void HashMap::Add(IKZType* key, IKZType* value)
{
    if (Find(key))
        return;
    if (static_cast<size_t>(m_count) >= m_buckets.size() * 3 / 4)
        Grow();
    const Entry& entry = m_buckets[IndexOf(key)].emplace_front(Entry{util::Frozen(key), value});
    ++m_count;
    if (m_strings)
        IndexString(entry);
    else if (m_count >= kIndexedCount)
        IndexStrings();
}

bool HashMap::Replace(const IKZType* key, IKZType* value)
{
    const Entry* entry = Find(key);
    if (entry)
        entry->value = KZRef(value);
    return entry != nullptr;
}

void HashMap::Remove(const IKZType* key)
{
    if (const auto text = m_strings ? TextOf(key) : std::nullopt)
        m_strings->erase(*text);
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
    m_strings.reset();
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

void HashMap::IndexStrings()
{
    m_strings = std::make_unique<StringIndex>();
    for (const Chain& chain : m_buckets) {
        for (const Entry& entry : chain)
            IndexString(entry);
    }
}

void HashMap::IndexString(const Entry& entry)
{
    if (auto text = TextOf(entry.key))
        m_strings->emplace(std::move(*text), &entry);
}

} // namespace kzfoundation::impl
