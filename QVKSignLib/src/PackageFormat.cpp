/*
 * Holds the fixed texts of the package format: the element names it knows, the signature document
 * before signing, and the mark of the older form. The lookups compare text exactly, with case and
 * prefix, and do no XML parsing. The compile-time checks guard what the lookups and the template
 * rely on, so an edit that breaks the order of the names or the length of the template does not
 * build.
 */
#include "PackageFormat.h"

#include "Text.h"

#include <algorithm>

namespace QVKSignLibInternal {

namespace {

// A new name goes in at its sorted place, as the binary search would otherwise miss names that are
// present.
constexpr std::u16string_view XmlSigElementsArray[] = {u"CanonicalizationMethod",
                                                       u"DigestMethod",
                                                       u"DigestValue",
                                                       u"KeyInfo",
                                                       u"Manifest",
                                                       u"Object",
                                                       u"Reference",
                                                       u"Signature",
                                                       u"SignatureMethod",
                                                       u"SignatureValue",
                                                       u"SignedInfo",
                                                       u"Transform",
                                                       u"Transforms",
                                                       u"X509CRL",
                                                       u"X509Certificate",
                                                       u"X509Data"};
// The prefix is part of the name here, so the same element under another prefix is not recognised.
constexpr std::u16string_view XadesElementsArray[] = {
    u"xades:EncapsulatedTimeStamp", u"xades:HashDataInfo",       u"xades:QualifyingProperties",
    u"xades:SignatureTimeStamp",    u"xades:UnsignedProperties", u"xades:UnsignedSignatureProperties"};
static_assert(std::ranges::is_sorted(XmlSigElementsArray) && std::ranges::is_sorted(XadesElementsArray));

} // namespace

// {0} and {1} are the places for the manifest digest and the signature value. The Reference finds
// the manifest through its Id, so "#PackageContents" and that Id must change together. Canonical
// XML keeps line breaks between elements, so those inside SignedInfo and Manifest belong to what
// is digested. External linkage comes from the declaration in the header.
constexpr std::string_view kSignatureTemplate = R"(<signatures>
<Signature xmlns="http://www.w3.org/2000/09/xmldsig#" Id="PackageSignature">
<SignedInfo>
<CanonicalizationMethod Algorithm="http://www.w3.org/TR/2001/REC-xml-c14n-20010315"></CanonicalizationMethod>
<SignatureMethod Algorithm="http://www.w3.org/2000/09/xmldsig#rsa-sha1"></SignatureMethod>
<Reference URI="#PackageContents">
<Transforms>
<Transform Algorithm="http://www.w3.org/TR/2001/REC-xml-c14n-20010315"></Transform>
</Transforms>
<DigestMethod Algorithm="http://www.w3.org/2001/04/xmlenc#sha256"></DigestMethod>
<DigestValue>{0}</DigestValue>
</Reference>
</SignedInfo>
<SignatureValue Id="PackageSignatureValue">
{1}
</SignatureValue>
<KeyInfo>
<X509Data>
</X509Data>
</KeyInfo>
<Object>
<Manifest Id="PackageContents">
</Manifest>
</Object>
</Signature>
</signatures>
)";
static_assert(kSignatureTemplate.size() == 790);

bool isXnfSignature(std::string_view document)
{
    // A plain text search: a different attribute order, other quotes or a separate end tag do not
    // match. The template above names another algorithm address, so it is not taken for the older
    // form.
    return Contains(document, R"(<SignatureMethod Algorithm="http://www.w3.org/TR/xmldsig-core#rsa-sha1"/>)");
}

bool IsSignatureElementName(std::u16string_view name)
{
    return std::ranges::binary_search(XmlSigElementsArray, name) ||
           std::ranges::binary_search(XadesElementsArray, name);
}

} // namespace QVKSignLibInternal
