#pragma once

#include "data/IKZString.h"
#include "data/IKZStringAppender.h"

#include <span>

namespace kzfoundation::impl {

// Growing text. Its heap block keeps room in front for a string's header, so the text becomes a string
// without being copied.
class UTF16Builder : public data::IKZStringAppender {
public:
    UTF16Builder() = default;
    UTF16Builder(const UTF16Builder&) = delete;
    UTF16Builder& operator=(const UTF16Builder&) = delete;

    using IKZStringAppender::Append;
    void Append(const void* bytes, size_t length, util::IKZEncoding* encoding) override;
    void AppendASCII(const char* characters, size_t length) override;
    void Append(const data::IKZString* string, int offset, int count) override;
    void Append(const char16_t* units, int count) override { Insert(m_length, units, count); }
    void AppendChar(char16_t unit) { *MakeRoom({m_length, 0}, 1) = unit; }

    int Length() const { return m_length; }
    // Always followed by a terminator.
    std::u16string_view View() const { return {m_units, static_cast<size_t>(m_length)}; }

    void Reserve(size_t capacity);
    void Insert(int index, const char16_t* units, int count);
    void Insert(int index, const data::IKZString* string, int offset, int count);
    void Delete(Range range);
    void Replace(Range range, const data::IKZString* string);
    void Trim();
    void ToLowerCase();

    // Leaves the builder empty.
    base::KZRef<data::IKZString> TakeStringRef();
    data::IKZString* TakeString() { return TakeStringRef().AutoRelease(); }

protected:
    // The last unit of `storage` is for the terminator.
    void UseInlineStorage(std::span<char16_t> storage);

private:
    // Puts room for `count` units in the place of `range`.
    char16_t* MakeRoom(Range range, size_t count);
    void Splice(Range range, std::u16string_view units);
    void Splice(Range range, const data::IKZString* string, Range source);

    char16_t m_terminator = 0;
    std::span<char16_t> m_inline{&m_terminator, 1};
    base::HeapBlock m_block;
    char16_t* m_units = &m_terminator;
    int m_length = 0;
    size_t m_capacity = 0;
};

// A builder that needs no heap for the first `InlineCapacity` units.
template <size_t InlineCapacity = 255>
class UTF16BuilderT final : public UTF16Builder {
public:
    UTF16BuilderT() { UseInlineStorage(m_storage); }

private:
    char16_t m_storage[InlineCapacity + 1];
};

bool IsWhiteSpace(char16_t unit);

} // namespace kzfoundation::impl
