#include "commands/CmdSetPanelMenu.h"

#include "commands/CommandChecks.h"
#include "commands/CommandException.h"
#include "host/IApplicationCallbacks.h"
#include "xml/IXPathEvaluator.h"

namespace vora::commands {
namespace {

using services::host::IApplicationCallbacks;
using xml::IXPathNode;

IKZString* AttributeOf(IXPathNode* element, IKZString* name)
{
    return element->GetAttribute(name)->GetStringValue();
}

// An item without an Id is given a number. Every element uses one up, labelled or not, and so does every submenu.
class MenuReader {
public:
    explicit MenuReader(IKZString* extensionId) : m_extensionId(extensionId) {}

    MenuList Read(IKZString* text)
    {
        if (text->Equals("null"_kz))
            return nullptr;
        IKZList* elements = xml::IXPathEvaluator::Evaluator(text->CString())->Evaluate("/Menu/MenuItem"_kz)->GetNodes();
        Require(!elements->IsEmpty(), "Invalid MenuItem(s)");
        return ReadItems(elements);
    }

private:
    MenuList ReadItems(IKZList* elements)
    {
        MenuChain items;
        for (IXPathNode* element : Each<IXPathNode>(elements)) {
            const unsigned number = m_nextNumber++;
            if (IKZString* label = AttributeOf(element, "Label"_kz))
                items.Append(ReadItem(element, label, number));
        }
        return std::move(items.first);
    }

    MenuList ReadItem(IXPathNode* element, IKZString* label, unsigned number)
    {
        IKZString* id = AttributeOf(element, "Id"_kz);
        if (!id)
            id = IKZString::Format("%s_MenuID_%d", m_extensionId, number);
        MenuList item = CreateMenuItem(id->CString(), label->CString(), nullptr);
        item->enabled = !AreEqual(AttributeOf(element, "Enabled"_kz), "false"_kz);
        item->checked = AreEqual(AttributeOf(element, "Checked"_kz), "true"_kz);
        if (IKZList* children = element->GetChildren("MenuItem"_kz); !children->IsEmpty()) {
            item->submenu = ReadItems(children).release();
            ++m_nextNumber;
        }
        return item;
    }

    IKZString* m_extensionId;
    unsigned m_nextNumber = 1;
};

class CmdSetPanelMenuImpl final : public CmdSetPanelMenu {
public:
    CmdSetPanelMenuImpl(IServiceContext* context, IKZString* extensionId, IKZString* xml)
        : m_appServices(context->GetService<IAppServices>()),
          m_callbacks(context->GetService<IApplicationCallbacks>()),
          m_extensionId(extensionId),
          m_xml(xml)
    {
    }

    HarbexErrorCode Execute() override
    {
        const std::string id = RequireRecord(m_appServices, m_extensionId).id;
        MenuList menu = MenuReader(m_extensionId).Read(m_xml);
        if (const HarbexErrorCode code = m_callbacks->SetMenu(id, nullptr, menu.get()))
            CommandException::Throw(HarbexRequestFailed, code,
                                    "SetPanelMenu: IApplicationCallbacks::SetMenu() failed.");
        RequireRecord(m_appServices, m_extensionId).flyoutMenu = std::move(menu);
        return HarbexErrorCode_success;
    }

private:
    KZRef<IAppServices> m_appServices;
    KZRef<IApplicationCallbacks> m_callbacks;
    KZRef<IKZString> m_extensionId;
    KZRef<IKZString> m_xml;
};

} // namespace

CmdSetPanelMenu* CmdSetPanelMenu::Command(IServiceContext* context, IKZString* extensionId, IKZString* xml)
{
    Require(context, "context not set");
    RequireText(extensionId, "extensionId not set");
    RequireText(xml, "xml not set");
    return MakeAutoReleased<CmdSetPanelMenuImpl>(context, extensionId, xml);
}

} // namespace vora::commands
