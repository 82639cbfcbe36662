#include "extension/Elements.h"

namespace vora::extension {

using xml::IXPathNode;

Elements::Elements(IXPathNode* element)
{
    if (element->IsValid())
        Add(element);
}

Elements Elements::operator/(IKZString* name) const
{
    Elements children;
    for (IXPathNode* element : m_elements) {
        for (IXPathNode* child : Each<IXPathNode>(element->GetChildren(name)))
            children.Add(child);
    }
    return children;
}

Elements Elements::Where(IKZString* attribute, IKZString* value) const
{
    Elements matches;
    for (IXPathNode* element : m_elements) {
        if (AreEqual(AttributeOf(element, attribute), value))
            matches.Add(element);
    }
    return matches;
}

IXPathNode* Elements::First() const
{
    return IsEmpty() ? IXPathNode::InvalidNode() : m_elements.front();
}

IKZString* Elements::Text() const
{
    for (IXPathNode* element : m_elements) {
        if (IKZString* text = element->GetText()->GetContent())
            return text;
    }
    return nullptr;
}

IKZString* Elements::Attribute(IKZString* name) const
{
    for (IXPathNode* element : m_elements) {
        if (IKZString* value = AttributeOf(element, name))
            return value;
    }
    return nullptr;
}

IKZString* AttributeOf(IXPathNode* element, IKZString* name)
{
    return element->GetAttribute(name)->GetStringValue();
}

} // namespace vora::extension
