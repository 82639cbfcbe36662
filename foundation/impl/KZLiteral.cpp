#include "base/Checks.h"
#include "util/IKZEncoding.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

namespace kzfoundation::impl {

using namespace base;
using namespace data;
using util::IKZEncoding;

// A static string over zero-terminated 8-bit characters that it does not own.
class KZLiteral final : public IKZString {
public:
    explicit KZLiteral(std::string_view text) : m_text(text) {}

    KZRef<IKZType> Copy() override { return this; }
    int Length() const override { return static_cast<int>(m_text.size()); }
    const char16_t* Characters() const override { return nullptr; }
    const char* CString() const override { return m_text.data(); }

    char16_t CharAt(int index) const override
    {
        CheckIndex(index, Length());
        return Widen(m_text[index]);
    }

    void GetChars(char16_t* buffer, int offset, int count) const override
    {
        CheckRange({offset, count}, Length());
        CheckBuffer(buffer, count);
        std::ranges::transform(m_text.substr(offset, count), buffer, Widen);
    }

    int Encode(int offset, int count, IKZEncoding* encoding, int replacement, void* buffer, size_t size,
               size_t& bytesUsed) const override
    {
        if (!KZNullPtr::CheckNotNull(encoding)->IsASCIICompatible())
            return IKZString::Encode(offset, count, encoding, replacement, buffer, size, bytesUsed);
        CheckRange({offset, count}, Length());
        CheckBuffer(buffer, static_cast<int64_t>(size));
        bytesUsed = buffer ? m_text.copy(static_cast<char*>(buffer), std::min<size_t>(count, size), offset) : count;
        return static_cast<int>(bytesUsed);
    }

    const char* CString(IKZEncoding* encoding) const override
    {
        return KZNullPtr::CheckNotNull(encoding)->IsASCIICompatible() ? CString() : IKZString::CString(encoding);
    }

private:
    static char16_t Widen(char character) { return static_cast<unsigned char>(character); }

    std::string_view m_text;
};

// Equal texts share one literal, wherever their characters lie.
class KZLiteralCache final : public IKZType {
public:
    IKZString* Lookup(std::string_view text)
    {
        const std::lock_guard lock(m_mutex);
        return m_literals.try_emplace(text, text).first->second.Get();
    }

private:
    std::mutex m_mutex;
    std::unordered_map<std::string_view, KZStatic<KZLiteral>> m_literals;
};

} // namespace kzfoundation::impl

namespace kzfoundation::data {

IKZString* IKZString::Literal(const char* characters, size_t length)
{
    return SharedInstance<impl::KZLiteralCache>()->Lookup({base::KZNullPtr::CheckNotNull(characters), length});
}

IKZString* IKZString::Literal(const char* characters)
{
    return Literal(characters, std::string_view(base::KZNullPtr::CheckNotNull(characters)).size());
}

IKZString* IKZString::Empty()
{
    return ""_kz;
}

} // namespace kzfoundation::data
