#pragma once

#include "base/KZCast.h"
#include "util/IKZCloning.h"

#include <iterator>

namespace kzfoundation::data {

// An iterator holds no reference to its collection: the caller keeps that alive.
class IKZIterator : public IKZType {
public:
    virtual bool HasNext() const = 0;
    virtual IKZType* Next() = 0;
};

class IKZMutableIterator : public IKZIterator {
public:
    // Removes the element that Next answered last.
    virtual void Remove() = 0;
};

// Holds one reference to each element. Elements are never null.
class IKZCollection : public util::IKZCloning {
public:
    uint32_t Hash() const override { return Count(); }
    void Describe(IKZStringAppender& out) const override;

    virtual int Count() const = 0;
    virtual IKZIterator* Iterator() const = 0;
    // `elements` has room for Count() of them.
    virtual void GetAll(IKZType** elements) const = 0;
    virtual bool Contains(const IKZType* object) const = 0;
    virtual bool ContainsAll(const IKZCollection* collection) const;

    bool IsEmpty() const { return Count() == 0; }
};

// What an iterator gives, in the form that range-for takes.
template <class Source, class Item>
class IteratorRange {
public:
    explicit IteratorRange(Source* source) : m_source(source) { ++*this; }

    IteratorRange begin() const { return *this; }
    std::default_sentinel_t end() const { return {}; }
    bool operator==(std::default_sentinel_t) const { return !m_source; }
    Item operator*() const { return m_item; }

    IteratorRange& operator++()
    {
        if (!m_source || !m_source->HasNext())
            m_source = nullptr;
        else if constexpr (std::is_pointer_v<Item>)
            m_item = KZDynamicCast<std::remove_pointer_t<Item>>(m_source->Next());
        else
            m_item = m_source->Next();
        return *this;
    }

private:
    Source* m_source;
    Item m_item{};
};

// for (IKZString* name : Each<IKZString>(names)). An element of another type throws KZBadCast.
template <class T = IKZType>
IteratorRange<IKZIterator, T*> Each(IKZIterator* iterator)
{
    return IteratorRange<IKZIterator, T*>(iterator);
}

// Null counts as empty.
template <class T = IKZType>
IteratorRange<IKZIterator, T*> Each(const IKZCollection* collection)
{
    return Each<T>(collection ? collection->Iterator() : nullptr);
}

} // namespace kzfoundation::data
