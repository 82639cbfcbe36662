#include "CallTest.h"

#include "xml/XmlHelpers.h"

namespace vora::commands {
namespace {

using xml::IXPathNode;

IXPathNode* Select(const std::string& xml, IKZString* xpath)
{
    auto* document = xml::IXPathEvaluator::Evaluator(xml.c_str());
    EXPECT_TRUE(document->IsValid()) << xml;
    return document->Evaluate(xpath)->GetFirstNode();
}

std::string Brief(IXPathNode* value);

std::string BriefMembers(IXPathNode* container, bool isArray)
{
    std::string members;
    int index = 0;
    for (IXPathNode* property : Each<IXPathNode>(container->GetChildren("property"_kz))) {
        const std::string id = ToUTF8(property->GetAttribute("id"_kz)->GetStringValue());
        EXPECT_TRUE(!isArray || id == std::to_string(index)) << id;
        members += (index++ ? "," : "") + (isArray ? "" : id + ":") + Brief(property->Evaluate("*"_kz)->GetFirstNode());
    }
    return members;
}

std::string Brief(IXPathNode* value)
{
    const std::string type = ToUTF8(value->GetName());
    if (type == "object")
        return "{" + BriefMembers(value, false) + "}";
    if (type == "array")
        return "[" + BriefMembers(value, true) + "]";
    if (type == "string")
        return "'" + ToUTF8(value->GetStringValue()) + "'";
    return type == "number" ? ToUTF8(value->GetStringValue()) : type;
}

} // namespace

std::string Brief(const std::string& xml)
{
    return Brief(Select(xml, "/*"_kz));
}

std::string RequestText(const std::string& name, const Texts& arguments)
{
    std::string request = "<invoke name=\"" + name + "\"><arguments><array>";
    for (const std::string& argument : arguments) {
        IKZMutableString* text = IKZMutableString::Create(EscapeXMLContent(IKZString::Create(argument)));
        text->ReplaceAll("\r"_kz, "&#13;"_kz);
        request += "<property><string>" + ToUTF8(text) + "</string></property>";
    }
    return request + "</array></arguments></invoke>";
}

void CallTest::Start(test::ExtensionFields fields)
{
    fields.id = caller;
    folder = test::InstallExtension(host.root, fields);
    ASSERT_EQ(host.SetUp(), HarbexErrorCode_success);
    factory = host.Get<services::extensioncalls::IExtensionCallCommandFactory>();
    host.calls.clear();
}

std::string CallTest::Call(const std::string& name, const Texts& arguments)
{
    Texts all{"Version 2.0", caller};
    all.insert(all.end(), arguments.begin(), arguments.end());
    IKZMutableString* response = IKZMutableString::Create();
    std::string code = std::to_string(factory->HandleCall(caller, IKZString::Create(RequestText(name, all)), response));
    if (response->IsEmpty())
        return code;

    IXPathNode* answer = Select(ToUTF8(response), "/object"_kz);
    const std::string status = ToUTF8(GetXmlValueFromEvaluator(answer, "property[1][@id='status']/string"_kz));
    IXPathNode* data = answer->Evaluate("property[2][@id='data']/*"_kz)->GetFirstNode();
    if (data->IsValid() && status == "HarbexRequestComplete")
        return code + " " + Brief(data);
    EXPECT_FALSE(data->IsValid());
    return code + " " + status.substr(std::string_view("HarbexRequest").size());
}

} // namespace vora::commands
