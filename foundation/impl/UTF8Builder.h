#pragma once

#include "data/IKZStringAppender.h"

#include <span>

namespace kzfoundation::impl {

// Growing text in UTF-8.
class UTF8Builder : public data::IKZStringAppender {
public:
    UTF8Builder(const UTF8Builder&) = delete;
    UTF8Builder& operator=(const UTF8Builder&) = delete;

    using IKZStringAppender::Append;
    void Append(const void* bytes, size_t length, util::IKZEncoding* encoding) override;
    // Copies the bytes, so UTF-8 stays as it is.
    void AppendASCII(const char* characters, size_t length) override;
    void Append(const data::IKZString* string, int offset, int count) override;
    void Append(const char16_t* units, int count) override;

    std::string_view View() const { return {m_storage.data(), m_length}; }

protected:
    UTF8Builder() = default;
    void UseInlineStorage(std::span<char> storage) { m_storage = storage; }

private:
    char* MakeRoom(size_t count);

    base::HeapBlock m_block;
    std::span<char> m_storage;
    size_t m_length = 0;
};

// A builder that needs no heap for the first `InlineCapacity` bytes.
template <size_t InlineCapacity = 1023>
class UTF8BuilderT final : public UTF8Builder {
public:
    UTF8BuilderT() { UseInlineStorage(m_inline); }

private:
    char m_inline[InlineCapacity];
};

} // namespace kzfoundation::impl
