/*
 * A minimal HTTP server for tests. The constructor opens a loopback socket and starts a thread
 * that takes one connection after another, reads a request, records it and sends the handler's
 * reply. The mutex guards the recorded requests, which the test reads from its own thread.
 */
#include "HttpServer.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <system_error>
#include <unistd.h>

namespace test {

namespace {

// Without a length the request ends with the blank line. If that line starts at byte 100 and the
// length is 20, 124 bytes are needed: the headers, four for the line breaks and the body.
bool IsComplete(const std::string& request)
{
    constexpr std::string_view kLength = "Content-Length: ";
    const size_t headersEnd = request.find("\r\n\r\n");
    if (headersEnd == request.npos)
        return false;
    const size_t length = request.find(kLength);
    return length == request.npos ||
           request.size() >= headersEnd + 4 + std::stoul(request.substr(length + kLength.size()));
}

} // namespace

HttpServer::HttpServer(Handler handler)
    : m_handler(std::move(handler)), m_socket(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
{
    sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    socklen_t size = sizeof address;
    // The port was left at zero, so the system picks a free one and getsockname reads it back.
    if (bind(m_socket, generic, size) || listen(m_socket, 8) || getsockname(m_socket, generic, &size))
        throw std::system_error(errno, std::generic_category(), "listen");
    m_port = ntohs(address.sin_port);

    m_thread = std::thread([this] {
        // Without a handler the thread ends at once, but the socket keeps listening, so clients
        // connect and wait.
        for (int connection; m_handler && (connection = accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
            Serve(connection);
            close(connection);
        }
    });
}

HttpServer::~HttpServer()
{
    // Shutting down wakes the thread from accept4 with an error, so the join can finish. The
    // descriptor is closed only when the thread no longer uses it.
    shutdown(m_socket, SHUT_RDWR);
    m_thread.join();
    close(m_socket);
}

std::vector<std::string> HttpServer::Requests() const
{
    const std::lock_guard lock(m_mutex);
    return m_requests;
}

void HttpServer::Serve(int connection)
{
    std::string request;
    char buffer[4096];
    for (ssize_t count; !IsComplete(request) && (count = read(connection, buffer, sizeof buffer)) > 0;)
        request.append(buffer, count);

    // Held while the handler runs, so a handler must not call Requests(). Recording before sending
    // means that a client with its reply finds its request in the list.
    const std::lock_guard lock(m_mutex);
    m_requests.push_back(request);
    const std::string reply = m_handler(request);
    send(connection, reply.data(), reply.size(), MSG_NOSIGNAL);
}

} // namespace test
