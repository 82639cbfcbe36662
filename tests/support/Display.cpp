/*
 * Gives tests a screen of their own: a virtual X server, a window manager on it, and means to send
 * input and look at the result. Input goes through xdotool, run as a separate program, while
 * pixels and windows are read over a direct xcb connection. Since programs react in their own
 * time, the methods that wait poll until an answer appears and, for areas, holds still. The parts
 * build on each other: the server must run before DISPLAY can be set, and DISPLAY must be set
 * before anything connects.
 */
#include "support/Display.h"

#include "support/Wait.h"

#include <QApplication>
#include <QImage>
#include <QRegularExpression>
#include <csignal>
#include <glib.h>
#include <span>
#include <xcb/xcb.h>

namespace test {

namespace {

// No key bindings, so that every key reaches the windows; decoration comes from the built-in defaults.
constexpr const char* kWindowManagerSettings = R"(<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew></focus>
  <theme><animateIconify>no</animateIconify></theme>
  <desktops><number>1</number></desktops>
  <applications><application class="*"><focus>yes</focus></application></applications>
  <mouse><context name="Client">
    <mousebind button="Left" action="Press"><action name="Focus"/><action name="Raise"/></mousebind>
  </context></mouse>
</openbox_config>)";

constexpr std::u16string_view kExtraLetters = u"äöüßéñ€абвгдеёжзийклмнопрстуфхцчшщъыьэюя";

// Replies from xcb are allocated with malloc and belong to the caller. A null reply gives an empty
// pointer.
template <class Reply>
std::unique_ptr<Reply, decltype(&free)> Own(Reply* reply)
{
    return {reply, free};
}

// The server picks a free number and writes it, on a line of its own, when it is ready.
std::string WaitForDisplayName(const Process& server)
{
    // The line break is part of the pattern, so a number that is only half written is not taken:
    // "9" has to wait until "99" and its line break are there. Other output may come before it.
    const QRegularExpression numberLine("^([0-9]+)\n", QRegularExpression::MultilineOption);
    const auto number = [&] { return numberLine.match(QString::fromStdString(server.Output())).captured(1); };
    if (!WaitUntil([&] { return !number().isEmpty(); }))
        throw std::runtime_error("Xvfb did not start: " + server.Output());
    return ":" + number().toStdString();
}

// For a program that has files to clear away.
void EndGently(Process& process)
{
    // Waits two seconds at most and goes on either way.
    process.Signal(SIGTERM);
    (void)WaitUntil([&] { return process.HasEnded(); }, std::chrono::seconds(2));
}

// What `find` answers once it has answered the same for a moment: window managers move and resize in several steps.
std::optional<Area> WaitForSteadyArea(const std::function<std::optional<Area>()>& find)
{
    std::optional<Area> area;
    // The inner wait succeeds when the area changes within 40 milliseconds, so its failure means
    // that the area is steady. If a window is 300 wide and soon afterwards 320, the inner wait
    // notices, and the outer one starts over with 320. An empty answer never counts as steady.
    const bool isSteady = WaitUntil([&] {
        area = find();
        return !WaitUntil([&] { return find() != area; }, std::chrono::milliseconds(40)) && area;
    });
    return isSteady ? area : std::nullopt;
}

} // namespace

// Wraps the xcb connection. Each query waits for its reply, so a result shows the server's state
// at that moment, and a window may be gone by the next query.
class Display::Connection {
public:
    // A null name means the display in DISPLAY, so the variable must be set by now. On failure
    // xcb_connect still returns an object, which has to be asked for its error.
    Connection() : m_handle(xcb_connect(nullptr, nullptr), xcb_disconnect)
    {
        if (xcb_connection_has_error(X()))
            throw std::runtime_error("No connection to Xvfb");
        m_root = xcb_setup_roots_iterator(xcb_get_setup(X())).data->root;
    }

    QImage Capture(Area area) const
    {
        const auto request =
            xcb_get_image(X(), XCB_IMAGE_FORMAT_Z_PIXMAP, m_root, area.x, area.y, area.width, area.height, ~0u);
        const auto reply = Own(xcb_get_image_reply(X(), request, nullptr));
        // The server refuses an area that reaches beyond the root window.
        if (!reply)
            throw std::out_of_range("Not on the screen");
        // The image would otherwise only refer to the reply's memory, which is freed on return.
        return QImage(xcb_get_image_data(reply.get()), area.width, area.height, QImage::Format_RGB32).copy();
    }

    xcb_window_t ActiveWindow() const
    {
        const std::vector<xcb_window_t> windows = RootWindows("_NET_ACTIVE_WINDOW");
        return windows.empty() ? 0 : windows.front();
    }

    xcb_window_t Find(const std::string& title) const
    {
        for (const xcb_window_t window : RootWindows("_NET_CLIENT_LIST")) {
            // Windows that are listed but not shown, such as minimised ones, are passed over.
            if (Property(window, "_NET_WM_NAME") == title && IsViewable(window))
                return window;
        }
        return 0;
    }

