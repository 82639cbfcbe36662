#pragma once

#include "io/IKZChannel.h"

#include <algorithm>
#include <string>

namespace test {

// Bytes in memory that move at most `step` at a time, as those of a pipe may.
class TrickleChannel final : public kzfoundation::io::IKZChannel {
public:
    explicit TrickleChannel(std::string content = {}, size_t step = 3) : bytes(std::move(content)), m_step(step) {}

    size_t Read(void* buffer, size_t size) override
    {
        const size_t count = bytes.copy(static_cast<char*>(buffer), std::min(size, m_step), m_position);
        m_position += count;
        return count;
    }

    size_t Write(const void* buffer, size_t size) override
    {
        size = std::min(size, m_step);
        bytes.append(static_cast<const char*>(buffer), size);
        return size;
    }

    void Flush() override {}
    void Close() override {}
    int Handle() const override { return -1; }

    std::string bytes;

private:
    size_t m_step;
    size_t m_position = 0;
};

} // namespace test
