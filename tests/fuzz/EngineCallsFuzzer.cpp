/*
 * Plays an engine that calls the extension's endpoint with whatever methods and values the input
 * spells out. Each line is split at tabs, its values are converted, and the call goes over a
 * direct link to the registered handler. A LinkError or KZException is an accepted answer; another
 * exception ends the run. Host and extension are set up once and shared by all inputs, while link
 * and endpoint are new for each.
 */
#include "Fuzzer.h"
#include "Harbex/ui/html/HtmlHost.h"
#include "base/KZException.h"
#include "support/Wait.h"
#include "ui/html/HarbexHtmlIpcServerEndpoint.h"
#include "ui/html/IHtmlExtension.h"

#include <sstream>

// An input is the calls of an engine, one a line: the method and its values, with a tab before each value.
namespace {

using namespace vora;
using namespace vora::services::ui::html;

// An empty text gives no pieces, and a separator at the very end adds no empty one.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> pieces;
    std::istringstream stream(text);
    for (std::string piece; std::getline(stream, piece, separator);)
        pieces.push_back(piece);
    return pieces;
}

// A number begins with "#", and a list of texts with "|", which also separates them.
platform::LinkValue ToValue(const std::string& text)
{
    // Reads as far as there are digits: "#12x" gives 12, and "#" alone gives 0.
    if (text.starts_with('#'))
        return int64_t(std::strtoll(text.c_str() + 1, nullptr, 10));
    // "|a|b" becomes the list of "a" and "b".
    if (text.starts_with('|'))
        return Split(text.substr(1), '|');
    return text;
}

struct RunningExtension {
    RunningExtension()
    {
        host.logLevel = IKZLog::kOff;
        host.data.unloadPolicy = HarbexExtensionUnloadPolicy_Never;
        host.InstallSilentEngine(host.EngineFolder());
        test::InstallExtension(host.root, {.id = "a", .type = "Modeless"});
        fuzz::Require(host.SetUp() == HarbexErrorCode_success, "the library starts");
        extension =
            IHtmlExtension::Create(host.Record("a")->extensionData, host.Record("a")->basePath, {}, host.Context());
        fuzz::Require(extension->Load() == HarbexErrorCode_success, "the extension loads");
    }

    // Declared before the extension, so it is destroyed after it.
    test::HtmlHost host;
    KZRef<IHtmlExtension> extension;
};

void Call(test::DirectLink& link, const std::vector<std::string>& words)
{
    // The dump would write a file for each call.
    if (words.empty() || !link.handlers.contains(words[0]) || words[0] == "dumpInstallationInfo")
        return;
    platform::LinkValues values;
    std::transform(words.begin() + 1, words.end(), std::back_inserter(values), ToValue);
    try {
        link.CallWithValues(words[0], values);
    } catch (const platform::LinkError&) {
    } catch (const KZException&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    static RunningExtension s_running;
    const AutoReleasePoolScope pool;
    test::DirectLink link;
    // The endpoint uses the link, which is declared first and so outlives it.
    const auto endpoint = HarbexHtmlIpcServerEndpoint::Create(*s_running.extension, s_running.host.Context(), link);
    for (const std::string& line : Split(std::string(fuzz::TextOf(bytes, size)), '\n'))
        Call(link, Split(line, '\t'));

    // Work queued by the calls has to run while the endpoint and the link still exist.
    test::RunPending();
    endpoint->stop();
    endpoint->removeAllEventListeners();
    // The host lives on, so its record of calls would grow with every input.
    s_running.host.calls.clear();
    return 0;
}
