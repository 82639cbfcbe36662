#include "Shell.h"

#include "Text.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace QVKSignLibInternal {

namespace {

constexpr std::string_view kMarker = "-qvkreturncode:";

struct PipeCloser {
    void operator()(FILE* pipe) const { pclose(pipe); }
};

} // namespace

std::string QuoteForShell(std::string_view text)
{
    return "'" + ReplaceAll(text, "'", R"('\'')") + "'";
}

std::string getOutputFromSystemCall(const std::string& command)
{
    const std::string script = "exec 2>&1 </dev/null; (" + command + "); echo " + std::string(kMarker) + "$?";
    const std::unique_ptr<FILE, PipeCloser> pipe(popen(script.c_str(), "re"));
    if (!pipe)
        return {};

    std::string output;
    char buffer[4096];
    ssize_t count;
    while ((count = TEMP_FAILURE_RETRY(read(fileno(pipe.get()), buffer, sizeof buffer))) > 0)
        output.append(buffer, count);
    return output;
}

std::optional<int> extractReturnCode(std::string_view output)
{
    const size_t marker = output.rfind(kMarker);
    if (marker == output.npos)
        return std::nullopt;
    output.remove_prefix(marker + kMarker.size());
    int code = 0;
    if (std::from_chars(output.data(), output.data() + output.size(), code).ec != std::errc())
        return std::nullopt;
    return code;
}

std::optional<std::string> OutputOnSuccess(const std::string& command)
{
    const std::string output = getOutputFromSystemCall(command);
    if (extractReturnCode(output) != 0)
        return std::nullopt;
    return output.substr(0, output.rfind(kMarker));
}

bool Succeeds(const std::string& command)
{
    return OutputOnSuccess(command).has_value();
}

} // namespace QVKSignLibInternal
