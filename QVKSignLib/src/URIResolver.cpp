/*
 * Turns URIs into paths of local files and opens those that lie under one root folder. Setting the
 * base URI also fixes that root, and Locate resolves each reference against the base, decodes it
 * and tests it against the root. resolveURI opens what Locate returns, so the two cannot disagree
 * about a path.
 */
#include "URIResolver.h"

#include "Text.h"
#include "Xml.h"

#include <xercesc/util/BinFileInputStream.hpp>
#include <xercesc/util/XMLUri.hpp>
#include <xsec/framework/XSECException.hpp>

namespace QVKSignLibInternal {

using namespace xercesc;

namespace {

[[noreturn]] void RefuseUri(const XMLCh* reason)
{
    throw XSECException(XSECException::ErrorOpeningURI, reason);
}

std::string LocalPath(const XMLUri& uri)
{
    if (compareNoCase(ToUtf8(uri.getScheme()), "file") != 0)
        RefuseUri(u"URIResolver - unknown URI scheme");
    // An authority that does not parse as a host has a null host and is tested by its raw text, so
    // it is refused rather than ignored.
    const std::string host = ToUtf8(uri.getHost() ? uri.getHost() : uri.getRegBasedAuthority());
    if (!host.empty() && compareNoCase(host, "localhost") != 0)
        RefuseUri(u"URIResolver - unable to open non-localhost file");

    // The path of a base URI begins with two slashes, which a file system may read as the name of a server.
    std::string path = URIResolver::UriDecode(ToUtf8(uri.getPath()));
    while (path.starts_with("//"))
        path.erase(0, 1);
    return path;
}

} // namespace

URIResolver::URIResolver(const fs::path& root)
{
    // The closing slash matters: a relative URI replaces what follows the last slash of its base,
    // which would otherwise be the root folder's own name.
    setBaseURI(ToUtf16("file:///" + uriPercentEncode(root.string()) + "/").c_str());
}

void URIResolver::setBaseURI(const XMLCh* uri)
{
    boost::system::error_code error;
    // A folder that cannot be resolved leaves the root empty, and Locate then finds nothing.
    m_root = uri ? fs::canonical(LocalPath(XMLUri(uri)), "/", error) : "";
    m_baseURI = uri ? uri : u"";
}

XSECURIResolver* URIResolver::clone()
{
    return new URIResolver(*this);
}

BinInputStream* URIResolver::resolveURI(const XMLCh* uri)
{
    const auto path = Locate(uri);
    if (!path)
        return nullptr;
    auto stream = std::make_unique<BinFileInputStream>(path->c_str());
    return stream->getIsOpen() ? stream.release() : nullptr;
}

std::optional<fs::path> URIResolver::Locate(const XMLCh* uri) const
{
    if (!uri)
        RefuseUri(u"URIResolver - anonymous references not supported");
    const auto base = m_baseURI.empty() ? nullptr : std::make_unique<XMLUri>(m_baseURI.c_str());
    const std::string path = LocalPath(XMLUri(base.get(), uri));
    // "%00" decodes to a NUL, which would cut the path short once it is passed on as a C string.
    if (m_root.empty() || path.find('\0') != path.npos)
        return std::nullopt;
    return RegularFileInside(path, m_root);
}

std::string URIResolver::UriDecode(std::string_view text)
{
    std::string result;
    while (!text.empty()) {
        // A percent sign without a valid pair stays as it is. Decoding is a single pass, so
        // "%2541" becomes "%41" and not "A".
        const auto escaped = text[0] == '%' ? hex2byte(text.substr(1, 2)) : std::nullopt;
        result += escaped.value_or(text[0]);
        text.remove_prefix(escaped ? 3 : 1);
    }
    return result;
}

std::string URIResolver::UriEncode(std::string_view text)
{
    constexpr char kDigits[] = "0123456789ABCDEF";
    std::string result;
    // Bytes are taken as unsigned so that the shift gives a digit index from 0 to 15: a slash,
    // 0x2F, becomes "%2F".
    for (const unsigned char c : text) {
        if (XMLString::isAlphaNum(c))
            result += c;
        else
            result += {'%', kDigits[c >> 4], kDigits[c & 15]};
    }
    return result;
}

} // namespace QVKSignLibInternal
