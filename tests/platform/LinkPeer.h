#pragma once

#include "platform/Link.h"

// The protocol between the link's tests and their other process, LinkPeer.cpp.
namespace peer {

using platform::LinkMethod;

// Served by the test.
inline constexpr LinkMethod<void()> kReady{"ready"};
// Answers the size of the text.
inline constexpr LinkMethod<int64_t(std::string)> kTake{"take"};

// Served by the peer. This one answers whatever values it is given.
inline constexpr const char* kEcho = "echo";
inline constexpr LinkMethod<int(uint16_t)> kDouble{"double"};
inline constexpr LinkMethod<void()> kExit{"exit"};
// Answers a text of that many bytes.
inline constexpr LinkMethod<std::string(int64_t)> kText{"text"};
// Calls kTake with a text of that many bytes, and answers what it answers.
inline constexpr LinkMethod<int64_t(int64_t)> kGive{"give"};

// Served by both: each asks the other for one less, and adds one to the answer.
inline constexpr LinkMethod<int(int)> kCountDown{"countDown"};

inline void ServeCountDown(platform::Link& link)
{
    link.Serve(kCountDown, [&link](int count) { return count == 0 ? 0 : link.Call(kCountDown, count - 1) + 1; });
}

} // namespace peer
