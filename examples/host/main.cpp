// Sketch, a small drawing application that hosts extensions. docs/hosting.md walks through it.
//
// Usage: sketch [--screenshot FILE]

#include "Canvas.h"
#include "Extensions.h"
#include "Screenshot.h"
#include "Skin.h"

#include <QActionGroup>
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

namespace {

void AddSkinMenu(QMenu& menu)
{
    // An action group is exclusive by default, so choosing one skin unchecks the other. The menu
    // owns the group.
    auto* choices = new QActionGroup(&menu);
    for (const sketch::Skin* skin : {&sketch::kDarkSkin, &sketch::kLightSkin}) {
        QAction* action = menu.addAction(skin->name, [skin] {
            skin->Apply();
            sketch::ReportSkin(*skin);
        });
        action->setCheckable(true);
        // This must match the skin that main applies at the start. It only sets the mark:
        // setChecked does not emit triggered, so the action's function does not run here.
        action->setChecked(skin == &sketch::kDarkSkin);
        choices->addAction(action);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    sketch::kDarkSkin.Apply();

    QMainWindow window;
    // The canvas has no parent until setCentralWidget hands it to the window, which then deletes
    // it.
    auto* canvas = new sketch::Canvas;
    window.setWindowTitle("Sketch");
    window.setCentralWidget(canvas);
    window.menuBar()->addMenu("&File")->addAction("&Quit", Qt::CTRL | Qt::Key_Q, &window, &QWidget::close);
    AddSkinMenu(*window.menuBar()->addMenu("&View"));
    QMenu* extensionMenu = window.menuBar()->addMenu("E&xtensions");
    window.resize(1120, 700);
    window.show();

    // By now the menu and canvas exist, as the setup may use both. Any answer other than 0 ends
    // the program.
    if (const int error = sketch::StartExtensions(window, *extensionMenu, *canvas, sketch::kDarkSkin)) {
        qCritical("HarbexSetup answered %d", error);
        return EXIT_FAILURE;
    }

    const QStringList arguments = QApplication::arguments();
    // The first argument is the program itself, so the option and its file make three.
    if (arguments.size() == 3 && arguments[1] == "--screenshot")
        sketch::TakeScreenshotAndQuit(window, arguments[2]);
    else
        sketch::OpenExtensions(HarbexWindowType_Panel | HarbexWindowType_Modeless);

    const int exitCode = QApplication::exec();
    // The extensions stop while the window and canvas still exist; both are destroyed only when
    // main returns.
    sketch::StopExtensions();
    return exitCode;
}
