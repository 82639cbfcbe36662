#include "Http.h"

#include "Failure.h"
#include "Files.h"
#include "Shell.h"
#include "Text.h"

namespace QVKSignLibInternal {

namespace {

// Answers the HTTP status. The cap on the size of files also stops a reply that never announced its length.
std::optional<std::string> RunCurl(std::string_view url, const std::string& options, const fs::path& reply,
                                   TimeLimit limit)
{
    constexpr size_t kShellBlockSize = 512;
    const std::string lowerUrl = ToLower(url);
    if (!(lowerUrl.starts_with("http://") || lowerUrl.starts_with("https://")) || url.find('\0') != url.npos)
        return std::nullopt;
    // To curl, a limit of zero means none.
    if (limit <= TimeLimit::zero())
        return std::nullopt;

    return OutputOnSuccess("trap '' XFSZ; ulimit -f " + std::to_string(kMaxWholeFileSize / kShellBlockSize) +
                           "; curl --disable -s -S --globoff --write-out '%{http_code}' --max-time " +
                           std::to_string(limit.count()) + "e-3 " + options + " -o " + QuoteForShell(reply.string()) +
                           " --url " + QuoteForShell(url));
}

} // namespace

std::optional<std::string> HttpGet(std::string_view url, TimeLimit limit)
{
    // A reply that has nowhere to go is a failed download like any other.
    const std::optional<TempDirectory> folder = TempDirectory::Make();
    const std::string options = "--http1.0 --noproxy '*' --path-as-is -H 'User-Agent:' -H 'Connection: close'";
    if (!folder || RunCurl(url, options, *folder / "reply", limit) != "200")
        return std::nullopt;
    return ReadWholeFile(*folder / "reply");
}

std::optional<std::string> HttpPost(std::string_view url, std::string_view contentType, std::string_view body,
                                    TimeLimit limit)
{
    const TempDirectory folder;
    Require(WriteNewFile(folder / "request", body), QVKSIGN_ERROR_INIT);
    const std::string options = "-H " + QuoteForShell("Content-Type: " + std::string(contentType)) +
                                " --data-binary @" + QuoteForShell((folder / "request").string());
    if (!RunCurl(url, options, folder / "reply", limit))
        return std::nullopt;
    return ReadWholeFile(folder / "reply");
}

} // namespace QVKSignLibInternal
