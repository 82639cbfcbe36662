// Another application. It answers each "ping" with a "pong" under its own name, until its input ends, and each line
// "heap" of its input with the bytes that it has allocated, and each line "send <count> <size>" by sending that many
// events, each its number, a space and as many bytes as the size, saying "refused <number>" of each that the bus
// refused, and then "sent <count>" of all so far.
// Given a size as well, or a type and data, it only sends one such event and leaves at once. Given "flood" and a
// count, it sends that many events, numbered, says "sent", and leaves once its input ends.
#include "launcher/Launcher.h"
#include "support/HeapInUse.h"

#include <cstdio>
#include <iostream>
#include <string>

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

} // namespace

int main(int count, char** arguments)
{
    if (count > 3 && arguments[2] == std::string("flood")) {
        for (int index = 0; index < std::stoi(arguments[3]); ++index)
            Send("flood", arguments[1], std::to_string(index).c_str());
        std::cout << "sent" << std::endl;
        std::cin.get();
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
