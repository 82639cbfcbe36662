#pragma once

#include <concepts>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

// A call that could not be made, was refused, or went unanswered.
class LinkError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The other process has gone, or has stopped answering.
class LinkLost : public LinkError {
public:
    using LinkError::LinkError;
};

// The values of a call, or of its answer, were more than a link carries. The link goes on working.
class LinkTooLarge : public LinkError {
public:
    using LinkError::LinkError;
};

// A point or a size.
using LinkPair = std::pair<double, double>;

// What can cross a link. Texts cross as bytes, whatever they hold.
using LinkValue = std::variant<bool, int64_t, double, LinkPair, std::string, std::vector<std::string>>;
using LinkValues = std::vector<LinkValue>;

// All integer types cross as int64_t.
template <class T>
concept LinkInteger = std::integral<T> && !std::same_as<T, bool>;

template <class T>
LinkValue ToLinkValue(T value)
{
    if constexpr (LinkInteger<T>)
        return static_cast<int64_t>(value);
    else
        return value;
}

// Throws LinkError unless the value is a T.
template <class T>
T FromLinkValue(LinkValue& value)
{
    if constexpr (LinkInteger<T>) {
        if (const auto* number = std::get_if<int64_t>(&value); number && std::in_range<T>(*number))
            return static_cast<T>(*number);
    } else if (auto* held = std::get_if<T>(&value)) {
        return std::move(*held);
    }
    throw LinkError("value of the wrong type");
}

} // namespace platform
