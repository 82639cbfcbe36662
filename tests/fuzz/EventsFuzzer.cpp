#include "Fuzzer.h"

#include "Message.h"

#include <algorithm>

// An input is the largest message as one byte, the size of the pieces in which the socket hands the stream over as
// another, and then the stream that a peer sent.
using namespace launcher;

namespace {

// The bytes of the first message, through its last separator, or all of them when it is unfinished.
size_t FirstMessageSize(std::string_view stream)
{
    size_t end = 0;
    for (int field = 0; field < kFieldCount; ++field) {
        end = stream.find('\0', end);
        if (end == stream.npos)
            return stream.size();
        ++end;
    }
    return end;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    if (size < 2)
        return 0;
    const size_t largest = bytes[0], piece = bytes[1] + 1;
    const std::string_view stream = fuzz::TextOf(bytes + 2, size - 2);

    Decoder decoder(largest);
    std::string decoded;
    for (size_t at = 0; at < stream.size(); at += piece) {
        for (const Message& message : decoder.Feed(stream.substr(at, piece))) {
            const std::string encoded = Encode(message);
            fuzz::Require(encoded.size() <= largest, "no message is larger than the largest");
            decoded += encoded;
        }
    }
    fuzz::Require(stream.starts_with(decoded), "the messages are those that were sent, in their order");
    const std::string_view rest = stream.substr(decoded.size());
    fuzz::Require(decoder.IsBroken() == (FirstMessageSize(rest) > largest),
                  "the stream breaks where a message runs past the largest");
    fuzz::Require(decoder.IsBroken() || std::ranges::count(rest, '\0') < kFieldCount,
                  "every complete message is handed over");
    return 0;
}
