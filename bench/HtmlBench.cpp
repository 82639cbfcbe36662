#include "FrameWatcher.h"
#include "Ratio.h"
#include "platform/Application.h"
#include "support/Display.h"
#include "support/ExtensionFolder.h"
#include "support/ProcessTree.h"
#include "support/SignedPackage.h"
#include "support/TestHost.h"

#include <QMouseEvent>
#include <unistd.h>

namespace bench {
namespace {

constexpr int kRounds = 7;
constexpr QRgb kClickedColor = qRgb(255, 0, 0);

constexpr const char* kStillPage = R"html(<body style="background: #00f; height: 90%"><script>
    let isRed = false;
    onmousedown = () => document.body.style.background = (isRed = !isRed) ? "#f00" : "#00f";
    window.harbex?.addEventListener("measure", () => {
        const calls = 20;
        const rounds = Array.from({ length: 300 }, () => {
            const start = performance.now();
            for (let call = 0; call < calls; ++call)
                harbex.getSystemPath("none");
            return performance.now() - start;
        });
        const microseconds = Math.round(1000 * Math.min(...rounds) / calls);
        harbex.dispatchEvent("measured", "APPLICATION", "TestHost", "still", microseconds);
    });
</script>)html";

constexpr const char* kMovingPage = R"html(<body style="background: #00f">
<div id=box style="position: absolute; top: 50px; width: 400px; height: 400px; background: #fff"></div><script>
    let step = 0;
    (function move() { box.style.left = `${50 + ++step % 300}px`; requestAnimationFrame(move); })();
</script>)html";

test::fs::path Install(const test::TestRoot& root, const std::string& id, const char* page)
{
    const test::WindowSize size{kPageSize.width(), kPageSize.height()};
    const test::fs::path folder = test::InstallExtension(root, {.id = id, .type = "Modeless", .size = size});
    test::WriteFile(folder / "index.html", page);
    test::SignFolder(folder);
    return folder / "index.html";
}

void Require(bool condition, const char* what)
{
    if (!condition)
        throw std::runtime_error(what);
}

// Of a process and all that it started. Mapped files are left out: their share depends on what else is running.
double MegabytesOfTree(pid_t root)
{
    std::vector<pid_t> processes = test::DescendantsOf(root);
    processes.push_back(root);
    double total = 0;
    for (const pid_t process : processes) {
        const std::string text = test::ReadFile("/proc/" + std::to_string(process) + "/smaps_rollup");
        for (const std::string_view field : {"Pss_Anon:", "Pss_Shmem:"})
            total += std::stod(text.substr(text.find(field) + field.size())) / 1024;
    }
    return total;
}

pid_t FindEngine()
{
    for (const pid_t child : test::ChildrenOf(getpid())) {
        if (test::ReadFile("/proc/" + std::to_string(child) + "/comm") == "QEXHtmlEngine\n")
            return child;
    }
    throw std::runtime_error("no engine is running");
}

class HtmlBench {
public:
    HtmlBench()
    {
        m_host.logLevel.reset();
        m_host.root.Install("html");
        Require(m_host.SetUp() == HarbexErrorCode_success, "set-up failed");
    }

    // Each side's best round counts. Unloading, and ending the bare view, are not timed.
    void MeasureLoading(Report& report)
    {
        double extension = HUGE_VAL;
        double bare = HUGE_VAL;
        for (int round = 0; round < kRounds; ++round) {
            extension = std::min(extension, Seconds([&] { Load("still"); }));
            HarbexUnloadExtension("still");
            std::unique_ptr<test::Process> view;
            bare = std::min(bare, Seconds([&] { view = StartBare(m_stillPage, "shown"); }));
        }
        report.Figure("load to first frame", 1000 * extension, "ms");
        report.AtMost("load to first frame / bare view", extension / bare, 1.5);
    }

    void MeasureAnimation(Report& report)
    {
        auto view = StartBare(m_movingPage, "tenths");
        const double bareRate = std::stoi(view->Output().substr(view->Output().find("rate ") + 5)) / 10.0;
        const double bareMemory = MegabytesOfTree(view->Id());
        view.reset();

        Load("moving");
        const double rate = SettledFrameRate();
        const double memory = MegabytesOfTree(FindEngine());
        report.Figure("frame rate", rate, "frames/s");
        report.AtLeast("frame rate / bare view", rate / bareRate, 0.9);
        report.Figure("memory of the engine's processes", memory, "MB");
        report.AtMost("memory / bare view", memory / bareMemory, 1.2);
        HarbexUnloadExtension("moving");
    }

    void MeasureStillPage(Report& report)
    {
        Load("still");
        report.AtMost("frames a second while the page is still", SettledFrameRate(), 0);
        report.Figure("click to frame, median", 1000 * MedianClickToFrame(), "ms");

        m_host.Listen("measured");
        const HarbexEvent event{"measure", HarbexEventScope_Application};
        HarbexDispatchEvent(&event);
        while (m_host.events.empty())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        report.Figure("round trip of a page's call, best round", std::stoi(m_host.events[0].data) / 1000.0, "ms");
    }

private:
    void Load(const char* id)
    {
        Require(HarbexLoadExtension(id) == HarbexErrorCode_success, "loading failed");
        m_watcher.WaitFor(kPageColor);
    }

    static std::unique_ptr<test::Process> StartBare(const test::fs::path& page, const char* awaited)
    {
        auto view = std::make_unique<test::Process>(test::Arguments{BARE_VIEW, page});
        Require(view->WaitForOutput(awaited), "the bare view failed");
        return view;
    }

    double SettledFrameRate()
    {
        m_watcher.FramesPerSecond();
        return m_watcher.FramesPerSecond();
    }

    double MedianClickToFrame()
    {
        std::vector<double> times;
        for (int click = 0; click < 41; ++click) {
            times.push_back(Seconds([&] {
                SendMouse(QEvent::MouseButtonPress);
                m_watcher.WaitFor(click % 2 == 0 ? kClickedColor : kPageColor);
            }));
            SendMouse(QEvent::MouseButtonRelease);
        }
        std::ranges::sort(times);
        return times[times.size() / 2];
    }

    static void SendMouse(QEvent::Type type)
    {
        QMouseEvent event(type, {50, 50}, {50, 50}, Qt::LeftButton, {}, {});
        QApplication::sendEvent(QApplication::focusWidget(), &event);
    }

    test::TestHost m_host;
    const test::fs::path m_stillPage = Install(m_host.root, "still", kStillPage);
    const test::fs::path m_movingPage = Install(m_host.root, "moving", kMovingPage);
    FrameWatcher m_watcher;
};

} // namespace
} // namespace bench

int main()
{
    const test::Display display;
    bench::Require(platform::EnsureApplication(), "no display");
    bench::Report report;
    bench::HtmlBench html;
    html.MeasureLoading(report);
    html.MeasureAnimation(report);
    html.MeasureStillPage(report);
    return report.ExitCode();
}
