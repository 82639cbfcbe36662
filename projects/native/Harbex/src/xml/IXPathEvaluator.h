#pragma once

#include "core/Foundation.h"

#include <initializer_list>

namespace vora::xml {

class IXPathNode;
class IXPathResult;

// The value of `$name` in a query. It is only ever compared, so it may hold any text.
struct XPathVariable {
    const char* name;
    IKZString* value;
};
using XPathVariables = std::initializer_list<XPathVariable>;

// Answers XPath 1.0 queries over one parsed document. Everything it hands out is autoreleased, keeps the document
// alive, and is never null: what is not there is an invalid object, so chains of calls need no tests.
// The objects of one document belong to one thread at a time.
class IXPathEvaluator : public IKZType {
public:
    // Parses UTF-8 text from any source; no file is ever read. The evaluator is invalid when the text is null, is
    // not well-formed, or could cost too much: entities that are more than a little plain text, attribute
    // declarations, or hundreds of attributes on one element.
    static IXPathEvaluator* Evaluator(const char* xml);

    // An evaluator starts at the root element, a node at itself, a result at its only node. The invalid node and the
    // invalid result throw KZIllegalState.
    virtual IXPathResult* Evaluate(IKZString* xpath, XPathVariables variables) = 0;
    IXPathResult* Evaluate(IKZString* xpath) { return Evaluate(xpath, {}); }

    virtual bool IsValid() const = 0;
};

class IXPathResult : public IXPathEvaluator {
public:
    static IXPathResult* InvalidResult();

    // The IXPathNode objects that were selected, in document order.
    virtual IKZList* GetNodes() = 0;
    virtual IXPathNode* GetFirstNode() = 0;
};

// An element, attribute or text. The invalid node answers null for every value and itself for every node.
// Walking with GetChild, GetChildren and GetAttribute is much quicker than a query, and selects what the query of the
// name would: elements and attributes in no namespace.
class IXPathNode : public IXPathEvaluator {
public:
    // A name and a value that belong to no document; invalid without a value.
    static IXPathNode* Attribute(IKZString* name, IKZString* value);
    static IXPathNode* InvalidNode();

    virtual IKZString* GetName() = 0;
    virtual IXPathNode* GetAttribute(IKZString* name) = 0;
    // The root element has none to give and throws KZNullPtr.
    virtual IXPathNode* GetParent() = 0;
    // The first child element of that name.
    virtual IXPathNode* GetChild(IKZString* name) = 0;
    // All child elements of that name, as IXPathNode objects.
    virtual IKZList* GetChildren(IKZString* name) = 0;
    // The first text child, which is what "text()" selects first.
    virtual IXPathNode* GetText() = 0;

    // For a text this includes the content of all that follows it inside its element.
    virtual IKZString* GetContent() = 0;
    virtual IKZString* GetStringValue() = 0;
    // The string value as UTF-8, to be freed with delete[].
    char* GetStringValueCopy();
    virtual IKZNumber* GetNumberValue() = 0;
    // The node as XML text. What GetAttribute answers has none and throws KZUnsupportedOperation.
    virtual IKZString* Dump() = 0;
};

class XPathException : public KZException {
public:
    using KZException::KZException;

    // Answers the evaluator, result or node when it is there and valid, and throws otherwise.
    static IXPathEvaluator* AssertValid(IXPathEvaluator* evaluator, IKZString* message);
};

} // namespace vora::xml
