#include "platform/Application.h"

#include "Toolkit.h"
#include "base/FreeWith.h"
#include "platform/RunLoop.h"

#include <QApplication>
#include <QPointer>
#include <clocale>
#include <dlfcn.h>
#include <utility>
#include <vector>
#include <xcb/xcb.h>

namespace platform {
namespace {

std::vector<QPointer<QObject>> s_disposed;
int s_guardCount = 0;

// Views that outlast the host's application object, which takes the means of deleting them along. They stay with the
// process, which is ending.
std::vector<QObject*>& Abandoned()
{
    static auto& s_abandoned = *new std::vector<QObject*>;
    return s_abandoned;
}

void DeleteDisposed()
{
    if (s_guardCount > 0 || !HasApplication())
        return;
    for (const QPointer<QObject>& object : std::exchange(s_disposed, {}))
        delete object.data();
}

// The application object keeps its arguments and lasts as long as the process.
void MakeApplication(const char* platformName)
{
    static int s_count;
    static const char* s_arguments[4];
    s_count = 3;
    std::ranges::copy(std::initializer_list<const char*>{program_invocation_name, "-platform", platformName},
                      s_arguments);

    // The toolkit switches the process to the user's locale, which is for the host to decide.
    const std::string locale = std::setlocale(LC_ALL, nullptr);
    new QApplication(s_count, const_cast<char**>(s_arguments));
    std::setlocale(LC_ALL, locale.c_str());
    QApplication::setQuitOnLastWindowClosed(false);
}

// The toolkit aborts when it cannot reach the display, so that is tried first. The trial connection stays open
// meanwhile, because an X server resets when its last client leaves.
void MakeApplicationOnDisplay()
{
    const kzfoundation::base::Owned<xcb_connection_t, xcb_disconnect> trial(xcb_connect(nullptr, nullptr));
    if (!xcb_connection_has_error(trial.get()))
        MakeApplication("xcb");
}

// The toolkit keeps what the library gives it for as long as it runs: filters of the input, views that cannot be
// deleted once the host's application object has gone, work posted for later. So from the first window on, the library
// stays loaded when the host unloads it, and stops at the process's exit instead.
void StayLoaded()
{
    [[maybe_unused]] static void* const s_handle = [] {
        Dl_info self;
        return dladdr(reinterpret_cast<void*>(&StayLoaded), &self)
                   ? dlopen(self.dli_fname, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE)
                   : nullptr;
    }();
}

} // namespace

bool HasApplication()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

bool EnsureApplication()
{
    StayLoaded();
    if (!QCoreApplication::instance()) {
        if (qgetenv("QT_QPA_PLATFORM") == "offscreen")
            MakeApplication("offscreen");
        else
            MakeApplicationOnDisplay();
    }
    if (!HasApplication())
        return false;
    WatchInput();
    return true;
}

bool HasDisplay()
{
    if (QCoreApplication::instance() || qgetenv("QT_QPA_PLATFORM") == "offscreen")
        return true;
    const kzfoundation::base::Owned<xcb_connection_t, xcb_disconnect> trial(xcb_connect(nullptr, nullptr));
    return !xcb_connection_has_error(trial.get());
}

bool IsLeftMouseButtonDown()
{
    return QGuiApplication::mouseButtons().testFlag(Qt::LeftButton);
}

void Dispose(QObject* object)
{
    s_disposed.emplace_back(object);
    if (s_disposed.size() > 1)
        return;
    PerformOnMainThread(DeleteDisposed);
    // A host that quits may never run the loop again.
    qRemovePostRoutine(DeleteDisposed);
    qAddPostRoutine(DeleteDisposed);
}

void DisposeView(ViewHandle view)
{
    if (!view)
        return;
    if (!HasApplication())
        return Abandoned().push_back(ToWidget(view));
    Dispose(ToWidget(view));
    ToWidget(view)->hide();
}

DisposalGuard::DisposalGuard()
{
    ++s_guardCount;
}

DisposalGuard::~DisposalGuard()
{
    if (--s_guardCount == 0 && !s_disposed.empty())
        PerformOnMainThread(DeleteDisposed);
}

} // namespace platform
