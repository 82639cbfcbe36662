#include "SignatureFile.h"

#include "Failure.h"
#include "PackageFormat.h"
#include "URIResolver.h"

#include <algorithm>
#include <set>

namespace QVKSignLibInternal {

namespace {

using Elements = std::vector<DOMElement*>;

// Covers the element, its following siblings and all below them.
bool verifyNodes(const DOMElement* element)
{
    for (; element; element = element->getNextElementSibling()) {
        if (!IsSignatureElementName(element->getNodeName()))
            return Refuse("Element <" + ToUtf8(element->getNodeName()) + "> not allowed as part of signature");
        if (!verifyNodes(element->getFirstElementChild()))
            return false;
    }
    return true;
}

DOMElement* FindSignature(DOMElement& root)
{
    Require(root.getNodeName() == std::u16string_view(u"signatures") && verifyNodes(findDSIGNode(root, u"signatures")),
            QVKSIGN_ERROR_BAD_STRUCTURE);
    DOMElement* signature = findDSIGNode(root, u"Signature");
    Require(signature != nullptr, QVKSIGN_ERROR_NO_SIGNATURE_ELEMENT,
            "Could not find <Signature> node in signatures.xml");
    return signature;
}

bool HasSecondManifest(const Elements& elements)
{
    return std::ranges::count_if(elements, [](const DOMElement* element) { return IsNamed(*element, u"Manifest"); }) >
           1;
}

bool AreIdsUnique(const Elements& elements)
{
    std::set<std::u16string_view> ids;
    for (const DOMElement* element : elements) {
        for (const XMLCh* name : {u"Id", u"id", u"ID"}) {
            if (element->hasAttribute(name) && !ids.insert(element->getAttribute(name)).second)
                return false;
        }
    }
    return true;
}

bool IsCanonicalization(std::u16string_view algorithm)
{
    return algorithm.starts_with(u"http://www.w3.org/TR/2001/REC-xml-c14n-20010315") ||
           algorithm.starts_with(u"http://www.w3.org/2001/10/xml-exc-c14n#") ||
           algorithm.starts_with(u"http://www.w3.org/2006/12/xml-c14n11");
}

// XML-Security acts on a reference before it has verified anything: it follows manifests without end, and hands a
// transformed file to a parser of its own. An XPointer, or a transform other than canonicalisation, could
// make the digest cover something else than the reference seems to name.
bool IsHarmless(const DOMElement& reference, bool mayBeManifest)
{
    const std::u16string_view uri = reference.getAttribute(u"URI");
    if (uri.starts_with(u"#xpointer"))
        return false;
    const auto transforms = Children(FirstChild(&reference, u"Transforms"), u"Transform");
    const bool isManifest = reference.getAttribute(u"Type") == std::u16string_view(kManifestType);
    if (transforms.empty() && !isManifest)
        return true;
    return uri.starts_with(u'#') && (mayBeManifest || !isManifest) && transforms.size() <= 1 &&
           (transforms.empty() || IsCanonicalization(transforms[0]->getAttribute(u"Algorithm")));
}

void RequireSafeToLoad(const Elements& elements, const DOMElement& signature)
{
    constexpr auto kInvalid = QVKSIGN_ERROR_SIGNATURE_INVALID;
    Require(!HasSecondManifest(elements) && AreIdsUnique(elements), kInvalid, "The signature is ambiguous");

    const DOMElement* signedInfo = FirstChild(&signature, u"SignedInfo");
    const DOMElement* first = FirstChild(signedInfo, u"Reference");
    Require(first || !signedInfo, kInvalid, "The signature covers nothing");
    for (const DOMElement* element : elements) {
        if (IsNamed(*element, u"Reference"))
            Require(IsHarmless(*element, element == first), kInvalid, "A reference is not allowed");
    }
}

// XML-Security would decode every kind of key description and follow the addresses in them. We need none of that.
void LoadWithoutKeyInfo(DSIGSignature& loaded, DOMElement& signature)
{
    std::vector<std::pair<DOMNode*, DOMNode*>> hidden;
    for (DOMElement* keyInfo : Children(&signature, u"KeyInfo")) {
        DOMNode* placeholder = signature.getOwnerDocument()->createComment(u"");
        hidden.emplace_back(signature.replaceChild(placeholder, keyInfo), placeholder);
    }
    loaded.load();
    for (const auto& [keyInfo, placeholder] : hidden)
        signature.replaceChild(keyInfo, placeholder);
}

} // namespace

SignatureFile::SignatureFile(std::string text)
    : m_rawText(std::move(text)),
      m_document(ParseXml(m_rawText)),
      m_signature(FindSignature(*m_document->getDocumentElement())),
      m_chain(getX509Certificates(*m_signature))
{
}

DOMElement& SignatureFile::Manifest() const
{
    DOMElement* manifest = findDSIGNode(*m_signature, u"Manifest");
    Require(manifest != nullptr, QVKSIGN_ERROR_SIGNATURE_INVALID, "The signature has no manifest");
    return *manifest;
}

std::string SignatureFile::extractSignatureValue() const
{
    return TextOnOneLine(FirstChild(m_signature, u"SignatureValue"));
}

DSIGSignature& SignatureFile::Load(const fs::path& root)
{
    RequireSafeToLoad(AllElements(*m_document->getDocumentElement()), *m_signature);

    m_loaded.reset(m_provider.newSignatureFromDOM(m_document.get(), m_signature));
    m_loaded->setIdByAttributeName(true);
    m_loaded->registerIdAttributeName(u"ID");
    URIResolver resolver(root);
    m_loaded->setURIResolver(&resolver);
    LoadWithoutKeyInfo(*m_loaded, *m_signature);
    return *m_loaded;
}

} // namespace QVKSignLibInternal
