#include "xml/IXPathEvaluator.h"

#include "core/ResourceUtility.h"
#include "xml/XmlParser.h"

#include <libxml/xpathInternals.h>
#include <span>

namespace vora::xml {
namespace {

using Selection = Owned<xmlXPathObject, xmlXPathFreeObject>;

const xmlChar* ToXml(const char* text)
{
    return reinterpret_cast<const xmlChar*>(text);
}

IKZString* FromXml(const xmlChar* text)
{
    return text ? IKZString::Create(reinterpret_cast<const char*>(text)) : nullptr;
}

IKZString* TakeFromXml(xmlChar* text)
{
    const std::unique_ptr<xmlChar, xmlFreeFunc> owner(text, xmlFree);
    return FromXml(text);
}

// The first element of that name from `node` on. A name without a prefix in a query names an element in no
// namespace, and so does this, whatever prefix or default namespace the document declares.
xmlNode* FindElement(xmlNode* node, const char* name)
{
    while (node && (node->type != XML_ELEMENT_NODE || node->ns || !xmlStrEqual(node->name, ToXml(name))))
        node = node->next;
    return node;
}

bool IsText(const xmlNode* node)
{
    return node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE;
}

class XPathEvaluator final : public IXPathEvaluator {
public:
    explicit XPathEvaluator(const char* xml) : m_document(xml ? ParseDocument(xml, Errors::Log) : nullptr) {}

    IXPathResult* Evaluate(IKZString* xpath, XPathVariables variables) override
    {
        if (!m_document)
            return IXPathResult::InvalidResult();
        return EvaluateAt(xmlDocGetRootElement(m_document.get()), xpath, variables);
    }
    bool IsValid() const override { return m_document != nullptr; }

    IXPathResult* EvaluateAt(xmlNode* node, IKZString* xpath, XPathVariables variables);
    // Relative queries report failure through their result alone.
    IXPathResult* TryEvaluateAt(xmlNode* node, IKZString* xpath, XPathVariables variables);
    // Null gives the invalid node.
    IXPathNode* Wrap(xmlNode* node);

private:
    Document m_document;
    Owned<xmlXPathContext, xmlXPathFreeContext> m_context;
};

class XPathResult final : public IXPathResult {
public:
    XPathResult(XPathEvaluator* evaluator, Selection selection)
        : m_evaluator(evaluator), m_selection(std::move(selection))
    {
    }

    IXPathResult* Evaluate(IKZString* xpath, XPathVariables variables) override
    {
        return Nodes().size() == 1 ? m_evaluator->TryEvaluateAt(Nodes()[0], xpath, variables) : InvalidResult();
    }
    bool IsValid() const override { return true; }

    IKZList* GetNodes() override
    {
        IKZMutableList* nodes = IKZMutableList::Create(static_cast<int>(Nodes().size()));
        for (xmlNode* node : Nodes())
            nodes->Add(m_evaluator->Wrap(node));
        return nodes;
    }
    IXPathNode* GetFirstNode() override { return m_evaluator->Wrap(Nodes().empty() ? nullptr : Nodes()[0]); }

private:
    std::span<xmlNode*> Nodes() const
    {
        const xmlNodeSet* set = m_selection ? m_selection->nodesetval : nullptr;
        return set ? std::span(set->nodeTab, set->nodeNr) : std::span<xmlNode*>();
    }

    KZRef<XPathEvaluator> m_evaluator;
    Selection m_selection;
};

class XPathNode final : public IXPathNode {
public:
    XPathNode(XPathEvaluator* evaluator, xmlNode* node) : m_evaluator(evaluator), m_node(node)
    {
        if (node->type == XML_DOCUMENT_NODE)
            KZNullPtr::Throw();
    }

    IXPathResult* Evaluate(IKZString* xpath, XPathVariables variables) override
    {
        return m_evaluator->TryEvaluateAt(m_node, xpath, variables);
    }
    bool IsValid() const override { return true; }

