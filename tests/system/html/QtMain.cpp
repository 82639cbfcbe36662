/*
 * Runs the window host inside a Qt application: StartHost gets the main window and a callback that
 * ends the event loop, and EndHost supplies the exit status.
 */
#include "WindowHost.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    const QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Host");
    window.setCentralWidget(new QWidget);
    window.resize(700, 350);
    window.show();

    if (StartHost(&window, [] { QApplication::exit(); }) != HarbexErrorCode_success)
        return 1;
    QApplication::exec();
    return EndHost();
}
