#include "commands/ResultBuilder.h"

#include "core/EnumNames.h"
#include "extension/IVersion.h"
#include "xml/XmlHelpers.h"

namespace vora::harbex::util {
namespace {

std::string TextOf(const IKZType* value)
{
    return value ? ToUTF8(value->Description()) : "(null)";
}

} // namespace

void ResultBuilder::OpenProperty(IKZString* id)
{
    m_buffer += "<property id=\"" + EscapeXMLContent(ToUTF8(id)) + "\">";
}

void ResultBuilder::CreateMarkupProperty(IKZString* id, const std::string& markup)
{
    m_buffer += PropertyElement(ToUTF8(id), markup);
}

void ResultBuilder::CreateProperty(IKZString* id, IKZString* value)
{
    CreateMarkupProperty(id, StringElement(TextOf(value)));
}

void ResultBuilder::CreateProperty(IKZString* id, IKZNumber* value)
{
    CreateMarkupProperty(id, "<number>" + TextOf(value) + "</number>");
}

void ResultBuilder::CreateProperty(IKZString* id, double value)
{
    CreateMarkupProperty(id, ToUTF8(IKZString::Format("<number>%f</number>", value)));
}

void ResultBuilder::CreateProperty(IKZString* id, IKZBool* value)
{
    CreateMarkupProperty(id, BooleanElement(KZNullPtr::CheckNotNull(value)->Value()));
}

void ResultBuilder::CreateNullProperty(IKZString* id)
{
    CreateMarkupProperty(id, "<null/>");
}

void ResultBuilder::CreateProperty(IKZString* id, HarbexRequestResult result)
{
    CreateMarkupProperty(id, StringElement(GetRequestResultName(result)));
}

void ResultBuilder::CreateProperty(IKZString* id, extension::IVersion* version)
{
    KZNullPtr::ThrowIfNull(version);
    CreateObjectProperty(id, [&] {
        CreateProperty("major"_kz, IKZNumber::Create(version->GetMajor()));
        CreateProperty("minor"_kz, IKZNumber::Create(version->GetMinor()));
        CreateProperty("micro"_kz, IKZNumber::Create(version->GetMicro()));
        if (IKZString* special = version->GetSpecial())
            CreateProperty("special"_kz, special);
        else
            CreateNullProperty("special"_kz);
    });
}

void ResultBuilder::CreateProperty(IKZString* id, extension::IBound* bound)
{
    KZNullPtr::ThrowIfNull(bound);
    CreateObjectProperty(id, [&] {
        CreateProperty("inclusive"_kz, IKZBool::Create(bound->IsInclusive()));
        CreateProperty("version"_kz, bound->GetVersion());
    });
}

void ResultBuilder::CreateProperty(IKZString* id, extension::IVersionRange* range)
{
    KZNullPtr::ThrowIfNull(range);
    CreateObjectProperty(id, [&] {
        CreateProperty("lowerBound"_kz, range->GetLowerBound());
        if (extension::IBound* upper = range->GetUpperBound())
            CreateProperty("upperBound"_kz, upper);
        else
            CreateNullProperty("upperBound"_kz);
    });
}

void ResultBuilder::AppendRAWData(IKZString* text)
{
    m_buffer += ToUTF8(text);
}

void ResultBuilder::BuildHarbexRequestResult(HarbexRequestResult result)
{
    OpenObject();
    CreateProperty("status"_kz, result);
    CloseObject();
    SetResult();
}

void ResultBuilder::SetResult(IKZString* text)
{
    m_target = ToUTF8(text);
}

} // namespace vora::harbex::util
