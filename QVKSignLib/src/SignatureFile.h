#pragma once

#include "Certificates.h"
#include "Files.h"
#include "Xml.h"

#include <xsec/framework/XSECProvider.hpp>

namespace QVKSignLibInternal {

// A parsed signature file. It names one signature, one manifest and one chain, and every check takes them from here,
// so that no two checks can be made to look at different elements.
class SignatureFile {
public:
    // Throws unless the text has the shape of a signature file.
    explicit SignatureFile(std::string text);

    // The bytes that it was made from.
    const std::string& RawText() const { return m_rawText; }
    std::string Serialize() const { return transcodeDocument(*m_document); }

    DOMElement& Signature() const { return *m_signature; }
    // Throws when there is none.
    DOMElement& Manifest() const;
    const Certificates& Chain() const { return m_chain; }
    // The base64 text of the signature, on one line.
    std::string extractSignatureValue() const;

    // Hands the signature to XML-Security, which may then read files below `root`. The result lives as long as this.
    DSIGSignature& Load(const fs::path& root);

private:
    struct SignatureReleaser {
        XSECProvider* provider;
        void operator()(DSIGSignature* signature) const { provider->releaseSignature(signature); }
    };

    std::string m_rawText;
    Document m_document;
    DOMElement* m_signature;
    Certificates m_chain;
    XSECProvider m_provider;
    std::unique_ptr<DSIGSignature, SignatureReleaser> m_loaded{nullptr, {&m_provider}};
};

} // namespace QVKSignLibInternal
