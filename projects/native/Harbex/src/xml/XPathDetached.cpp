// The nodes and the result that belong to no document.

#include "xml/IXPathEvaluator.h"

namespace vora::xml {
namespace {

class XPathInvalidResult final : public IXPathResult {
public:
    IXPathResult* Evaluate(IKZString*, XPathVariables) override
    {
        KZIllegalState::Throw("Can't evaluate an invalide result.");
    }
    bool IsValid() const override { return false; }
    IKZList* GetNodes() override { return IKZList::EmptyList(); }
    IXPathNode* GetFirstNode() override { return IXPathNode::InvalidNode(); }
};

class DetachedNode : public IXPathNode {
public:
    IXPathNode* GetAttribute(IKZString*) final { return InvalidNode(); }
    IXPathNode* GetParent() final { return InvalidNode(); }
    IXPathNode* GetChild(IKZString*) final { return InvalidNode(); }
    IKZList* GetChildren(IKZString*) final { return IKZList::EmptyList(); }
    IXPathNode* GetText() final { return InvalidNode(); }
    IKZString* GetContent() final { return GetStringValue(); }
};

class XPathInvalidNode final : public DetachedNode {
public:
    IXPathResult* Evaluate(IKZString*, XPathVariables) override
    {
        KZIllegalState::Throw("Can't evalute an invalide node.");
    }
    bool IsValid() const override { return false; }
    IKZString* GetName() override { return nullptr; }
    IKZString* GetStringValue() override { return nullptr; }
    IKZNumber* GetNumberValue() override { return nullptr; }
    IKZString* Dump() override { return nullptr; }
};

class XPathAttr final : public DetachedNode {
public:
    XPathAttr(IKZString* name, IKZString* value) : m_name(name), m_value(value) {}

    IXPathResult* Evaluate(IKZString*, XPathVariables) override { return IXPathResult::InvalidResult(); }
    bool IsValid() const override { return m_value != nullptr; }
    IKZString* GetName() override { return m_name; }
    IKZString* GetStringValue() override { return m_value; }
    IKZNumber* GetNumberValue() override { return m_value ? IKZNumber::Create(m_value->DoubleValue()) : nullptr; }
    IKZString* Dump() override { KZUnsupportedOperation::Throw("DumpNode can not be called on an attribute"); }

private:
    KZRef<IKZString> m_name;
    KZRef<IKZString> m_value;
};

} // namespace

IXPathResult* IXPathResult::InvalidResult()
{
    return SharedInstance<XPathInvalidResult>();
}

IXPathNode* IXPathNode::InvalidNode()
{
    return SharedInstance<XPathInvalidNode>();
}

IXPathNode* IXPathNode::Attribute(IKZString* name, IKZString* value)
{
    return MakeAutoReleased<XPathAttr>(name, value);
}

} // namespace vora::xml
