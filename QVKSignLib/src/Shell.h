#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace QVKSignLibInternal {

// One word that the shell takes literally.
std::string QuoteForShell(std::string_view text);

// Runs a command that has no input, and answers all its output followed by a marker with its exit status. The status
// travels that way because a host that ignores or reaps its children would take it from us.
std::string getOutputFromSystemCall(const std::string& command);
// Nothing when the output has no marker, so that a shell that died never counts as a success.
std::optional<int> extractReturnCode(std::string_view output);

// What the command itself wrote, if it ended with status 0.
std::optional<std::string> OutputOnSuccess(const std::string& command);
bool Succeeds(const std::string& command);

} // namespace QVKSignLibInternal
