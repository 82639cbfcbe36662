#pragma once

#include "HttpServer.h"
#include "support/SignedPackage.h"

namespace test {

// `openssl ts` behind a server on the loopback interface.
class TimestampAuthority {
public:
    TimestampAuthority();

    const Identity& Root() const { return m_root; }
    const HttpServer& Server() const { return m_server; }
    std::string Url() const { return m_server.Url(); }

    // A stamp on `data` without the response around it, in base64.
    std::string BareToken(const std::string& data) const;

private:
    std::string Reply(const std::string& query, const std::string& options = {}) const;

    TempFolder m_folder;
    Identity m_root;
    Identity m_stamper;
    HttpServer m_server;
};

} // namespace test
