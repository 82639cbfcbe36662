#include "Harbex.h"
#include "Ratio.h"
#include "support/Process.h"
#include "support/TestRoot.h"

#include <cstdlib>
#include <glib.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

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

// What a global event is measured against: the same bytes over a bare socket pair to a child process, which takes
// each message whole and sends it back, as another host takes a ping whole and answers with a pong of the same data.
class Echo {
public:
    // Made before anything starts a thread, so that the child may do as it likes.
    explicit Echo(size_t size) : m_bytes(size, 'x')
    {
        int pair[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
            std::abort();
        m_child = fork();
        if (m_child == 0) {
            close(pair[0]);
            while (Transfer(read, pair[1], m_bytes) && Transfer(write, pair[1], m_bytes)) {
            }
            _exit(0);
        }
        close(pair[1]);
        m_socket = pair[0];
    }

    ~Echo()
    {
        close(m_socket);
        waitpid(m_child, nullptr, 0);
    }

    bench::Work RoundTrips(int count)
    {
        return [=, this] {
            for (int index = 0; index < count; ++index) {
                if (!Transfer(write, m_socket, m_bytes) || !Transfer(read, m_socket, m_bytes))
                    std::abort();
            }
        };
    }

private:
    template <class Call>
    static bool Transfer(Call call, int socket, std::string& bytes)
    {
        for (size_t done = 0; done < bytes.size();) {
            const ssize_t count = call(socket, bytes.data() + done, bytes.size() - done);
            if (count <= 0)
                return false;
            done += size_t(count);
        }
        return true;
    }

    std::string m_bytes;
    int m_socket = -1;
    pid_t m_child = -1;
};

// A global ping of that many bytes to another live host, which answers with a pong of the same data, again and again.
bench::Work PingPong(size_t size, int count)
{
    return [data = std::string(size, 'x'), count] {
        const HarbexEvent ping{"ping", HarbexEventScope_Global, "BenchHost", "", data.c_str()};
        for (int index = 0; index < count; ++index) {
            s_waiting = 1;
            HarbexDispatchEvent(&ping);
            Drain();
        }
    };
}

} // namespace

int main()
{
    Echo smallEcho(1 << 10), largeEcho(1 << 20);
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
    HarbexAddEventListener(
        "pong", [](const HarbexEvent*, void*) { --s_waiting; }, nullptr);
    // It has this host's ring, and this host its, once it has answered.
    const test::Process peer({LAUNCHER_PEER, "BenchPeer"});
    if (!peer.WaitForOutput("status 0"))
        return EXIT_FAILURE;
    PingPong(1, 1)();

    bench::Report report;
    report.AtMost("local event / GLib idle callback", bench::Ratio(InBatches(Dispatch, 1), InBatches(AddIdle, 1)), 5);
    report.AtMost("event with 100,000 pending / with 100",
                  bench::Ratio(InBatches(Dispatch, kEvents), InBatches(Dispatch, 100)), 1.5);
    report.AtMost("global 1 KiB event to another host and back / over a socket pair",
                  bench::Ratio(PingPong(1 << 10, 2000), smallEcho.RoundTrips(2000)), 2);
    report.AtMost("global 1 MiB event to another host and back / over a socket pair",
                  bench::Ratio(PingPong(1 << 20, 100), largeEcho.RoundTrips(100)), 2);
    HarbexTerminate();
    return report.ExitCode();
}
