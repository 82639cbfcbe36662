#pragma once

#include "Files.h"

#include <xercesc/util/BinInputStream.hpp>
#include <xsec/framework/XSECURIResolver.hpp>

namespace QVKSignLibInternal {

// Serves the regular files below the folder that its base URI names, and nothing else.
class URIResolver final : public XSECURIResolver {
public:
    URIResolver() = default;
    explicit URIResolver(const fs::path& root);

    void setBaseURI(const XMLCh* uri) override;
    XSECURIResolver* clone() override;

    // The caller owns the stream. Null when there is no such file in the package.
    xercesc::BinInputStream* resolveURI(const XMLCh* uri) override;
    // The canonical path that resolveURI would open. Both throw for a URI that is malformed or not a local one.
    std::optional<fs::path> Locate(const XMLCh* uri) const;

    static std::string UriDecode(std::string_view text);
    // Keeps only letters and digits.
    static std::string UriEncode(std::string_view text);

private:
    std::u16string m_baseURI;
    fs::path m_root;
};

} // namespace QVKSignLibInternal
