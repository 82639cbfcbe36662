#include "data/IKZCollection.h"

#include "data/IKZStringAppender.h"

namespace kzfoundation::data {

void IKZCollection::Describe(IKZStringAppender& out) const
{
    IKZType::Describe(out);
    out.AppendFormat(" { count = %u, values = (\n", Count());
    unsigned index = 0;
    for (IKZType* element : Each(this))
        out.AppendFormat("\t%u : %@\n", index++, element);
    out.Append(") }");
}

bool IKZCollection::ContainsAll(const IKZCollection* collection) const
{
    for (IKZType* element : Each(base::KZNullPtr::CheckNotNull(collection))) {
        if (!Contains(element))
            return false;
    }
    return true;
}

} // namespace kzfoundation::data
