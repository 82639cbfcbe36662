// Another application. It answers each "ping" with a "pong" under its own name, until its input ends, and each line
// "heap" of its input with the bytes that it has allocated, each line "heard" with the count of the other events that
// it has heard, and each line "send <count> <size> [<pause>]" by sending that many events, each its number, a space and
// as many bytes as the size, that many milliseconds apart, saying "refused <number>" of each that the bus refused, and
// then "sent <count>" of all so far. A line "leave <size>" makes it send one such event and leave at once. Of events
// that the bus could not give it, it says "missed <count> <why>". Given a size as well, or a type and data, it only
// sends one such event and leaves once its input ends. Given "flood", a count and perhaps a size, it sends that many
// events, each its number and, with a size, a space and that many bytes, says "sent", and leaves once its input ends.
// Given "send" and a size, it makes an event of that size, says "ready", sends it once a line comes, says "sent" with
// the status, and leaves once its input ends.
// Given "hog", a folder, a socket's name and a count of seconds, it connects to that socket as fast as it can and holds
// the connections for that long, says "flooding" once it has the first, "full" the first time it finds the socket's
// queue full, and "done" at the end.
// Given "junk", a folder, a kind and a count, it leaves that many sockets of that kind in the folder (see Junk), says
// "ready" and keeps them until its input ends. Given "quiet", a folder and a socket's name, it connects there, says
// "ready" once it is handed something, and reads nothing more until its input ends.
#include "launcher/Launcher.h"
#include "platform/SocketFolder.h"
#include "support/HeapInUse.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <iostream>
#include <limits>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

int Send(const char* type, const char* name, const char* data)
{
    const EventData_ event{.type = type, .appId = name, .data = data};
    Status_ status{};
    DispatchEvent("peer", &event, &status);
    FreeStatusData(&status);
    return status.code;
}

std::atomic<int> s_heard = 0;

void OnEvent(void* name, EventData_* event)
{
    if (event->failed)
        std::cout << "missed " << event->statusCode << " " << event->statusMessage << std::endl;
    else if (event->type == std::string("ping"))
        Send("pong", static_cast<const char*>(name), event->data);
    else if (event->type != std::string("pong"))
        ++s_heard;
    FreeEventData(event);
}

void Hog(const std::string& folder, const std::string& name, std::chrono::seconds time)
{
    // Fewer than a process may open, so that it keeps connecting rather than failing for want of descriptors.
    constexpr size_t kMostHeld = 800;
    const std::optional sockets = platform::SocketFolder::Open(folder);
    std::deque<platform::Descriptor> held;
    bool hasFound = false;
    for (const auto end = std::chrono::steady_clock::now() + time; std::chrono::steady_clock::now() < end;) {
        platform::Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
        if (sockets->Connect(socket, name) != 0) {
            if (errno == EAGAIN && !std::exchange(hasFound, true))
                std::cout << "full" << std::endl;
            continue;
        }
        if (held.empty())
            std::cout << "flooding" << std::endl;
        held.push_back(std::move(socket));
        if (held.size() > kMostHeld)
            held.pop_front();
    }
    std::cout << "done" << std::endl;
}

