#pragma once

#include "support/Process.h"
#include "support/TestRoot.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace test {

// In pixels from the top left of the screen.
struct Spot {
    int x = 0;
    int y = 0;

    Spot operator+(Spot offset) const { return {x + offset.x, y + offset.y}; }
    bool operator==(const Spot&) const = default;
};

struct Area {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    Spot TopLeft() const { return {x, y}; }
    Spot Center() const { return {x + width / 2, y + height / 2}; }
    bool operator==(const Area&) const = default;
};

std::ostream& operator<<(std::ostream& stream, const Area& area);

// 0xRRGGBB.
using Rgb = std::uint32_t;

// A private X server with a window manager, which DISPLAY names for as long as the object lives. It must outlive every
// window: when it goes, it deletes the QApplication of this process.
//
// Input is real input, made by xdotool. The main loop runs while it is sent, so a handler that starts a nested loop,
// such as a modal session or a drag, holds up the call until that ends: use Later for what has to happen inside.
// That input has been sent does not mean that it has been handled; wait for its effect.
class Display {
public:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 800;

    Display();
    ~Display();

    void MoveMouse(Spot spot) const;
    // Buttons: 1 left, 2 middle, 3 right.
    void Click(Spot spot, int button = 1, int count = 1) const;
    void MouseDown(Spot spot) const;
    void MouseUp() const;
    // Positive notches scroll down.
    void Scroll(Spot spot, int notches) const;
    // UTF-8. Beyond ASCII the keyboard has these letters: äöüßéñ€ and the Cyrillic alphabet in lower case.
    void Type(const std::string& text) const;
    // In xdotool's words, such as "Return" or "ctrl+c".
    void Press(const std::string& keys) const;

    Rgb PixelAt(Spot spot) const;
    // The smallest area around all pixels of that colour.
    std::optional<Area> FindColor(Rgb color) const;
    // Runs the main loop until the colour shows, and stays where it is for a moment.
    [[nodiscard]] std::optional<Area> WaitForColor(Rgb color) const;

    // The inside of the visible top-level window with that title, whichever process has it.
    std::optional<Area> FindWindow(const std::string& title) const;
    [[nodiscard]] std::optional<Area> WaitForWindow(const std::string& title) const;
    [[nodiscard]] bool WaitForActiveWindow(const std::string& title) const;
    // As the user would, through the window manager.
    void ResizeWindow(const std::string& title, int width, int height) const;
    void CloseWindow(const std::string& title) const;

private:
    class Connection;

    void Xdotool(const Arguments& arguments) const;
    std::uint32_t WindowId(const std::string& title) const;

    TempFolder m_folder;
    Process m_server;
    ScopedVariable m_displayVariable;
    ScopedVariable m_platformVariable{"QT_QPA_PLATFORM", std::nullopt};
    ScopedVariable m_runtimeVariable{"XDG_RUNTIME_DIR", m_folder.Path()};
    ScopedVariable m_cacheVariable{"XDG_CACHE_HOME", m_folder.Path()};
    // Without these the toolkit looks for a session bus and for graphics hardware, which is slow and not needed.
    ScopedVariable m_busVariable{"DBUS_SESSION_BUS_ADDRESS", "disabled:"};
    ScopedVariable m_graphicsVariable{"QT_XCB_GL_INTEGRATION", "none"};
    std::unique_ptr<Connection> m_connection;
    std::optional<Process> m_windowManager;
};

// Runs `work` from the main loop as soon as `condition` holds, even inside a nested loop that the test is stuck in.
void Later(std::function<bool()> condition, std::function<void()> work);

} // namespace test
