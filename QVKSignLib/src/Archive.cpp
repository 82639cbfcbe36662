#include "Archive.h"

#include "Failure.h"
#include "PackageFormat.h"
#include "Shell.h"
#include "Text.h"

#include <algorithm>
#include <map>

namespace QVKSignLibInternal {

namespace {

// Both tools take further options from the environment, and spell names according to the locale.
constexpr char kPlainEnvironment[] = "unset ZIP ZIPOPT UNZIP UNZIPOPT ZIPINFO ZIPINFOOPT; export LC_ALL=C.UTF-8; ";

// The name that an entry gets on disk, unless it leads outside.
std::optional<std::string> NormalName(std::string_view name)
{
    std::string normal;
    for (const fs::path& component : fs::path(std::string(name))) {
        if (component == ".." || component.has_root_path())
            return std::nullopt;
        if (component != ".")
            normal += component.string() + '/';
    }
    return normal;
}

bool AreNamesSafe(std::string_view listing)
{
    std::map<std::string, bool> isFolder;
    for (; !listing.empty(); listing = After(listing, "\n").value_or("")) {
        const std::string_view name = Before(listing, "\n");
        const auto normal = NormalName(name);
        if (!normal || !isFolder.emplace(*normal, name.ends_with('/')).second)
            return false;
    }

    // Nothing may lie below a file or a link. What lies below an entry sorts right after it.
    const auto liesBelowFile = [](const auto& entry, const auto& next) {
        return !entry.second && next.first.starts_with(entry.first);
    };
    return std::ranges::adjacent_find(isFolder, liesBelowFile) == isFolder.end();
}

} // namespace

bool addToZip(const fs::path& folder, const fs::path& archive, std::string_view entry,
              std::initializer_list<std::string_view> excluded)
{
    constexpr int kNothingToAdd = 12;
    if (entry == kMimetypeFile && Exists(archive))
        return false;

    std::string command = kPlainEnvironment + ("cd " + QuoteForShell(folder.string())) +
                          " && zip -r -y -q --compression-method deflate " + QuoteForShell(archive.string()) + " " +
                          QuoteForShell(entry) + " --exclude";
    for (const std::string_view name : kSystemFileNames)
        command += " " + QuoteForShell(name);
    for (const std::string_view name : excluded)
        command += " " + QuoteForShell(name);

    const auto code = extractReturnCode(getOutputFromSystemCall(command));
    return code == 0 || (code == kNothingToAdd && entry == ".");
}

bool unzip(const fs::path& archive, const fs::path& destination)
{
    if (!Exists(archive))
        return Refuse("Cannot unzip QVK. No such file");
    const std::string quotedArchive = QuoteForShell(archive.string());
    // An entry can carry a second name in Unicode. unzip goes by that one, but many other tools by the first.
    for (const auto& list : {"unzip -Z1 " + quotedArchive, "unzip -Z1 -UU " + quotedArchive}) {
        const auto listing = OutputOnSuccess(kPlainEnvironment + list);
        if (!listing || !AreNamesSafe(*listing))
            return Refuse("Cannot unzip QVK");
    }

    // -P keeps the tool from asking the terminal for a password; -^ and -V keep it from tidying up names.
    return Succeeds(kPlainEnvironment + ("unzip -q -P '' '-^' -V " + quotedArchive) + " -d " +
                    QuoteForShell(destination.string()));
}

} // namespace QVKSignLibInternal
