// Another application. It answers each "ping" with a "pong" under its own name, until its input ends, and each line
// "heap" of its input with the bytes that it has allocated, and each line "send <count> <size>" by sending that many
// events, each its number, a space and as many bytes as the size, saying "refused <number>" of each that the bus
// refused, and then "sent <count>" of all so far.
// Given a size as well, or a type and data, it only sends one such event and leaves at once. Given "flood", a count
// and perhaps a size, it sends that many events, each its number and, with a size, a space and that many bytes, says
// "sent", and leaves once its input ends.
// Given "send" and a size, it makes an event of that size, says "ready", sends it once a line comes, says "sent" with
// the status, and leaves once its input ends.
// Given "hog", a folder, a socket's name and a count of seconds, it connects to that socket as fast as it can and holds
// the connections for that long, says "full" the first time it finds the socket's queue full, and "done" at the end.
#include "launcher/Launcher.h"
#include "platform/SocketFolder.h"
#include "support/HeapInUse.h"

#include <chrono>
#include <cstdio>
#include <deque>
#include <iostream>
#include <limits>
#include <string>
#include <utility>

namespace {

int Send(const char* type, const char* name, const char* data)
{
    const EventData_ event{.type = type, .appId = name, .data = data};
    Status_ status{};
    DispatchEvent("peer", &event, &status);
    FreeStatusData(&status);
    return status.code;
}

void OnEvent(void* name, EventData_* event)
{
    if (event->type == std::string("ping"))
        Send("pong", static_cast<const char*>(name), event->data);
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
        held.push_back(std::move(socket));
        if (held.size() > kMostHeld)
            held.pop_front();
    }
    std::cout << "done" << std::endl;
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
    } else if (count > 5 && arguments[2] == std::string("hog")) {
        Hog(arguments[3], arguments[4], std::chrono::seconds(std::stoi(arguments[5])));
    } else if (count > 3) {
        Send(arguments[2], arguments[1], arguments[3]);
    } else if (count > 2) {
        Send("pong", arguments[1], std::string(std::stoul(arguments[2]), 'x').c_str());
    } else {
        Status_ status{};
        RegisterForEvents("peer", OnEvent, arguments[1], &status);
        std::cout << "status " << status.code << std::endl;
        int sent = 0;
        for (std::string line; std::getline(std::cin, line);) {
            if (line == "heap")
                std::cout << "heap " << test::HeapInUse() << std::endl;
            else if (int events = 0; std::sscanf(line.c_str(), "send %d", &events) == 1) {
                const std::string padding(std::stoul(line.substr(line.rfind(' ') + 1)), 'x');
                for (const int end = sent + events; sent < end; ++sent) {
                    if (Send("load", arguments[1], (std::to_string(sent) + " " + padding).c_str()) != 0)
                        std::cout << "refused " << sent << std::endl;
                }
                std::cout << "sent " << sent << std::endl;
            }
        }
    }
    Terminate2();
}
