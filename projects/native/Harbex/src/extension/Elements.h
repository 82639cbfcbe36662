#pragma once

#include "xml/IXPathEvaluator.h"

#include <vector>

namespace vora::extension {

// Some elements of a manifest, in document order. It selects what the steps of an XPath would, but compiles no
// query, and so takes no value for syntax. It lives no longer than the current pool.
class Elements {
public:
    Elements() = default;
    // None for the invalid node.
    explicit Elements(xml::IXPathNode* element);

    auto begin() const { return m_elements.begin(); }
    auto end() const { return m_elements.end(); }
    bool IsEmpty() const { return m_elements.empty(); }
    void Add(xml::IXPathNode* element) { m_elements.push_back(element); }

    // Their children of that name.
    Elements operator/(IKZString* name) const;
    // Those whose attribute has that value; for null, those without the attribute.
    Elements Where(IKZString* attribute, IKZString* value) const;

    // The invalid node when there is none.
    xml::IXPathNode* First() const;
    // The text or the attribute of the first element that has one, else null.
    IKZString* Text() const;
    IKZString* Attribute(IKZString* name) const;

private:
    std::vector<xml::IXPathNode*> m_elements;
};

// Null when the element has no such attribute.
IKZString* AttributeOf(xml::IXPathNode* element, IKZString* name);

} // namespace vora::extension
