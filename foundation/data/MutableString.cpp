#include "data/IKZMutableString.h"

#include "base/Checks.h"
#include "impl/UTF16Builder.h"
#include "impl/UTF16String.h"

namespace kzfoundation::data {

using namespace base;

class MutableString final : public IKZMutableString {
public:
    explicit MutableString(int capacity) { m_text.Reserve(capacity); }

    KZRef<IKZType> Copy() override { return UTF16String::CreateRef(m_text.View()); }
    int Length() const override { return m_text.Length(); }
    const char16_t* Characters() const override { return m_text.View().data(); }
    KZRef<IKZString> TakeStringRef() override { return m_text.TakeStringRef(); }
    IKZMutableString* Clear() override { return Delete(0, Length()); }

    char16_t CharAt(int index) const override
    {
        CheckIndex(index, Length());
        return m_text.View()[index];
    }

    IKZMutableString* AppendBytes(const void* bytes, size_t length, util::IKZEncoding* encoding) override
    {
        m_text.Append(bytes, length, encoding);
        return this;
    }

    IKZMutableString* AppendFormatV(const char* format, FormatArguments arguments) override
    {
        m_text.AppendFormatV(format, arguments);
        return this;
    }

    IKZMutableString* Insert(int index, const IKZString* string) override
    {
        return Insert(index, string, 0, KZNullPtr::CheckNotNull(string)->Length());
    }

    IKZMutableString* Insert(int index, const IKZString* string, int offset, int count) override
    {
        m_text.Insert(index, string, offset, count);
        return this;
    }

    IKZMutableString* Insert(int index, const char16_t* units) override
    {
        return Insert(index, units, static_cast<int>(std::u16string_view(KZNullPtr::CheckNotNull(units)).size()));
    }

    IKZMutableString* Insert(int index, const char16_t* units, int count) override
    {
        m_text.Insert(index, units, count);
        return this;
    }

    IKZMutableString* Delete(int offset, int count) override
    {
        m_text.Delete({offset, count});
        return this;
    }

    IKZMutableString* Trim() override
    {
        m_text.Trim();
        return this;
    }

    IKZMutableString* Replace(int offset, int count, const IKZString* string) override
    {
        m_text.Replace({offset, count}, string);
        return this;
    }

private:
    impl::UTF16BuilderT<> m_text;
};

IKZMutableString* IKZMutableString::Create(int capacity)
{
    CheckSize(capacity);
    return MakeAutoReleased<MutableString>(capacity);
}

IKZMutableString* IKZMutableString::Create(const IKZString* string)
{
    return Create()->Append(string);
}

int IKZMutableString::ReplaceAll(const IKZString* find, const IKZString* replacement)
{
    KZNullPtr::ThrowIfNull(replacement);
    if (KZNullPtr::CheckNotNull(find)->IsEmpty())
        KZIllegalArgument::Throw("ReplaceAll: empty search text");

    // Built apart, since replacing in place would move the tail once for every match.
    impl::UTF16BuilderT<> result;
    int start = 0;
    int replacements = 0;
    for (Range match; (match = IndexOf(find, start, Length() - start)).offset >= 0; ++replacements) {
        result.Append(this, start, match.offset - start);
        result.Append(replacement);
        start = match.offset + match.count;
    }
    Delete(0, start)->Insert(0, result.View().data(), result.Length());
    return replacements;
}

} // namespace kzfoundation::data
