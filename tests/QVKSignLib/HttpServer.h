#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test {

// Serves one connection at a time on the loopback interface.
class HttpServer {
public:
    // Is given the whole request and answers the whole reply.
    using Handler = std::function<std::string(const std::string&)>;

    // Without a handler, connections are accepted by the system and never answered.
    explicit HttpServer(Handler handler = {});
    ~HttpServer();

    static std::string Ok(const std::string& body) { return "HTTP/1.0 200 OK\r\n\r\n" + body; }

    std::string Host() const { return "127.0.0.1:" + std::to_string(m_port); }
    std::string Url(const std::string& path = "/") const { return "http://" + Host() + path; }
    std::vector<std::string> Requests() const;

private:
    void Serve(int connection);

    Handler m_handler;
    int m_socket;
    int m_port;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_requests;
    std::thread m_thread;
};

// Nothing listens there.
inline constexpr char kDeadUrl[] = "http://127.0.0.1:1/";

} // namespace test
