#include "Environment.h"
#include "Keyboard.h"
#include "Log.h"
#include "Mouse.h"
#include "Page.h"
#include "Screen.h"

#include <QApplication>
#include <unistd.h>

namespace html_engine {
namespace {

struct Arguments {
    const char* serverName;
    const char* clientName;
    const char* appId;
    const char* appVersion;
    const char* extensionId;
    const char* logLevel;
};

std::shared_ptr<platform::Link> OpenLink(const Arguments& arguments)
{
    auto link = platform::Link::Create();
    const bool isRegistered = link->Register(arguments.clientName);
    link->Admit(getppid());
    return isRegistered && link->Connect(arguments.serverName) ? link : nullptr;
}

void ShowPage(const Library& library, Page& page, Screen& screen)
{
    QObject::connect(
        &page, &Page::loadFinished, &page, [library] { library.Call(Server::clientBrowserInitialized); },
        Qt::SingleShotConnection);
    screen.Resize(library.Call(Server::getExtensionDimensions));
    page.SetFolder(library.Call(Server::getExtensionFolder));
    page.load(QUrl::fromLocalFile(QString::fromStdString(library.Call(Server::getExtensionMainPath))));
    screen.View().show();

    // The library times the engine's answers from here on, so the slow part of starting comes first. Until now
    // it could not tell of a new size either.
    library.Call(Server::clientEndpointIsAvailable);
    screen.Resize(library.Call(Server::getExtensionDimensions));
}

[[noreturn]] void Run(const Library& library, const Arguments& arguments)
{
    // Both appear in the pages' user agent.
    QApplication::setApplicationName(arguments.appId);
    QApplication::setApplicationVersion(arguments.appVersion);
    QApplication::setQuitOnLastWindowClosed(false);

    Page page(library);
    QWebEngineView view(&page);
    view.setContextMenuPolicy(Qt::NoContextMenu);
    Screen screen(library, view);
    Keyboard keyboard(library, view);
    Mouse mouse(library, screen, keyboard);
    library.Obey(Client::terminate, [library] { library.Leave(); });

    ShowPage(library, page, screen);
    Exit(QApplication::exec());
}

} // namespace
} // namespace html_engine

int main(int argc, char** argv)
{
    using namespace html_engine;

    if (argc != 7) {
        std::fputs("QEXHtmlEngine is started by the Harbex library, once for each HTML extension.\n", stderr);
        return EXIT_FAILURE;
    }
    const Arguments arguments{argv[1], argv[2], argv[3], argv[4], argv[5], argv[6]};
    StartLog(arguments.extensionId, std::atoi(arguments.logLevel));
    PrepareEnvironment();
    const auto link = OpenLink(arguments);
    if (!link) {
        qCritical("the HTML engine cannot reach its host");
        return EXIT_FAILURE;
    }

    // Qt and Chromium would take an argument that begins with a hyphen for an option of theirs.
    int programOnly = 1;
    const QApplication application(programOnly, argv);
    Run(Library(link), arguments);
}
