/*
 * Gives each extension id one palette in the main window and keeps it in a map. GetPanel creates
 * the palette or finds it again, and for HTML panels also arranges that closing it, by the
 * library's callback or by the user, ends in CloseHtmlPanel.
 */
#include "Palettes.h"

#include <map>
#include <panels/Quib.h>
#include <string>

namespace sketch {
namespace {

using Palettes = std::map<std::string, QUIBWidgetRef>;

QMainWindow* s_window;
// Event handlers hold pointers to these entries, which works because a std::map never moves its
// elements.
Palettes s_palettes;

// The library sees to the closing of a player's panel, but leaves that of an HTML panel to the host.
void CloseHtmlPanel(const char* extensionId)
{
    // Taking the entry out first means that a repeated close, even one set off by the disposal,
    // finds nothing and does nothing. The extracted node keeps the id alive until the end of this
    // block.
    if (const auto entry = s_palettes.extract(extensionId)) {
        QUIBPaletteDispose(entry.mapped());
        HarbexUnloadExtension(entry.key().c_str());
    }
}

QUIBStatus OnVisibilityChanged(uint32_t, Opaque_QUIBHostEventCallbackContext*, void* entry, Opaque_QUIBDictionary*)
{
    const auto& [extensionId, palette] = *static_cast<Palettes::value_type*>(entry);
    bool isClosed = false;
    QUIBWidgetGetIsClosed(palette, &isClosed);
    if (isClosed)
        CloseHtmlPanel(extensionId.c_str());
    return kQUIBSuccess;
}

void WatchForClosing(Palettes::value_type& entry)
{
    QUIBHostEventTargetRef target = nullptr;
    QUIBWidgetGetHostEventTarget(entry.second, &target);
    QUIBHostEventInstallHandler(target, &entry, OnVisibilityChanged, 1, "cvew");
}

} // namespace

void DockPalettesIn(QMainWindow& window)
{
    s_window = &window;
}

HarbexErrorCode GetPanel(const char* extensionId, void** panelView, HarbexHtmlViewCallbacks* callbacks)
{
    const auto [entry, isNew] = s_palettes.try_emplace(extensionId);
    if (isNew)
        QUIBPaletteCreate(s_window, extensionId, &entry->second);

    // Only HTML panels come with callbacks.
    if (callbacks) {
        callbacks->close = CloseHtmlPanel;
        // One handler per palette is enough, so a repeated request installs no second one.
        if (isNew)
            WatchForClosing(*entry);
    }
    *panelView = entry->second;
    return HarbexErrorCode_success;
}

} // namespace sketch