    std::optional<Area> AreaOf(xcb_window_t window) const
    {
        const auto size = Own(xcb_get_geometry_reply(X(), xcb_get_geometry(X(), window), nullptr));
        // The geometry gives a position relative to the parent, which may be the window manager's
        // frame. Translating the window's own corner yields screen coordinates.
        const auto request = xcb_translate_coordinates(X(), window, m_root, 0, 0);
        const auto place = Own(xcb_translate_coordinates_reply(X(), request, nullptr));
        if (!size || !place)
            return std::nullopt;
        return Area{place->dst_x, place->dst_y, size->width, size->height};
    }

    void AskToClose(xcb_window_t window) const
    {
        // This goes to the root window, where the window manager picks it up and closes the window
        // as if the user had asked. Without the flush the message could stay in the output buffer.
        const xcb_client_message_event_t message{XCB_CLIENT_MESSAGE, 32, 0, window, Atom("_NET_CLOSE_WINDOW")};
        xcb_send_event(X(), false, m_root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(X());
    }

    // For a letter without a key xdotool borrows one for an instant, and a busy program then reads the wrong letter.
    // So they get the keys at the end of the range, which are those of media keyboards.
    void AddLettersToKeyboard() const
    {
        std::vector<xcb_keysym_t> symbols;
        // Up to 0xFF a key symbol equals the character code; beyond that 0x1000000 is added. So ä
        // becomes 0xE4 and € becomes 0x10020AC. Each letter is entered twice, for the key without
        // and with Shift.
        for (const char16_t letter : kExtraLetters)
            symbols.insert(symbols.end(), 2, letter < 0x100 ? letter : 0x1000000 + letter);
        const int count = kExtraLetters.size();
        // The 40 letters take the key codes 210 to 249, two symbols each. The check waits until
        // the server has dealt with the request, so that typing cannot overtake it.
        const auto request = xcb_change_keyboard_mapping_checked(X(), count, 250 - count, 2, symbols.data());
        Own(xcb_request_check(X(), request));
    }

private:
    xcb_connection_t* X() const { return m_handle.get(); }

    xcb_atom_t Atom(std::string_view name) const
    {
        return Own(xcb_intern_atom_reply(X(), xcb_intern_atom(X(), false, name.size(), name.data()), nullptr))->atom;
    }

    std::string Property(xcb_window_t window, std::string_view name) const
    {
        // The length is counted in units of four bytes, so at most 4096 bytes are read and a
        // longer property is cut off.
        const auto request = xcb_get_property(X(), false, window, Atom(name), XCB_ATOM_ANY, 0, 1024);
        const auto reply = Own(xcb_get_property_reply(X(), request, nullptr));
        if (!reply)
            return {};
        return std::string(static_cast<char*>(xcb_get_property_value(reply.get())),
                           xcb_get_property_value_length(reply.get()));
    }

    std::vector<xcb_window_t> RootWindows(std::string_view property) const
    {
        const std::string bytes = Property(m_root, property);
        // The property is a plain row of window ids of four bytes each: 12 bytes make three
        // windows, and a missing property makes none.
        std::vector<xcb_window_t> windows(bytes.size() / sizeof(xcb_window_t));
        std::ranges::copy(bytes, reinterpret_cast<char*>(windows.data()));
        return windows;
    }

    bool IsViewable(xcb_window_t window) const
    {
        const auto reply = Own(xcb_get_window_attributes_reply(X(), xcb_get_window_attributes(X(), window), nullptr));
        return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    }

    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> m_handle;
    xcb_window_t m_root = 0;
};

std::ostream& operator<<(std::ostream& stream, const Area& area)
{
    return stream << area.width << "x" << area.height << " at " << area.x << "," << area.y;
}

// Keys do not repeat (-r), or a test that is held up between a press and its release would type too much.
Display::Display()
    : m_server({"Xvfb", "-displayfd", "1", "-screen", "0",
                std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24", "-dpi", "96", "-nolisten", "tcp",
                "-extension", "GLX", "-noreset", "-r"}),
      m_displayVariable("DISPLAY", WaitForDisplayName(m_server)),
      m_connection(std::make_unique<Connection>())
{
    // The first key through the test keyboard makes it the current one, and brings its own keys along.
    Press("shift");
    m_connection->AddLettersToKeyboard();
    MoveMouse({kWidth - 1, kHeight - 1});

    WriteFile(m_folder / "openbox.xml", kWindowManagerSettings);
    // The startup command prints its word once the window manager is running, which is what the
    // wait below looks for. The settings file has to be written before this.
    m_windowManager.emplace(
        Arguments{"openbox", "--sm-disable", "--config-file", m_folder / "openbox.xml", "--startup", "echo managing"});
    if (!m_windowManager->WaitForOutput("managing"))
        throw std::runtime_error("The window manager did not start: " + m_windowManager->Output());
}

Display::~Display()
{
    // The toolkit would end the process on losing its display.
    delete QCoreApplication::instance();
    // The clients go before the server, so that neither loses its display while still running.
    m_windowManager.reset();
    m_connection.reset();
    EndGently(m_server);
}

void Display::Xdotool(const Arguments& arguments) const
{
    // Sets the locale for this one program, so that it reads the text as UTF-8 even when a test
    // has put another locale into the environment.
    Arguments command{"env", "LC_ALL=C.UTF-8", "xdotool"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const Outcome outcome = RunProgram(command);
    if (outcome.exitCode != 0)
        throw std::runtime_error("xdotool " + arguments.front() + " failed: " + outcome.output);
}

void Display::MoveMouse(Spot spot) const
{
    Xdotool({"mousemove", std::to_string(spot.x), std::to_string(spot.y)});
}

void Display::Click(Spot spot, int button, int count) const
{
    MoveMouse(spot);
    Xdotool({"click", "--delay", "1", "--repeat", std::to_string(count), std::to_string(button)});
}

void Display::MouseDown(Spot spot) const
{
    MoveMouse(spot);
    Xdotool({"mousedown", "1"});
}

void Display::MouseUp() const
{
    Xdotool({"mouseup", "1"});
}

void Display::Scroll(Spot spot, int notches) const
{
    // X reports the wheel as buttons, 4 for up and 5 for down. With -3 notches, button 4 is
    // clicked three times.
    Click(spot, notches > 0 ? 5 : 4, std::abs(notches));
}

void Display::Type(const std::string& text) const
{
    // The double dash keeps text that starts with a dash from being read as an option.
    Xdotool({"type", "--delay", "4", "--", text});
}

void Display::Press(const std::string& keys) const
{
    Xdotool({"key", "--delay", "4", keys});
}

Rgb Display::PixelAt(Spot spot) const
{
    // The mask removes the alpha byte, so that the result compares equal to a plain colour value.
    return m_connection->Capture({spot.x, spot.y, 1, 1}).pixel(0, 0) & RGB_MASK;
}

// Finds the smallest rectangle around the matching pixels, so separate patches of one colour count
// as a single area. In each row the first match is sought from the left and the last from the
// right: matches at columns 10 and 14 give a strip that starts at 10 and is 15 - 10 = 5 wide.
std::optional<Area> Display::FindColor(Rgb color) const
{
    const QImage screen = m_connection->Capture({0, 0, kWidth, kHeight});
    const auto matches = [&](QRgb pixel) { return (pixel & RGB_MASK) == color; };
    QRect found;
    for (int y = 0; y < kHeight; ++y) {
        const std::span row(reinterpret_cast<const QRgb*>(screen.scanLine(y)), kWidth);
        const int left = std::ranges::find_if(row, matches) - row.begin();
        if (left < kWidth)
            found |= QRect(left, y, row.rend() - std::find_if(row.rbegin(), row.rend(), matches) - left, 1);
    }
    return found.isNull() ? std::nullopt : std::optional(Area{found.x(), found.y(), found.width(), found.height()});
}

std::optional<Area> Display::WaitForColor(Rgb color) const
{
    return WaitForSteadyArea([&] { return FindColor(color); });
}

std::optional<Area> Display::FindWindow(const std::string& title) const
{
    const xcb_window_t window = m_connection->Find(title);
    // The window may close between the two queries; AreaOf then gives nothing as well.
    return window ? m_connection->AreaOf(window) : std::nullopt;
}

std::optional<Area> Display::WaitForWindow(const std::string& title) const
{
    return WaitForSteadyArea([&] { return FindWindow(title); });
}

bool Display::WaitForActiveWindow(const std::string& title) const
{
    return WaitUntil([&] {
        // Looked up again on each try, as the window may not exist yet when the wait begins.
        const xcb_window_t window = m_connection->Find(title);
        return window && window == m_connection->ActiveWindow();
    });
}

std::uint32_t Display::WindowId(const std::string& title) const
{
    xcb_window_t window = 0;
    // Unlike WaitForWindow this throws on a timeout, so callers always get a usable id.
    if (!WaitUntil([&] { return (window = m_connection->Find(title)) != 0; }))
        throw std::runtime_error("No window is called " + title);
    return window;
}

void Display::ResizeWindow(const std::string& title, int width, int height) const
{
    Xdotool({"windowsize", std::to_string(WindowId(title)), std::to_string(width), std::to_string(height)});
}

void Display::CloseWindow(const std::string& title) const
{
    m_connection->AskToClose(WindowId(title));
}

void Later(std::function<bool()> condition, std::function<void()> work)
{
    using Step = std::function<bool()>;
    // Returning true keeps the timer and returning false ends it, so the work runs once. The
    // condition is tried every 5 milliseconds, but only while a GLib main loop runs.
    Step step = [condition = std::move(condition), work = std::move(work)] {
        if (!condition())
            return true;
        work();
        return false;
    };
    // GLib owns the step from here on and deletes it through the last argument once the timer is
    // removed. A timer is not called again from inside its own callback, so work that runs a
    // nested loop is not started twice.
    g_timeout_add_full(
        G_PRIORITY_DEFAULT, 5, [](gpointer data) -> gboolean { return (*static_cast<Step*>(data))(); },
        new Step(std::move(step)), [](gpointer data) { delete static_cast<Step*>(data); });
}

} // namespace test
