#include "io/IKZTextReader.h"

#include "base/KZException.h"
#include "util/IKZEncoding.h"

namespace kzfoundation::io {

using namespace base;
using namespace data;
using util::IKZEncoding;

// Makes lines of the units that a subclass supplies.
class LineReader : public IKZTextReader {
public:
    int Read() override
    {
        m_afterReturn = false;
        return NextUnit();
    }

    bool ReadLine(IKZMutableString* line) override
    {
        KZNullPtr::CheckNotNull(line)->Clear();
        for (int unit; (unit = NextUnit()) != kEnd;) {
            if (std::exchange(m_afterReturn, unit == '\r') && unit == '\n')
                continue;
            if (unit == '\r' || unit == '\n')
                return true;
            line->AppendChar(static_cast<char16_t>(unit));
        }
        return !line->IsEmpty();
    }

private:
    virtual int NextUnit() = 0;

    bool m_afterReturn = false;
};

class UnicodeReader final : public LineReader {
public:
    UnicodeReader(IKZChannel* channel, int hint) : m_channel(channel), m_hint(hint) {}

    void Close() override
    {
        m_channel->Close();
        m_unread = {};
        m_decoded = {};
    }

private:
    int NextUnit() override
    {
        if (m_decoded.empty())
            DecodeMore();
        return m_decoded.empty() ? kEnd : std::exchange(m_decoded, m_decoded.substr(1)).front();
    }

    // A sequence that the input cuts off decodes to nothing, which ends the text.
    void DecodeMore()
    {
        if (!m_encoding)
            m_encoding = DetectEncoding();
        size_t produced = 0;
        do {
            m_unread.remove_prefix(
                m_encoding->Decode(m_unread.data(), m_unread.size(), m_units, std::size(m_units), produced));
        } while (produced == 0 && Fill());
        m_decoded = {m_units, produced};
    }

    bool Fill()
    {
        const size_t kept = m_unread.size();
        std::char_traits<char>::move(m_bytes, m_unread.data(), kept);
        m_unread = {m_bytes, kept + m_channel->Read(m_bytes + kept, sizeof m_bytes - kept)};
        return m_unread.size() > kept;
    }

    IKZEncoding* DetectEncoding()
    {
        while (m_unread.size() < 3) {
            if (!Fill())
                return HintedEncoding();
        }
        if (Skip("\xEF\xBB\xBF"))
            return IKZEncoding::UTF8();
        if (Skip("\xFF\xFE") || m_unread[1] == 0)
            return IKZEncoding::UTF16LE();
        if (Skip("\xFE\xFF") || m_unread[0] == 0)
            return IKZEncoding::UTF16BE();
        return HintedEncoding();
    }

    bool Skip(std::string_view mark)
    {
        const bool found = m_unread.starts_with(mark);
        m_unread.remove_prefix(found ? mark.size() : 0);
        return found;
    }

    IKZEncoding* HintedEncoding() const
    {
        switch (m_hint) {
        case kUTF16:
        case kUTF16LE:
            return IKZEncoding::UTF16LE();
        case kUTF16BE:
            return IKZEncoding::UTF16BE();
        case kOneBytePerUnit:
            return IKZEncoding::ASCII();
        default:
            return IKZEncoding::UTF8();
        }
    }

    KZRef<IKZChannel> m_channel;
    int m_hint;
    IKZEncoding* m_encoding = nullptr;
    std::string_view m_unread;
    std::u16string_view m_decoded;
    char m_bytes[4096];
    char16_t m_units[256];
};

class StringReader final : public LineReader {
public:
    explicit StringReader(IKZString* string) : m_string(string) {}

    void Close() override { m_string.Reset(); }

private:
    int NextUnit() override { return m_string && m_next < m_string->Length() ? m_string->CharAt(m_next++) : kEnd; }

    KZRef<IKZString> m_string;
    int m_next = 0;
};

IKZTextReader* IKZTextReader::Create(IKZChannel* channel, int hint)
{
    return MakeAutoReleased<UnicodeReader>(KZNullPtr::CheckNotNull(channel), hint);
}

IKZTextReader* IKZTextReader::Create(IKZString* string)
{
    return MakeAutoReleased<StringReader>(KZNullPtr::CheckNotNull(string));
}

} // namespace kzfoundation::io
