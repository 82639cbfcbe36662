#include "data/IKZList.h"

#include "base/Checks.h"
#include "data/IKZNull.h"

#include <algorithm>
#include <span>
#include <vector>

namespace kzfoundation::data {

using namespace base;

namespace {

std::span<IKZType* const> CheckedObjects(int count, IKZType* const* objects)
{
    CheckBuffer(objects, count);
    const std::span checked(objects, count);
    std::ranges::for_each(checked, KZNullPtr::ThrowIfNull);
    return checked;
}

std::vector<IKZType*> ElementsOf(const IKZCollection* collection)
{
    std::vector<IKZType*> elements(KZNullPtr::CheckNotNull(collection)->Count());
    if (!elements.empty())
        collection->GetAll(elements.data());
    return elements;
}

} // namespace

// Its elements follow it in the same block.
class List final : public IKZList {
public:
    static KZRef<IKZList> From(std::span<IKZType* const> objects)
    {
        return KZRef<IKZList>::Adopt(new (Extra{objects.size_bytes()}) List(objects));
    }

    ~List() override
    {
        for (int i = 0; i < m_count; ++i)
            Get(i)->Release();
    }

    KZRef<IKZType> Copy() override { return this; }
    int Count() const override { return m_count; }

    IKZType* Get(int index) const override
    {
        CheckIndex(index, m_count);
        return reinterpret_cast<IKZType* const*>(this + 1)[index];
    }

private:
    explicit List(std::span<IKZType* const> objects) : m_count(static_cast<int>(objects.size()))
    {
        std::ranges::transform(objects, reinterpret_cast<IKZType**>(this + 1), KZRefRetain<IKZType>);
    }

    int m_count;
};

class MutableList final : public IKZMutableList {
public:
    KZRef<IKZType> Copy() override { return IKZList::CreateRef(this); }
    int Count() const override { return static_cast<int>(m_elements.size()); }

    IKZType* Get(int index) const override
    {
        CheckIndex(index, Count());
        return m_elements[index];
    }

    IKZMutableList* Append(int count, IKZType* const* objects) override
    {
        for (IKZType* object : CheckedObjects(count, objects))
            m_elements.emplace_back(object);
        return this;
    }

    IKZMutableList* Insert(int index, IKZType* object) override
    {
        CheckIndex(index, Count() + 1);
        m_elements.emplace(m_elements.begin() + index, KZNullPtr::CheckNotNull(object));
        return this;
    }

    IKZMutableList* Set(int index, IKZType* object) override
    {
        CheckIndex(index, Count());
        m_elements[index] = KZRef(KZNullPtr::CheckNotNull(object));
        return this;
    }

    IKZMutableList* Remove(int offset, int count) override
    {
        CheckRange({offset, count}, Count());
        // The elements go last, so that their destructors find the list whole.
        const auto first = m_elements.begin() + offset;
        const std::vector removed(std::make_move_iterator(first), std::make_move_iterator(first + count));
        m_elements.erase(first, first + count);
        return this;
    }

private:
    std::vector<KZRef<IKZType>> m_elements;
};

// Its limit is fixed when it is made.
class ListIter final : public IKZIterator {
public:
    ListIter(const IKZList* list, int first, int limit, int step)
        : m_list(list), m_current(first), m_limit(limit), m_step(step)
    {
    }

    bool HasNext() const override { return m_current != m_limit; }

    IKZType* Next() override
    {
        if (!HasNext())
            KZIllegalState::Throw("current_ == limit_");
        return m_list->Get(std::exchange(m_current, m_current + m_step));
    }

private:
    const IKZList* m_list;
    int m_current;
    int m_limit;
    int m_step;
};

class MutableListIter final : public IKZMutableIterator {
public:
    explicit MutableListIter(IKZMutableList* list) : m_list(list) {}

    bool HasNext() const override { return m_current != m_list->Count(); }

    IKZType* Next() override
    {
        if (!HasNext())
            KZIllegalState::Throw("current_ == list_->Count()");
        return m_list->Get(m_current++);
    }

    void Remove() override
    {
        if (m_current == 0)
            KZIllegalState::Throw("current_ == 0");
        m_list->Remove(--m_current, 1);
    }

private:
    IKZMutableList* m_list;
    int m_current = 0;
};

IKZList* IKZList::Create(int count, IKZType* const* objects)
{
    return List::From(CheckedObjects(count, objects)).AutoRelease();
}

IKZList* IKZList::Create(std::initializer_list<IKZType*> objects)
{
    return Create(static_cast<int>(objects.size()), objects.begin());
}

IKZList* IKZList::Create(const IKZCollection* collection)
{
    return CreateRef(collection).AutoRelease();
}

KZRef<IKZList> IKZList::CreateRef(const IKZCollection* collection)
{
    return List::From(ElementsOf(collection));
}

bool IKZList::Equals(const IKZType* other) const
{
    const auto* list = dynamic_cast<const IKZList*>(other);
    if (!list || list->Count() != Count())
        return false;
    for (int i = 0; i < Count(); ++i) {
        if (!AreEqual(Get(i), list->Get(i)))
            return false;
    }
    return true;
}

IKZIterator* IKZList::Iterator() const
{
    return MakeAutoReleased<ListIter>(this, 0, Count(), 1);
}

IKZIterator* IKZList::ReverseIterator() const
{
    return MakeAutoReleased<ListIter>(this, Count() - 1, -1, -1);
}

void IKZList::GetRange(IKZType** elements, int offset, int count) const
{
    CheckRange({offset, count}, Count());
    CheckBuffer(elements, count);
    for (int i = 0; i < count; ++i)
        elements[i] = Get(offset + i);
}

int IKZList::IndexOf(const IKZType* object, int offset, int count) const
{
    CheckRange({offset, count}, Count());
    for (int i = offset; i < offset + count; ++i) {
        if (Get(i)->Equals(object))
            return i;
    }
    return -1;
}

KZRef<IKZMutableList> IKZMutableList::CreateRef(int capacity)
{
    CheckSize(capacity);
    return MakeRef<MutableList>();
}

IKZMutableList* IKZMutableList::AddAll(const IKZCollection* collection)
{
    const std::vector<IKZType*> elements = ElementsOf(collection);
    return Append(static_cast<int>(elements.size()), elements.data());
}

IKZMutableList* IKZMutableList::RemoveObject(IKZType* object, int offset, int count)
{
    CheckRange({offset, count}, Count());
    // The list may hold the last reference to the very object that is looked for.
    const KZRef wanted(object);
    for (int i = offset + count - 1; i >= offset; --i) {
        if (Get(i)->Equals(wanted))
            Remove(i, 1);
    }
    return this;
}

IKZMutableList* IKZMutableList::RemoveAll(const IKZCollection* collection)
{
    for (IKZType* element : Each(IKZList::Create(collection)))
        RemoveObject(element);
    return this;
}

IKZMutableList* IKZMutableList::SetCount(int count)
{
    CheckSize(count);
    while (Count() < count)
        Add(IKZNull::Nil());
    return Remove(count, Count() - count);
}

IKZMutableIterator* IKZMutableList::MutableIterator()
{
    return MakeAutoReleased<MutableListIter>(this);
}

} // namespace kzfoundation::data
