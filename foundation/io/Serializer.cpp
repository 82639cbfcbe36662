#include "io/IKZSerializer.h"

#include "base/Checks.h"
#include "data/IKZBool.h"
#include "data/IKZData.h"
#include "data/IKZList.h"
#include "data/IKZMap.h"
#include "data/IKZNull.h"
#include "data/IKZNumber.h"
#include "impl/UTF8Builder.h"
#include "util/IKZDate.h"
#include "util/Nesting.h"

#include <algorithm>
#include <bit>
#include <endian.h>

namespace kzfoundation::io {

using namespace base;
using namespace data;
using util::Nesting;

namespace {

// Every value starts with one of these. All words are 32 bits, big-endian.
enum Tag : uint32_t { kNull, kInt, kBool, kDouble, kString, kData, kList, kMap, kLong, kDate };

size_t PaddingAfter(size_t length)
{
    return -length % sizeof(uint32_t);
}

class ValueWriter {
public:
    explicit ValueWriter(IKZChannel* output) : m_output(output) {}

    void Write(const IKZType* value, Nesting nesting)
    {
        if (const auto* string = dynamic_cast<const IKZString*>(value))
            WriteString(string);
        else if (const auto* bytes = dynamic_cast<const IKZData*>(value))
            WriteBytes(kData, bytes->View());
        else if (const auto* number = dynamic_cast<const IKZNumber*>(value))
            WriteNumber(number);
        else if (const auto* flag = dynamic_cast<const IKZBool*>(value))
            WriteWords(kBool, flag->Value());
        else if (const auto* date = dynamic_cast<const util::IKZDate*>(value))
            WriteLong(kDate, date->Milliseconds());
        else if (const auto* list = dynamic_cast<const IKZList*>(value))
            WriteList(list, nesting.InnerOrThrow());
        else if (const auto* map = dynamic_cast<const IKZMap*>(value))
            WriteMap(map, nesting.InnerOrThrow());
        else if (value == IKZNull::Nil())
            WriteWords(kNull);
        else
            KZIllegalArgument::Throw("KZSerialize unknown Type: %@", value);
    }

private:
    template <class... Words>
    void WriteWords(Words... words)
    {
        const uint32_t bigEndian[] = {htobe32(static_cast<uint32_t>(words))...};
        m_output->WriteFully(bigEndian, sizeof bigEndian);
    }

    void WriteLong(Tag tag, uint64_t bits) { WriteWords(tag, bits >> 32, bits); }

    void WriteBytes(Tag tag, std::string_view bytes)
    {
        WriteWords(tag, bytes.size());
        m_output->WriteFully(bytes.data(), bytes.size());
        m_output->WriteFully("\0\0\0", PaddingAfter(bytes.size()));
    }

    void WriteString(const IKZString* string)
    {
        impl::UTF8BuilderT<512> text;
        text.Append(string);
        WriteBytes(kString, text.View());
    }

    void WriteNumber(const IKZNumber* number)
    {
        if (number->IsFloat())
            WriteLong(kDouble, std::bit_cast<uint64_t>(number->DoubleValue()));
        else if (number->IsLong())
            WriteLong(kLong, number->LongValue());
        else
            WriteWords(kInt, number->IntValue());
    }

    void WriteList(const IKZList* list, Nesting nesting)
    {
        WriteWords(kList, list->Count());
        for (const IKZType* element : Each(list))
            Write(element, nesting);
    }

    void WriteMap(const IKZMap* map, Nesting nesting)
    {
        WriteWords(kMap, map->Count());
        for (auto [key, value] : Entries(map)) {
            Write(key, nesting);
            Write(value, nesting);
        }
    }

    IKZChannel* m_output;
};

// A count in the input is only a claim. Memory is taken as the things that it counts arrive.
class ValueReader {
public:
    explicit ValueReader(IKZChannel* input) : m_input(input) {}