// Sockets in the folder that are no sound host, each renamed into place as a host's is, so that hosts try them:
// "stopped" ones never take a connection, "full" ones refuse every one, "holding" ones take each and say nothing,
// "trickle" ones say a byte now and then, and "vanished" ones have nobody behind them.
void Junk(const std::string& path, const std::string& kind, int count)
{
    const std::optional folder = platform::SocketFolder::Open(path);
    std::vector<platform::Descriptor> sockets;
    for (int index = 0; index < count; ++index) {
        const std::string name = kind + "-" + std::to_string(getpid()) + "-" + std::to_string(index);
        platform::Descriptor& socket =
            sockets.emplace_back(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
        folder->Bind(socket, "." + name);
        listen(socket.Get(), kind == "full" ? 0 : 16);
        if (kind == "full") {
            platform::Descriptor filler(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
            while (folder->Connect(filler, "." + name) == 0) {
                sockets.push_back(std::move(filler));
                filler = platform::Descriptor(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
            }
        }
        rename(folder->PathOf("." + name).c_str(), folder->PathOf(name).c_str());
        if (kind == "vanished")
            sockets.pop_back();
    }
    std::cout << "ready" << std::endl;
    std::atomic<bool> done = false;
    std::thread taker([&] {
        std::vector<platform::Descriptor> taken;
        while (!done && (kind == "holding" || kind == "trickle")) {
            for (const platform::Descriptor& socket : sockets) {
                for (int connection; (connection = accept4(socket.Get(), nullptr, nullptr, SOCK_NONBLOCK)) >= 0;)
                    taken.emplace_back(connection);
            }
            for (const platform::Descriptor& connection : taken) {
                if (kind == "trickle")
                    send(connection.Get(), "x", 1, MSG_NOSIGNAL);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    std::cin.ignore(std::numeric_limits<std::streamsize>::max());
    done = true;
    taker.join();
}

// Connects to a host's socket, takes what it hands over, and then reads nothing, until its input ends.
void Quiet(const std::string& path, const std::string& name)
{
    const std::optional folder = platform::SocketFolder::Open(path);
    platform::Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (folder->Connect(socket, name) != 0)
        return;
    char byte;
    if (recv(socket.Get(), &byte, 1, 0) == 1)
        std::cout << "ready" << std::endl;
    std::cin.ignore(std::numeric_limits<std::streamsize>::max());
}

} // namespace

int main(int count, char** arguments)
{
    if (count > 3 && arguments[2] == std::string("flood")) {
        const std::string padding = count > 4 ? " " + std::string(std::stoul(arguments[4]), 'x') : "";
        for (int index = 0; index < std::stoi(arguments[3]); ++index)
            Send("flood", arguments[1], (std::to_string(index) + padding).c_str());
        std::cout << "sent" << std::endl;
        std::cin.get();
    } else if (count > 3 && arguments[2] == std::string("send")) {
        const std::string data(std::stoul(arguments[3]), 'x');
        std::cout << "ready" << std::endl;
        std::cin.get();
        std::cout << "sent " << Send("pong", arguments[1], data.c_str()) << std::endl;
        std::cin.ignore(std::numeric_limits<std::streamsize>::max());
    } else if (count > 4 && arguments[1] == std::string("junk")) {
        Junk(arguments[2], arguments[3], std::stoi(arguments[4]));
        return 0;
    } else if (count > 3 && arguments[1] == std::string("quiet")) {
        Quiet(arguments[2], arguments[3]);
        return 0;
    } else if (count > 5 && arguments[2] == std::string("hog")) {
        Hog(arguments[3], arguments[4], std::chrono::seconds(std::stoi(arguments[5])));
    } else if (count > 3) {
        // Those that read this process's ring can still read it once it leaves, but only those that have mapped it.
        Send(arguments[2], arguments[1], arguments[3]);
        std::cin.ignore(std::numeric_limits<std::streamsize>::max());
    } else if (count > 2) {
        Send("pong", arguments[1], std::string(std::stoul(arguments[2]), 'x').c_str());
        std::cin.ignore(std::numeric_limits<std::streamsize>::max());
    } else {
        Status_ status{};
        RegisterForEvents("peer", OnEvent, arguments[1], &status);
        std::cout << "status " << status.code << std::endl;
        int sent = 0;
        for (std::string line; std::getline(std::cin, line);) {
            if (line == "heap") {
                std::cout << "heap " << test::HeapInUse() << std::endl;
            } else if (line == "heard") {
                std::cout << "heard " << s_heard << std::endl;
            } else if (line.starts_with("leave ")) {
                Send("pong", arguments[1], std::string(std::stoul(line.substr(6)), 'x').c_str());
                break;
            } else if (int events = 0, size = 0, pause = 0;
                       std::sscanf(line.c_str(), "send %d %d %d", &events, &size, &pause) >= 2) {
                const std::string padding(size, 'x');
                for (const int end = sent + events; sent < end; ++sent) {
                    if (Send("load", arguments[1], (std::to_string(sent) + " " + padding).c_str()) != 0)
                        std::cout << "refused " << sent << std::endl;
                    std::this_thread::sleep_for(std::chrono::milliseconds(pause));
                }
                std::cout << "sent " << sent << std::endl;
            }
        }
    }
    Terminate2();
}
