#pragma once

#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace soak {

// Both hosts append to one file, so whatever caused a line comes before it. A line is the host's name and one of these:
//
//     up PARTY                 The host, or an extension in it, listens from now on.
//     down PARTY               It may not hear anything more.
//     sends PARTY SCOPE N      It is about to dispatch an event. N rises.
//     sent PARTY               The library has taken that event.
//     hears PARTY FROM SCOPE N
//     did ACTION [ID]          Counted for the report.
//     done COMMAND HEAP        The answer to a command, with the bytes that the host has allocated.
//     awaits TEXT              What keeps it from answering.
//     fault TEXT
class Journal {
public:
    Journal(const std::string& path, std::string hostName)
        : m_file(open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC)), m_hostName(std::move(hostName))
    {
    }
    ~Journal() { close(m_file); }
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    const std::string& HostName() const { return m_hostName; }

    void Write(const std::string& text) const
    {
        const std::string line = m_hostName + " " + text + "\n";
        if (write(m_file, line.data(), line.size()) != ssize_t(line.size()))
            std::abort();
    }

    void Expect(bool condition, const std::string& fault) const
    {
        if (!condition)
            Write("fault " + fault);
    }

private:
    const int m_file;
    const std::string m_hostName;
};

} // namespace soak
