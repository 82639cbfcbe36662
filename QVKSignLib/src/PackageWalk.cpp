/*
 * Finds the files that a signature covers and computes their digests. Walk first collects the
 * names without reading any content, following links but refusing those that leave the root, are
 * absolute, dangle or lead in a circle. Then generateManifestReferences fills in the digests and
 * puts the mimetype file in front. Trouble on the way surfaces as a Failure, also when the file
 * system library reports it.
 */
#include "PackageWalk.h"

#include "Crypto.h"
#include "Failure.h"
#include "PackageFormat.h"
#include "Text.h"

#include <algorithm>
#include <boost/filesystem/directory.hpp>
#include <climits>
#include <map>
#include <set>

namespace QVKSignLibInternal {

namespace {

// The mimetype file is left out because generateManifestReferences adds it itself, and the
// signature file because it cannot contain its own digest. Both are compared as full paths, so
// "a/mimetype" is still covered.
bool IsLeftOut(std::string_view path)
{
    return path == kMimetypeFile || path == kSignatureFile ||
           std::ranges::any_of(kSystemFileNames, [&](std::string_view name) { return Contains(path, name); });
}

// Lists the files without opening any. A `real` path is canonical; a `name` is the path in the package.
class Walk {
public:
    explicit Walk(const fs::path& root) : m_root(root) { recurseDirectoryAndAddReferences(root, {}); }

    std::vector<ManifestReference> TakeReferences() { return std::move(m_references); }

private:
    // A few dozen folders that each link twice to the next would otherwise keep the walk busy for years.
    static constexpr int kMaxEntriesBehindLinks = 100'000;

    void recurseDirectoryAndAddReferences(const fs::path& real, const fs::path& name)
    {
        // A row of folders that each link to the next makes names that nothing can open, and would exhaust the stack.
        Require(name.size() < PATH_MAX, QVKSIGN_ERROR_SYMLINK_OUTSIDE);
        // The set holds the folders between the root and this one. A link back to one of them is a
        // circle, while two links side by side to the same folder are fine, since it is erased on
        // leaving.
        const bool closesCircle = !m_openFolders.insert(real.string()).second;
        Require(!closesCircle, QVKSIGN_ERROR_SYMLINK_OUTSIDE);

        // Below a link "b" to folder "a", the real path ends in "a" but the name in "b". Just such
        // entries count towards the limit, which is shared by the whole walk.
        const bool isBehindLink = real != m_root / name;
        // The listing is read to its end before going deeper, so no folder stays open during the
        // recursion.
        const std::vector<fs::path> entries(fs::directory_iterator{real}, fs::directory_iterator{});
        for (const fs::path& entry : entries) {
            Require(!isBehindLink || ++m_entriesBehindLinks <= kMaxEntriesBehindLinks, QVKSIGN_ERROR_SYMLINK_OUTSIDE);
            Visit(entry, name / entry.filename());
        }
        m_openFolders.erase(real.string());
    }

    void Visit(const fs::path& entry, const fs::path& name)
    {
        switch (fs::symlink_status(entry).type()) {
        case fs::symlink_file:
            // The target is visited under the name of the link: a link "b" to "a/x.txt" gives the
            // path "b" and the resolved path "a/x.txt".
            return Visit(Follow(entry), name);
        case fs::directory_file:
            return recurseDirectoryAndAddReferences(entry, name);
        case fs::regular_file:
            if (!IsLeftOut(name.string()))
                m_references.push_back({name.string(), entry.lexically_relative(m_root).string()});
            return;
        default:
            throw Failure{QVKSIGN_ERROR_FILE_READ, "Neither a file, a folder nor a link: " + name.string()};
        }
    }

    fs::path Follow(const fs::path& link)
    {
        // An empty path marks a link not resolved yet, so a link met again through another folder
        // is not checked twice.
        fs::path& target = m_targets[link.string()];
        if (target.empty())
            target = CheckedTarget(link);
        return target;
    }

    fs::path CheckedTarget(const fs::path& link) const
    {
        boost::system::error_code dangles;
        fs::path real = fs::canonical(link, m_root, dangles);
        // The order decides the status: a target outside the root comes first, then an absolute
        // link, even a dangling one, and last a relative link that dangles.
        Require(dangles || relativePath(real, m_root), QVKSIGN_ERROR_SYMLINK_OUTSIDE);
        Require(fs::read_symlink(link).is_relative(), QVKSIGN_ERROR_SYMLINK_ABSOLUTE);
        Require(!dangles, QVKSIGN_ERROR_SYMLINK_OUTSIDE);
        return real;
    }

    fs::path m_root;
    std::set<std::string> m_openFolders;
    std::map<std::string, fs::path> m_targets;
    std::vector<ManifestReference> m_references;
    int m_entriesBehindLinks = 0;
};

} // namespace

std::vector<ManifestReference> generateManifestReferences(const fs::path& root, const fs::path& mimetype)
try {
    std::vector<ManifestReference> references = Walk(root).TakeReferences();

    // However many links lead to a file, it is read once.
    std::map<std::string, std::string> digests;
    for (ManifestReference& reference : references) {
        std::string& digest = digests[reference.resolvedPath];
        // A base64 digest has 44 characters, so an empty one means that the file has not been read
        // yet.
        if (digest.empty())
            digest = encodeFile(root / reference.resolvedPath);
        reference.digest = digest;
    }

    if (Exists(mimetype) && !IsFolder(mimetype))
        references.insert(references.begin(), {kMimetypeFile, kMimetypeFile, encodeFile(mimetype)});
    return references;
} catch (const fs::filesystem_error& error) {
    throw Failure{QVKSIGN_ERROR_FILE_READ, error.what()};
}

std::string encodeFile(const fs::path& path)
{
    Hash hash(EVP_sha256());
    const auto add = [&](std::string_view piece) {
        hash.Add(piece);
        return true;
    };
    Require(ReadInPieces(path, add), QVKSIGN_ERROR_FILE_READ, path.string());
    return EncodeBase64(hash.Finish());
}

} // namespace QVKSignLibInternal
