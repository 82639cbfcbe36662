#pragma once

#include <optional>
#include <string>

namespace vora::services::harbex {

// The answer that the data of a token event carries; nothing when that is not XML. None of it reaches the log.
std::optional<std::string> ReadAccessTokenAnswer(const char* eventData);

} // namespace vora::services::harbex
