#include "LinkPeer.h"

#include "support/Wait.h"

#include <cstdlib>
#include <unistd.h>

// Usage: link_peer <the test's name> <its own name>. Ends with 1 when the test does not let it in.
int main(int, char** argv)
{
    const auto link = platform::Link::Create();
    link->ServeValues(peer::kEcho, [](platform::LinkValues values) { return values; });
    link->Serve(peer::kDouble, [](uint16_t number) { return 2 * number; });
    link->Serve(peer::kExit, [] { std::_Exit(0); });
    link->Serve(peer::kText, [](int64_t size) { return std::string(size, 'x'); });
    peer::ServeCountDown(*link);

    const bool isRegistered = link->Register(argv[2]);
    link->Admit(getppid());
    if (!isRegistered || !link->Connect(argv[1]))
        return 2;
    try {
        link->Call(peer::kReady);
    } catch (const platform::LinkLost&) {
        return 1;
    }
    test::RunLoopUntil([] { return false; });
}
