#pragma once

#include "panels/Quib.h"
#include "support/Display.h"
#include "support/TestHost.h"

#include <map>
#include <memory>

class QMainWindow;

// Link the target test_palettes.
namespace test {

// The palettes of a TestHost, one for each panel that asks. Declare it after the Display and before the host.
class Palettes {
public:
    // Docked palettes are on the right of a main window called "Host".
    enum class Place { Floating, Docked };

    explicit Palettes(Place place = Place::Docked);
    ~Palettes();

    // Answers the host's GetPanel. An HTML panel that closes, or asks to, is unloaded.
    void Serve(TestHost& host);

    // The extension's palette, which is made if it has none.
    QUIBWidgetRef Get(const std::string& extensionId);

    // Where the palette is on the screen, and its buttons "Menu" and "Close".
    Area AreaOf(const std::string& extensionId);
    Spot ButtonOf(const std::string& extensionId, const std::string& name);

    // The flyout menu as in "A, ---, B (disabled), C (checked) [C1, C2]".
    std::string MenuOf(const std::string& extensionId);
    // Opens the flyout menu and clicks the items one after the other, all with the mouse.
    void Choose(const Display& display, const std::string& extensionId, const std::vector<std::string>& path);

private:
    std::unique_ptr<QMainWindow> m_window;
    std::map<std::string, QUIBWidgetRef> m_palettes;
};

} // namespace test
