#include "data/IKZSet.h"

#include "base/Checks.h"
#include "impl/HashSet.h"

#include <algorithm>
#include <bit>

namespace kzfoundation::data {

using namespace base;
using impl::HashSet;

namespace {

constexpr size_t kMinMutableCapacity = 32;

size_t CapacityFor(int count)
{
    return std::bit_ceil(static_cast<size_t>(count) * 4 / 3);
}

} // namespace

// What both kinds of set answer from their table.
template <class Interface>
class TableSet : public Interface {
public:
    explicit TableSet(size_t capacity) : m_table(capacity) {}

    int Count() const override { return m_table.Count(); }
    IKZIterator* Iterator() const override { return m_table.Iterator(); }
    IKZType* Get(const IKZType* object) const override { return m_table.Get(object); }

protected:
    HashSet m_table;
};

class Set final : public TableSet<IKZSet> {
public:
    explicit Set(const IKZSet* source) : TableSet(CapacityFor(source->Count()))
    {
        for (IKZType* member : Each(source))
            m_table.Add(member);
    }

    KZRef<IKZType> Copy() override { return this; }
};

class MutableSet final : public TableSet<IKZMutableSet> {
public:
    using TableSet::TableSet;

    KZRef<IKZType> Copy() override { return MakeRef<Set>(this); }
    IKZType* Replace(IKZType* object) override { return m_table.Replace(object); }
    IKZType* Put(IKZType* object) override { return Contains(object) ? Replace(object) : Add(object); }
    bool Remove(const IKZType* object) override { return m_table.Remove(object); }
    void Clear() override { m_table.Clear(); }

    IKZType* Add(IKZType* object) override
    {
        IKZType* member = m_table.Add(object);
        m_table.GrowIfCrowded();
        return member;
    }
};

bool IKZSet::Equals(const IKZType* other) const
{
    const auto* set = dynamic_cast<const IKZSet*>(other);
    return set && set->Count() == Count() && set->ContainsAll(this);
}

void IKZSet::GetAll(IKZType** elements) const
{
    KZNullPtr::ThrowIfNull(elements);
    for (IKZType* member : Each(this))
        *elements++ = member;
}

IKZMutableSet* IKZMutableSet::Create(int expectedCount)
{
    CheckSize(expectedCount);
    return MakeAutoReleased<MutableSet>(std::max(kMinMutableCapacity, CapacityFor(expectedCount)));
}

} // namespace kzfoundation::data
