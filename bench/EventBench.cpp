#include "Harbex.h"
#include "Ratio.h"
#include "support/TestRoot.h"

#include <cstdlib>
#include <glib.h>

namespace {

constexpr int kEvents = 100'000;

int s_waiting = 0;

void Drain()
{
    while (s_waiting > 0)
        g_main_context_iteration(nullptr, true);
}

void AddIdle()
{
    g_idle_add(
        [](gpointer) -> gboolean {
            --s_waiting;
            return G_SOURCE_REMOVE;
        },
        nullptr);
}

void Dispatch()
{
    const HarbexEvent event{"com.example.events.Changed", HarbexEventScope_Application, "BenchHost",
                            "com.example.panel", "<changed><layer>12</layer></changed>"};
    HarbexDispatchEvent(&event);
}

// Always kEvents in all, of which `pending` are sent before the loop runs.
bench::Work InBatches(void (*send)(), int pending)
{
    return [=] {
        for (int sent = 0; sent < kEvents; sent += pending) {
            s_waiting = pending;
            for (int index = 0; index < pending; ++index)
                send();
            Drain();
        }
    };
}

} // namespace

int main()
{
    const test::TestRoot root;
    root.Install("lib");
    HarbexHostData host{.version = HARBEX_HOST_DATA_VERSION,
                        .appName = "BenchHost",
                        .appVersion = "1.0",
                        .locale = "en_US",
                        .userInterfaceLocale = "en_US"};
    HarbexUIColor color{.type = HarbexColorType_RGB, .antialiasLevel = HarbexAntialiasLevel_High};
    HarbexSkinInfo skin{12, "Sans", &color, &color};
    if (HarbexSetup(&host, &skin, 0) != HarbexErrorCode_success)
        return EXIT_FAILURE;
    HarbexAddEventListener(
        "com.example.events.Changed", [](const HarbexEvent*, void*) { --s_waiting; }, nullptr);

    bench::Report report;
    report.AtMost("local event / GLib idle callback", bench::Ratio(InBatches(Dispatch, 1), InBatches(AddIdle, 1)), 5);
    report.AtMost("event with 100,000 pending / with 100",
                  bench::Ratio(InBatches(Dispatch, kEvents), InBatches(Dispatch, 100)), 1.5);
    HarbexTerminate();
    return report.ExitCode();
}
