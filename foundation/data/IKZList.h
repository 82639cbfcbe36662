#pragma once

#include "data/IKZCollection.h"

namespace kzfoundation::data {

class IKZList : public IKZCollection {
public:
    static IKZList* Create(int count, IKZType* const* objects);
    static IKZList* Create(std::initializer_list<IKZType*> objects);
    static IKZList* Create(const IKZCollection* collection);
    static base::KZRef<IKZList> CreateRef(const IKZCollection* collection);
    static IKZList* EmptyList() { return Create(0, nullptr); }

    bool Equals(const IKZType* other) const override;
    IKZIterator* Iterator() const override;
    void GetAll(IKZType** elements) const override { GetRange(elements, 0, Count()); }
    bool Contains(const IKZType* object) const override { return IndexOf(object) != -1; }

    virtual IKZType* Get(int index) const = 0;
    virtual void GetRange(IKZType** elements, int offset, int count) const;

    // -1 when no element is equal to the object.
    int IndexOf(const IKZType* object, int offset, int count) const;
    int IndexOf(const IKZType* object) const { return IndexOf(object, 0, Count()); }
    IKZIterator* ReverseIterator() const;
};

// Every edit answers the list itself.
class IKZMutableList : public IKZList {
public:
    static IKZMutableList* Create(int capacity = 0) { return CreateRef(capacity).AutoRelease(); }
    static base::KZRef<IKZMutableList> CreateRef(int capacity = 0);

    virtual IKZMutableList* Append(int count, IKZType* const* objects) = 0;
    virtual IKZMutableList* Insert(int index, IKZType* object) = 0;
    virtual IKZMutableList* Set(int index, IKZType* object) = 0;
    virtual IKZMutableList* Remove(int offset, int count) = 0;

    IKZMutableList* Add(IKZType* object) { return Append(1, &object); }
    IKZMutableList* AddAll(const IKZCollection* collection);
    // Removes every element that is equal to the object.
    IKZMutableList* RemoveObject(IKZType* object, int offset, int count);
    IKZMutableList* RemoveObject(IKZType* object) { return RemoveObject(object, 0, Count()); }
    IKZMutableList* RemoveAll(const IKZCollection* collection);
    IKZMutableList* Clear() { return Remove(0, Count()); }
    // Cuts the list, or fills it up with IKZNull::Nil.
    IKZMutableList* SetCount(int count);
    IKZMutableIterator* MutableIterator();
};

} // namespace kzfoundation::data
