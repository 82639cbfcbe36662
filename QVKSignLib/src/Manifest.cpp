/*
 * Writes the references of a manifest and compares a manifest with the package on disk. For the
 * comparison both sides become a map from path to digest, one read from the XML and one built by
 * generateManifestReferences, and the two maps have to be equal. The order of the references
 * therefore does not matter, nor does their Id. Whatever keeps either map from being built counts
 * as a mismatch.
 */
#include "Manifest.h"

#include "Failure.h"
#include "PackageFormat.h"
#include "Text.h"
#include "URIResolver.h"

#include <algorithm>
#include <map>

namespace QVKSignLibInternal {

namespace {

// From the path in the package to the digest.
using ManifestEntries = std::map<std::string, std::string>;

// Keeps the ids of references apart, also across calls.
uint32_t s_referenceCounter = 0;

// A file name is any bytes, but an attribute is not.
std::u16string AsAttributeText(const std::string& path)
{
    try {
        std::u16string text = ToUtf16(path);
        // Converting back shows whether bytes were lost, as with a name that is not valid UTF-8.
        // Control characters such as a tab are ruled out too, and such names are written
        // percent-encoded instead.
        if (ToUtf8(text.c_str()) == path &&
            std::ranges::all_of(text, [](char16_t c) { return c >= ' ' && c < 0xFFFE; }))
            return text;
    } catch (const xercesc::XMLException& error) {
        debugError(error.getMessage());
    }
    return ToUtf16(uriPercentEncode(path));
}

// Nothing when a path is listed twice.
std::optional<ManifestEntries> extractManifestEntries(const DOMElement& manifest)
{
    ManifestEntries entries;
    for (const DOMElement* reference : Children(&manifest, u"Reference")) {
        // Paths are compared after decoding, so "a%20b" and "a b" are the same entry and count as
        // listed twice.
        const std::string path = URIResolver::UriDecode(ToUtf8(reference->getAttribute(u"URI")));
        if (reference->getPrefix() || IsSystemFileEntry(path))
            continue;
        // The last DigestValue counts. Without one the digest is empty, which equals no digest of
        // a file, so the comparison fails later.
        const auto digests = Children(reference, u"DigestValue");
        if (!entries.emplace(path, digests.empty() ? "" : ToUtf8(digests.back()->getTextContent())).second)
            return std::nullopt;
    }
    return entries;
}

std::optional<ManifestEntries> ReadEntriesFromDisk(const fs::path& root)
try {
    ManifestEntries entries;
    for (const ManifestReference& reference : generateManifestReferences(root, root / kMimetypeFile))
        entries.emplace(reference.path, reference.digest);
    return entries;
} catch (const Failure& failure) {
    // A link that leads outside or a file that cannot be read thus ends in a refusal, not in an
    // exception.
    debugError(failure.message);
    return std::nullopt;
}

} // namespace

void addManifestReference(DOMElement& manifest, const ManifestReference& reference)
{
    DOMElement& element = AppendChild(manifest, u"Reference");
    element.setAttribute(u"URI", ToUtf16(uriPercentEncode(reference.path)).c_str());
    // Just a file reached through a link gets an Id, which records where it really lies, for
    // example "[a/x.txt]0".
    if (reference.resolvedPath != reference.path) {
        const std::u16string number = ToUtf16(std::to_string(s_referenceCounter++));
        element.setAttribute(u"Id", (u"[" + AsAttributeText(reference.resolvedPath) + u"]" + number).c_str());
    }
    AppendChild(element, u"DigestMethod").setAttribute(u"Algorithm", kSha256Method);
    AppendChild(element, u"DigestValue").setTextContent(ToUtf16(reference.digest).c_str());
}

bool checkManifestHashes(const DOMElement& manifest, const fs::path& root)
{
    const auto listed = extractManifestEntries(manifest);
    const auto found = ReadEntriesFromDisk(root);
    // The comparison below would notice differing sizes as well; testing them here gives that case
    // its own message.
    if (!listed || !found || listed->size() != found->size())
        return Refuse("Manifest mismatch\n");
    return *listed == *found || Refuse("Manifest entry mismatch\n");
}

bool IsSystemFileEntry(std::string_view path)
{
    // The path has to end with the name: "img/Thumbs.db" matches, "Thumbs.db/a" does not.
    return std::ranges::any_of(kSystemFileNames, [&](std::string_view name) { return After(path, name) == ""; });
}

} // namespace QVKSignLibInternal
