#include "ui/html/HtmlEngineMonitor.h"

#include "platform/RunLoop.h"

namespace vora::services::ui::html {
namespace {

using Report = std::function<void()>;

class ExitWaiter final : public IKZRunnable {
public:
    ExitWaiter(const platform::Task& engine, std::weak_ptr<Report> report)
        : m_engine(engine), m_report(std::move(report))
    {
    }

    void Run() override
    {
        m_engine.WaitUntilExit();
        platform::PerformOnMainThread([weakReport = m_report] {
            if (const auto report = weakReport.lock())
                (*report)();
        });
    }

private:
    const platform::Task& m_engine;
    const std::weak_ptr<Report> m_report;
};

} // namespace

HtmlEngineMonitor::HtmlEngineMonitor(const platform::Task& engine, Report onExit)
    : m_engine(engine),
      m_onExit(std::make_shared<Report>(std::move(onExit))),
      m_thread(IKZThread::Create(MakeRef<ExitWaiter>(engine, m_onExit)))
{
}

HtmlEngineMonitor::~HtmlEngineMonitor()
{
    m_engine.Kill();
    m_thread->Join();
}

} // namespace vora::services::ui::html
