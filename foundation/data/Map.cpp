#include "data/IKZMap.h"

#include "base/Checks.h"
#include "data/IKZStringAppender.h"
#include "impl/HashMap.h"

#include <algorithm>

namespace kzfoundation::data {

using namespace base;
using impl::HashMap;

// What both kinds of map answer from their table.
template <class Interface>
class TableMap : public Interface {
public:
    explicit TableMap(HashMap table) : m_table(std::move(table)) {}

    int Count() const override { return m_table.Count(); }
    IKZType* Get(const IKZType* key) const override { return m_table.Get(key); }
    IKZMap::Iterator* EntryIterator() const override { return m_table.EntryIterator(); }

protected:
    HashMap m_table;
};

class Map final : public TableMap<IKZMap> {
public:
    using TableMap::TableMap;

    KZRef<IKZType> Copy() override { return this; }
};

class MutableMap final : public TableMap<IKZMutableMap> {
public:
    using TableMap::TableMap;

    KZRef<IKZType> Copy() override
    {
        HashMap table(Count());
        for (auto [key, value] : Entries(this))
            table.Add(key, value);
        return MakeRef<Map>(std::move(table));
    }

    IKZMutableMap* Add(IKZType* key, IKZType* value) override
    {
        m_table.Add(key, value);
        return this;
    }

    IKZMutableMap* Replace(IKZType* key, IKZType* value) override
    {
        m_table.Replace(key, value);
        return this;
    }

    IKZMutableMap* Put(IKZType* key, IKZType* value) override
    {
        return m_table.Replace(key, value) ? this : Add(key, value);
    }

    IKZMutableMap* Remove(const IKZType* key) override
    {
        m_table.Remove(key);
        return this;
    }

    IKZMutableMap* Clear() override
    {
        m_table.Clear();
        return this;
    }
};

// Gives one half of every entry.
class MapIter final : public IKZIterator {
public:
    using Half = IKZType* IKZMap::Entry::*;

    MapIter(IKZMap::Iterator* entries, Half half) : m_entries(entries), m_half(half) {}

    bool HasNext() const override { return m_entries->HasNext(); }
    IKZType* Next() override { return m_entries->Next().*m_half; }

private:
    KZRef<IKZMap::Iterator> m_entries;
    Half m_half;
};

IKZMap* IKZMap::Create(IKZType* const* keys, IKZType* const* values, int count)
{
    CheckBuffer(keys, count);
    CheckBuffer(values, count);
    HashMap table(count);
    for (int i = 0; i < count; ++i)
        table.Add(keys[i], KZNullPtr::CheckNotNull(values[i]));
    return MakeAutoReleased<Map>(std::move(table));
}

IKZMap* IKZMap::Create(std::initializer_list<IKZType*> keysAndValues)
{
    IKZType* const* words = keysAndValues.begin();
    const auto count = static_cast<int>(std::ranges::find(keysAndValues, nullptr) - words) / 2;
    HashMap table(count);
    for (int i = 0; i < count; ++i, words += 2)
        table.Add(words[0], words[1]);
    return MakeAutoReleased<Map>(std::move(table));
}

bool IKZMap::Equals(const IKZType* other) const
{
    const auto* map = dynamic_cast<const IKZMap*>(other);
    if (!map || map->Count() != Count())
        return false;
    for (auto [key, value] : Entries(this)) {
        if (!AreEqual(value, map->Get(key)))
            return false;
    }
    return true;
}

void IKZMap::Describe(IKZStringAppender& out) const
{
    IKZType::Describe(out);
    out.AppendFormat(" { count = %u, pairs = (\n", Count());
    for (auto [key, value] : Entries(this))
        out.AppendFormat("\t%@ = %@\n", key, value);
    out.Append(") }");
}

bool IKZMap::ContainsValue(const IKZType* value) const
{
    for (const Entry entry : Entries(this)) {
        if (AreEqual(value, entry.value))
            return true;
    }
    return false;
}

IKZIterator* IKZMap::KeyIterator() const
{
    return MakeAutoReleased<MapIter>(EntryIterator(), &Entry::key);
}

IKZIterator* IKZMap::ValueIterator() const
{
    return MakeAutoReleased<MapIter>(EntryIterator(), &Entry::value);
}

KZRef<IKZMutableMap> IKZMutableMap::CreateRef(int expectedCount)
{
    CheckSize(expectedCount);
    return MakeRef<MutableMap>(HashMap(expectedCount));
}

} // namespace kzfoundation::data
