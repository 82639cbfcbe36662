/*
 * Sets arbitrary text as the menu of the host's one extension, then walks the items and submenus
 * that came of it.
 */
#include "Fuzzer.h"

#include "RunningHost.h"
#include "commands/CmdSetPanelMenu.h"

#include <set>

using namespace vora;

namespace {

void CheckIds(const HarbexMenuItem* item, bool areGenerated, std::set<std::string>& seen)
{
    for (; item; item = item->next) {
        fuzz::Require(item->menuId && item->nameUtf8, "an item has an id and a label");
        // The insertion stands first, so that an id is recorded even where repeats are allowed.
        fuzz::Require(seen.insert(item->menuId).second || !areGenerated, "generated ids never repeat");
        CheckIds(item->submenu, areGenerated, seen);
    }
}

} // namespace

int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    test::TestHost& host = fuzz::RunningHost();
    AutoReleasePoolScope pool;
    std::string text;
    try {
        IKZString* xml = IKZString::Create(fuzz::TextOf(bytes, size));
        text = ToUTF8(xml);
        commands::CmdSetPanelMenu::Command(host.Context(), IKZString::Create(fuzz::kExtensionId), xml)->Execute();
    } catch (const IKZException&) {
        return 0;
    }
    std::set<std::string> seen;
    // A text without "Id" cannot have named any id itself, so there all ids count as generated.
    CheckIds(host.Record(fuzz::kExtensionId)->flyoutMenu.get(), text.find("Id") == std::string::npos, seen);
    return 0;
}
