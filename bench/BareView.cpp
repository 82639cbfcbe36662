#include "Environment.h"
#include "FrameWatcher.h"

#include <QWebEngineView>
#include <iostream>

// What HtmlBench compares with: a page in an off-screen view, with no library, link or surface.
int main(int argc, char** argv)
{
    html_engine::PrepareEnvironment();
    const QApplication application(argc, argv);
    bench::FrameWatcher watcher;
    QWebEngineView view;
    view.resize(bench::kPageSize);
    view.load(QUrl::fromLocalFile(argv[1]));
    view.show();

    watcher.WaitFor(bench::kPageColor);
    std::cout << "shown" << std::endl;
    watcher.FramesPerSecond();
    const double rate = watcher.FramesPerSecond();
    std::cout << "rate " << int(10 * rate) << " tenths" << std::endl;
    return QApplication::exec();
}