    KZRef<IKZType> Read(Nesting nesting)
    {
        switch (const uint32_t tag = ReadWord()) {
        case kNull:
            return IKZNull::Nil();
        case kInt:
            return IKZNumber::CreateRef(static_cast<int32_t>(ReadWord()));
        case kBool:
            return IKZBool::Create(ReadWord() != 0);
        case kDouble:
            return IKZNumber::CreateRef(std::bit_cast<double>(ReadLong()));
        case kString:
            return IKZString::CreateRef(ReadBytes());
        case kData:
            return ReadData();
        case kList:
            return ReadList(ReadCount(), nesting.InnerOrThrow());
        case kMap:
            return ReadMap(ReadCount(), nesting.InnerOrThrow());
        case kLong:
            return IKZNumber::CreateRef(ReadLong());
        case kDate:
            return util::IKZDate::CreateRef(static_cast<double>(ReadLong()) / 1000);
        default:
            KZException::Throw("%s: Unknown type id: %d",
                               "kzfoundation::IKZType* kzfoundation::io::Serializer::InternalDeserialize()", tag);
        }
    }

private:
    uint32_t ReadWord()
    {
        uint32_t word = 0;
        m_input->ReadFully(&word, sizeof word);
        return be32toh(word);
    }

    int64_t ReadLong()
    {
        const uint64_t high = ReadWord();
        return static_cast<int64_t>(high << 32 | ReadWord());
    }

    int ReadCount()
    {
        const auto count = static_cast<int32_t>(ReadWord());
        CheckSize(count);
        return count;
    }

    // Good until the next call.
    std::string_view ReadBytes()
    {
        constexpr size_t kStep = 4096;
        const size_t length = ReadWord();
        const size_t padded = length + PaddingAfter(length);
        for (m_bytes.clear(); m_bytes.size() < padded;) {
            const size_t done = m_bytes.size();
            m_bytes.resize(std::min(padded, done + kStep));
            m_input->ReadFully(m_bytes.data() + done, m_bytes.size() - done);
        }
        return {m_bytes.data(), length};
    }

    KZRef<IKZData> ReadData()
    {
        const std::string_view bytes = ReadBytes();
        IKZData::Buffer buffer(bytes.size());
        bytes.copy(static_cast<char*>(buffer.Bytes()), bytes.size());
        return IKZData::CreateRefFromBuffer(std::move(buffer), bytes.size());
    }

    KZRef<IKZList> ReadList(int64_t count, Nesting nesting)
    {
        KZRef list = IKZMutableList::CreateRef();
        while (list->Count() < count)
            list->Add(Read(nesting));
        return list;
    }

    // The map is sized for its count, which decides its entry order, once the entries are known to be there.
    KZRef<IKZMap> ReadMap(int count, Nesting nesting)
    {
        const KZRef keysAndValues = ReadList(2 * int64_t{count}, nesting);
        KZRef map = IKZMutableMap::CreateRef(count);
        for (int i = 0; i < keysAndValues->Count(); i += 2)
            map->Add(keysAndValues->Get(i), keysAndValues->Get(i + 1));
        return map;
    }

    IKZChannel* m_input;
    std::string m_bytes;
};

} // namespace

class Serializer final : public IKZSerializer {
public:
    Serializer(IKZChannel* input, IKZChannel* output) : m_input(input), m_output(output) {}

    IKZSerializer* Serialize(const IKZType* object) override
    {
        ValueWriter(m_output).Write(KZNullPtr::CheckNotNull(object), {});
        return this;
    }

    IKZType* Deserialize() override { return ValueReader(m_input).Read({}).AutoRelease(); }
    void Flush() override { m_output->Flush(); }

private:
    KZRef<IKZChannel> m_input;
    KZRef<IKZChannel> m_output;
};

IKZSerializer* IKZSerializer::Create(IKZChannel* input, IKZChannel* output)
{
    return MakeAutoReleased<Serializer>(KZNullPtr::CheckNotNull(input), KZNullPtr::CheckNotNull(output));
}

} // namespace kzfoundation::io
