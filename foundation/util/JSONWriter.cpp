#include "util/JSON.h"

#include "data/IKZBool.h"
#include "data/IKZList.h"
#include "data/IKZMap.h"
#include "data/IKZNull.h"
#include "data/IKZNumber.h"
#include "impl/StringUnits.h"
#include "impl/UTF16Builder.h"
#include "util/Nesting.h"

namespace kzfoundation::util::JSON {

using namespace data;
using base::KZIllegalArgument;
using impl::UTF16Builder;

namespace {

void WriteValue(UTF16Builder& out, const IKZType* value, Nesting nesting);

void WriteString(UTF16Builder& out, const IKZString* string)
{
    constexpr std::u16string_view kEscaped = u"\b\t\n\f\r\"\\";
    constexpr std::u16string_view kEscapes = u"btnfr\"\\";
    out.AppendChar('"');
    for (const impl::StringUnits units(string); const char16_t unit : *units) {
        const size_t escape = kEscaped.find(unit);
        if (escape != kEscaped.npos)
            out.AppendChar('\\');
        out.AppendChar(escape != kEscaped.npos ? kEscapes[escape] : unit);
    }
    out.AppendChar('"');
}

void WriteList(UTF16Builder& out, const IKZList* list, Nesting nesting)
{
    out.AppendChar('[');
    for (const char* separator = ""; const IKZType* element : Each(list)) {
        out.Append(std::exchange(separator, ","));
        WriteValue(out, element, nesting);
    }
    out.AppendChar(']');
}

void WriteMap(UTF16Builder& out, const IKZMap* map, Nesting nesting)
{
    out.AppendChar('{');
    for (const char* separator = ""; auto [key, value] : Entries(map)) {
        if (!KZInstanceOf<IKZString>(key))
            KZIllegalArgument::Throw("Bad JSON map key type: %&", key);
        out.Append(std::exchange(separator, ","));
        WriteValue(out, key, nesting);
        out.AppendChar(':');
        WriteValue(out, value, nesting);
    }
    out.AppendChar('}');
}

void WriteValue(UTF16Builder& out, const IKZType* value, Nesting nesting)
{
    if (const auto* string = dynamic_cast<const IKZString*>(value))
        WriteString(out, string);
    else if (const auto* number = dynamic_cast<const IKZNumber*>(value); number && number->IsFloat())
        out.AppendFormat("%g", number->DoubleValue());
    else if (number || dynamic_cast<const IKZBool*>(value) || value == IKZNull::Nil())
        value->Describe(out);
    else if (const auto* list = dynamic_cast<const IKZList*>(value))
        WriteList(out, list, nesting.InnerOrThrow());
    else if (const auto* map = dynamic_cast<const IKZMap*>(value))
        WriteMap(out, map, nesting.InnerOrThrow());
    else
        KZIllegalArgument::Throw("Bad JSON object Type: %&", value);
}

} // namespace

IKZString* Write(const IKZType* root)
{
    base::KZNullPtr::ThrowIfNull(root);
    if (!KZInstanceOf<IKZList>(root) && !KZInstanceOf<IKZMap>(root))
        KZIllegalArgument::Throw("Bad type (must be IKZList or IKZMap): %&", root);
    impl::UTF16BuilderT<> text;
    WriteValue(text, root, {});
    return text.TakeString();
}

} // namespace kzfoundation::util::JSON
