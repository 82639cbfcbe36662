#include "Environment.h"

#include "system/Folders.h"

#include <QByteArray>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>

namespace html_engine {
namespace {

// Settings of the host's desktop, which would make the engine look for a display or scale its frames.
constexpr const char* kDesktopVariables[] = {
    "DISPLAY",
    "QT_FONT_DPI",
    "QT_IM_MODULE",
    "QT_NO_GLIB",
    "QT_QPA_PLATFORMTHEME",
    "QT_SCALE_FACTOR",
    "QT_SCREEN_SCALE_FACTORS",
    "QT_STYLE_OVERRIDE",
    "WAYLAND_DISPLAY",
    "XDG_CURRENT_DESKTOP",
};

// Chromium keeps popups on the screen, and the default one is smaller than many a view.
constexpr std::string_view kScreens =
    R"({"screens": [{"name": "Harbex", "width": 3840, "height": 2160, "logicalDpi": 96, "logicalBaseDpi": 96}]})";

// The platform takes its screens only from a file. This one lives in memory until the process ends.
QByteArray PlatformName()
{
    const int file = memfd_create("screens", MFD_CLOEXEC);
    if (file < 0)
        return "offscreen";
    if (write(file, kScreens.data(), kScreens.size()) != std::ssize(kScreens)) {
        close(file);
        return "offscreen";
    }
    return "offscreen:configfile=/proc/self/fd/" + QByteArray::number(file);
}

} // namespace

void PrepareEnvironment()
{
    for (const char* name : kDesktopVariables)
        qunsetenv(name);
    qputenv("QT_QPA_PLATFORM", PlatformName());
    qputenv("QT_QUICK_BACKEND", "software");
    // Chromium keeps its certificate store there.
    qputenv("HOME", QByteArray::fromStdString(kzfoundation::system::HomeFolder()));

    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS") + " --disable-gpu";
    // Chromium refuses to start its sandbox for root.
    if (geteuid() == 0)
        flags += " --no-sandbox";
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
}

} // namespace html_engine
