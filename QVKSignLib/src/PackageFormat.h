#pragma once

#include <string_view>

namespace QVKSignLibInternal {

inline constexpr char kMimetypeFile[] = "mimetype";
inline constexpr char kMediaType[] = "application/vnd.orvel.ulvo-xnf-package+zip";
inline constexpr char kSignatureFolder[] = "META-INF";
inline constexpr char kSignatureFile[] = "META-INF/signatures.xml";

// File managers drop these into any folder, so the signature does not cover a path that contains one of them.
inline constexpr std::string_view kSystemFileNames[] = {".DS_Store", "Thumbs.db", "desktop.ini"};

inline constexpr char16_t kSignatureNamespace[] = u"http://www.w3.org/2000/09/xmldsig#";
inline constexpr char16_t kManifestType[] = u"http://www.w3.org/2000/09/xmldsig#Manifest";
inline constexpr char16_t kSha256Method[] = u"http://www.w3.org/2001/04/xmlenc#sha256";

// The signature file before signing.
extern const std::string_view kSignatureTemplate;

// Whether a serialised signature document is in the older XNF form.
bool isXnfSignature(std::string_view document);

// Whether the format knows an element of this qualified name below the root.
bool IsSignatureElementName(std::u16string_view name);

} // namespace QVKSignLibInternal
