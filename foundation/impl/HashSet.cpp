#include "impl/HashSet.h"

#include <span>

namespace kzfoundation::impl {

using namespace base;

class HashSet::Iter final : public data::IKZIterator {
public:
    explicit Iter(std::span<const Slot> slots) : m_rest(slots) { SkipFreeSlots(); }

    bool HasNext() const override { return !m_rest.empty(); }

    IKZType* Next() override
    {
        if (!HasNext())
            KZIllegalState::Throw("current_ == limit_");
        IKZType* member = std::exchange(m_rest, m_rest.subspan(1)).front().member;
        SkipFreeSlots();
        return member;
    }

private:
    void SkipFreeSlots()
    {
        while (HasNext() && !m_rest.front().member)
            m_rest = m_rest.subspan(1);
    }

    std::span<const Slot> m_rest;
};

size_t HashSet::FindPlace(const IKZType* object) const
{
    uint32_t start = KZNullPtr::CheckNotNull(object)->Hash();
    start ^= (start >> 20) ^ (start >> 12);
    start ^= (start >> 7) ^ (start >> 4);

    const size_t capacity = m_slots.size();
    size_t place = capacity;
    for (size_t step = 0; step < capacity; ++step) {
        const size_t index = (start + step) & (capacity - 1);
        const Slot& slot = m_slots[index];
        if (slot.member && slot.member->Equals(object))
            return index;
        if (!slot.member && place == capacity)
            place = index;
        if (slot.IsEmpty())
            break;
    }
    return place;
}

IKZType* HashSet::Get(const IKZType* object) const
{
    const size_t place = object ? FindPlace(object) : m_slots.size();
    return place < m_slots.size() ? m_slots[place].member.Get() : nullptr;
}

data::IKZIterator* HashSet::Iterator() const
{
    return MakeAutoReleased<Iter>(m_slots);
}

IKZType* HashSet::Add(IKZType* object)
{
    Slot& slot = m_slots.at(FindPlace(object));
    if (!slot.member) {
        slot = {util::Frozen(object)};
        ++m_count;
    }
    return slot.member;
}

IKZType* HashSet::Replace(IKZType* object)
{
    if (!Get(object))
        return nullptr;
    return m_slots[FindPlace(object)].member = util::Frozen(object);
}

bool HashSet::Remove(const IKZType* object)
{
    if (!Get(object))
        return false;
    size_t index = FindPlace(object);
    const Slot removed = std::exchange(m_slots[index], {.isTombstone = true});
    --m_count;

    // Tombstones in front of an empty slot lead no search anywhere.
    if (index + 1 < m_slots.size() && m_slots[index + 1].IsEmpty()) {
        for (; index > 0 && m_slots[index].isTombstone; --index)
            m_slots[index].isTombstone = false;
    }
    return true;
}

void HashSet::Clear()
{
    // The members go last, so that their destructors find the table whole.
    const HashSet removed = std::exchange(*this, HashSet(m_slots.size()));
}

void HashSet::GrowIfCrowded()
{
    if (static_cast<size_t>(m_count) <= m_slots.size() * 3 / 4)
        return;
    HashSet grown(m_slots.size() * 2);
    for (const Slot& slot : m_slots) {
        if (slot.member)
            grown.Add(slot.member);
    }
    *this = std::move(grown);
}

} // namespace kzfoundation::impl
