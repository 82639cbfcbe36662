#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

// Both answer the body of the reply, or nothing when it has not arrived in full within the limit. The addresses come
// from outside, so no redirection is followed and no other scheme is served.
namespace QVKSignLibInternal {

using TimeLimit = std::chrono::milliseconds;

// Straight from an http address, over HTTP/1.0. Any status but 200 is a failure.
std::optional<std::string> HttpGet(std::string_view url, TimeLimit limit);

// To an http or https address. The status of the reply is not looked at.
std::optional<std::string> HttpPost(std::string_view url, std::string_view contentType, std::string_view body,
                                    TimeLimit limit);

} // namespace QVKSignLibInternal