    IKZString* GetName() override { return FromXml(m_node->name); }
    IXPathNode* GetParent() override { return m_evaluator->Wrap(m_node->parent); }
    IXPathNode* GetAttribute(IKZString* name) override
    {
        // As "@name" in a query, an attribute in no namespace.
        IKZString* value = TakeFromXml(xmlGetNoNsProp(m_node, ToXml(name->CString())));
        return value ? Attribute(name, value) : InvalidNode();
    }
    IXPathNode* GetChild(IKZString* name) override
    {
        return m_evaluator->Wrap(FindElement(m_node->children, name->CString()));
    }
    IKZList* GetChildren(IKZString* name) override
    {
        IKZMutableList* children = IKZMutableList::Create();
        const char* wanted = name->CString();
        for (xmlNode* node = FindElement(m_node->children, wanted); node; node = FindElement(node->next, wanted))
            children->Add(m_evaluator->Wrap(node));
        return children;
    }
    IXPathNode* GetText() override
    {
        xmlNode* node = m_node->children;
        while (node && !IsText(node))
            node = node->next;
        return m_evaluator->Wrap(node);
    }

    IKZString* GetContent() override
    {
        if (!IsText(m_node) || !m_node->next)
            return TakeFromXml(xmlNodeGetContent(m_node));
        IKZMutableString* joined = IKZMutableString::Create();
        for (const xmlNode* node = m_node; node; node = node->next) {
            if (IKZString* content = TakeFromXml(xmlNodeGetContent(node)))
                joined->Append(content);
        }
        return joined->TakeString();
    }
    IKZString* GetStringValue() override { return TakeFromXml(xmlXPathCastNodeToString(m_node)); }
    IKZNumber* GetNumberValue() override { return IKZNumber::Create(xmlXPathCastNodeToNumber(m_node)); }
    IKZString* Dump() override
    {
        XPathErrorHandler handler;
        const Owned<xmlBuffer, xmlBufferFree> buffer(xmlBufferCreate());
        if (xmlNodeDump(buffer.get(), m_node->doc, m_node, 0, 0) < 0)
            return nullptr;
        return FromXml(xmlBufferContent(buffer.get()));
    }

private:
    KZRef<XPathEvaluator> m_evaluator;
    xmlNode* m_node;
};

IXPathResult* XPathEvaluator::EvaluateAt(xmlNode* node, IKZString* xpath, XPathVariables variables)
{
    XPathErrorHandler handler;
    if (!m_context)
        m_context.reset(KZNullPtr::CheckNotNull(xmlXPathNewContext(m_document.get())));
    m_context->node = node;
    xmlXPathRegisteredVariablesCleanup(m_context.get());
    for (const auto& [name, value] : variables)
        xmlXPathRegisterVariable(m_context.get(), ToXml(name), xmlXPathNewCString(ToUTF8(value).c_str()));
    Selection selection(xmlXPathEvalExpression(ToXml(KZNullPtr::CheckNotNull(xpath)->CString()), m_context.get()));
    return MakeAutoReleased<XPathResult>(this, std::move(selection));
}

IXPathResult* XPathEvaluator::TryEvaluateAt(xmlNode* node, IKZString* xpath, XPathVariables variables)
{
    try {
        return EvaluateAt(node, xpath, variables);
    } catch (...) {
        LogError("Exception occured during XPath evaluation");
        return IXPathResult::InvalidResult();
    }
}

IXPathNode* XPathEvaluator::Wrap(xmlNode* node)
{
    return node ? MakeAutoReleased<XPathNode>(this, node) : IXPathNode::InvalidNode();
}

} // namespace

IXPathEvaluator* IXPathEvaluator::Evaluator(const char* xml)
{
    return MakeAutoReleased<XPathEvaluator>(xml);
}

char* IXPathNode::GetStringValueCopy()
{
    IKZString* value = GetStringValue();
    return value ? harbex::util::ResourceUtility::GetUTF8StringCopy(value) : nullptr;
}

IXPathEvaluator* XPathException::AssertValid(IXPathEvaluator* evaluator, IKZString* message)
{
    if (!evaluator || !evaluator->IsValid())
        throw XPathException(message);
    return evaluator;
}

} // namespace vora::xml
